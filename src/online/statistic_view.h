// The lobby panel that shows one city's statistics record of a player.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text_view.h"
#include "model/statistic_data.h"

namespace VelModel {

// The fields are wired by whoever builds the panel; a field left empty is skipped.
class VelStatisticView final : public engine::Component {
 public:
  engine::Ref<engine::TextView> TitleField;
  engine::Ref<engine::TextView> HandsPlayedField;
  engine::Ref<engine::TextView> BiggestWinField;
  engine::Ref<engine::TextView> WinningStreakField;
  engine::Ref<engine::TextView> TotalChipsWonField;

  // Title "<CityName> Statistics"; each counter in plain digits, or "-" when 0 or less.
  void SetStatistic(const VelStatisticData& data);

  // Whether the panel's node is shown.
  bool IsActive() const;
  void SetIsActive(bool active);
};

}  // namespace VelModel
