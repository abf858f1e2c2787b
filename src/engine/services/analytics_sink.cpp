#include "engine/services/analytics_sink.h"

#include "engine/core/log.h"

namespace engine {

AnalyticsResult LogAnalyticsSink::LogEvent(const std::string& name, const AnalyticsData& data) {
  std::string line = "Analytics event " + name;
  const char* separator = ": ";
  for (const auto& [key, value] : data) {
    line += separator + key + "=" + value;
    separator = ", ";
  }
  Log::Info(line);
  return AnalyticsResult::Ok;
}

namespace {
std::unique_ptr<AnalyticsSink>& Installed() {
  static std::unique_ptr<AnalyticsSink> sink = std::make_unique<LogAnalyticsSink>();
  return sink;
}
}  // namespace

AnalyticsSink& Analytics() {
  return *Installed();
}

void InstallAnalytics(std::unique_ptr<AnalyticsSink> sink) {
  Installed() = sink ? std::move(sink) : std::make_unique<LogAnalyticsSink>();
}

}  // namespace engine
