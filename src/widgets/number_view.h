// A label showing a whole number, set at once or counted frame by frame to a new value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/ui/text_view.h"

namespace VelScene {

// The number in a label format: "N0" groups digits ("1,234,567"), "" gives the plain integer.
// No other format is known (nullopt).
std::optional<std::string> FormatNumber(std::int32_t number, std::string_view format);

class VelNumberView : public engine::Component {
 public:
  // The label, set by the scene.
  engine::Ref<engine::TextView> Text;
  // "N0" or ""; an unknown format shows the plain integer and is reported once per view.
  std::string FormatProvider;
  // Seconds a count takes; zero or less jumps straight to the target.
  float AnimationDuration = 0.5f;

  std::int32_t Value() const { return value; }

  // Counts to the number when animated and the view is active in the scene, else shows it at
  // once. Showing it at once also ends any count still running, so the number set last stays.
  void SetValue(std::int32_t number, bool animated);
  // Counts from the number shown to this one over AnimationDuration, one whole number per
  // frame, never past the target and ending exactly on it. Counts started side by side all
  // run; the one started last ends last, so its target stays.
  engine::Sequence UpdateValue(std::int32_t number);

 private:
  void Show(std::int32_t number);

  std::int32_t value = 0;
  // Raised by every direct SetValue; a count that sees it change stops without writing.
  std::uint64_t directSets = 0;
  std::string reportedFormat;
};

}  // namespace VelScene
