#include "widgets/number_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "model/number_format.h"

namespace VelScene {

std::optional<std::string> FormatNumber(std::int32_t number, std::string_view format) {
  if (format.empty()) return std::to_string(number);
  if (format == "N0") return VelModel::FormatN0(number);
  return std::nullopt;
}

void VelNumberView::Show(std::int32_t number) {
  value = number;
  if (!Text) return;
  std::optional<std::string> text = FormatNumber(number, FormatProvider);
  if (!text) {
    if (reportedFormat != FormatProvider) {
      reportedFormat = FormatProvider;
      engine::Log::Warning("Number view '" + GetNode().Name() + "' has an unknown format \"" +
                           FormatProvider + "\"; showing plain digits");
    }
    text = std::to_string(number);
  }
  Text->SetText(std::move(*text));
}

void VelNumberView::SetValue(std::int32_t number, bool animated) {
  if (!Text) return;
  if (animated && GetNode().ActiveWithParents()) {
    StartSequence(UpdateValue(number));
    return;
  }
  ++directSets;
  Show(number);
}

engine::Sequence VelNumberView::UpdateValue(std::int32_t number) {
  if (!Text) co_return;
  // Callers may run this under their own object; it must not outlive this view.
  const auto life = Life();
  const std::uint64_t setsAtStart = directSets;
  const double startTime = engine::Time::Now();
  // Whole-range arithmetic in double: the difference of two 32-bit numbers may not fit in one.
  const double from = value;
  const double to = number;
  const double speed = AnimationDuration > 0.0f ? 1.0 / AnimationDuration : 0.0;
  for (;;) {
    const double t = speed > 0.0 ? (engine::Time::Now() - startTime) * speed : 1.0;
    // from and to are whole numbers, so truncation toward zero keeps every step between them.
    Show(static_cast<std::int32_t>(std::trunc(from + (to - from) * std::min(t, 1.0))));
    co_await engine::NextFrame{};
    if (!life->alive || directSets != setsAtStart || !Text || t >= 1.0) co_return;
  }
}

}  // namespace VelScene
