/*
 * Writes analytics events to the log as single lines, and holds the slot through which callers
 * reach or replace the sink in use.
 */
#include "engine/services/analytics_sink.h"

#include "engine/core/log.h"
#include "engine/services/service_slot.h"

namespace engine {

AnalyticsResult LogAnalyticsSink::LogEvent(const std::string& name, const AnalyticsData& data) {
  std::string line = "Analytics event " + name;
  // The first pair follows a colon, later ones a comma, in key order: "Analytics event win:
  // coins=5, level=2". Without data, only the name is logged.
  const char* separator = ": ";
  for (const auto& [key, value] : data) {
    line += separator + key + "=" + value;
    separator = ", ";
  }
  Log::Info(line);
  return AnalyticsResult::Ok;
}

namespace {
ServiceSlot<AnalyticsSink>& Installed() {
  static ServiceSlot<AnalyticsSink> slot(StandIn<AnalyticsSink, LogAnalyticsSink>);
  return slot;
}
}  // namespace

AnalyticsSink& Analytics() {
  return Installed().Get();
}

void InstallAnalytics(std::unique_ptr<AnalyticsSink> sink) {
  Installed().Install(std::move(sink));
}

}  // namespace engine
