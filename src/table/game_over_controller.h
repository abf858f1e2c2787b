// The out-of-chips screen of the table: the player's record and the ways back to the table.
// The table opens and closes it and asks it to refresh its figures; the screen's own controls
// (rewarded video, sharing) come with the screen itself.
#pragma once

#include "engine/component.h"
#include "engine/text_view.h"

namespace VelController {

class VelGameOverController : public engine::Component {
 public:
  engine::Ref<engine::TextView> BiggestWin;
  engine::Ref<engine::TextView> TotalWinnings;
  engine::Ref<engine::TextView> DelayReward;

  // Refreshes every figure shown.
  void UpdateStatistics();
};

}  // namespace VelController
