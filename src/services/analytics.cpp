#include "services/analytics.h"

#include <utility>

#include "engine/app_info.h"

namespace VelUtilities {

namespace {
VelAnalytics::Sink& CurrentSink() {
  static VelAnalytics::Sink sink;
  return sink;
}
}  // namespace

VelAnalyticsResult VelAnalytics::LogCustomEvent(const std::string& eventName,
                                                std::optional<VelAnalyticsData> eventData) {
  if (eventName.empty()) return VelAnalyticsResult::InvalidData;
  VelAnalyticsData data = eventData ? std::move(*eventData) : VelAnalyticsData{};
  data["platform"] = engine::AppInfo::PlatformName();
  const Sink& sink = CurrentSink();
  if (!sink) return VelAnalyticsResult::NotConnected;
  return sink(eventName, data);
}

void VelAnalytics::SetSink(Sink sink) {
  CurrentSink() = std::move(sink);
}

}  // namespace VelUtilities
