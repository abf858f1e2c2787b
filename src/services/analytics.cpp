/*
 * Stamps events with the platform name and passes them to the engine's installed sink.
 * FunctionSink wraps a plain function in the engine's sink interface, which lets SetSink install
 * one.
 */
#include "services/analytics.h"

#include <memory>
#include <utility>

#include "engine/core/app_info.h"

namespace VelUtilities {

namespace {
class FunctionSink final : public engine::AnalyticsSink {
 public:
  explicit FunctionSink(VelAnalytics::Sink sink) : sink(std::move(sink)) {}
  engine::AnalyticsResult LogEvent(const std::string& name,
                                   const engine::AnalyticsData& data) override {
    return sink(name, data);
  }

 private:
  VelAnalytics::Sink sink;
};
}  // namespace

VelAnalyticsResult VelAnalytics::LogCustomEvent(const std::string& eventName,
                                                std::optional<VelAnalyticsData> eventData) {
  if (eventName.empty()) return VelAnalyticsResult::InvalidData;
  // An event sent without data gets an empty map, so it still carries its platform.
  VelAnalyticsData data = eventData ? std::move(*eventData) : VelAnalyticsData{};
  data["platform"] = engine::AppInfo::PlatformName();
  return engine::Analytics().LogEvent(eventName, data);
}

void VelAnalytics::SetSink(Sink sink) {
  // An empty function has to become a null sink: wrapped in FunctionSink, it would throw at the
  // first event.
  engine::InstallAnalytics(sink ? std::make_unique<FunctionSink>(std::move(sink)) : nullptr);
}

}  // namespace VelUtilities
