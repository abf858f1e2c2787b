// Where custom analytics events go: a name and a map of string values. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

using AnalyticsData = std::map<std::string, std::string>;

enum class AnalyticsResult : int { Ok = 0, InvalidData = 1, NotConnected = 2 };

class AnalyticsSink {
 public:
  AnalyticsSink() = default;
  virtual ~AnalyticsSink() = default;
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  // Takes the event; sending it, if the sink sends, happens later and never blocks the caller.
  virtual AnalyticsResult LogEvent(const std::string& name, const AnalyticsData& data) = 0;
};

// Writes each event to the log at info level; the sink in use while no service is configured.
class LogAnalyticsSink final : public AnalyticsSink {
 public:
  AnalyticsResult LogEvent(const std::string& name, const AnalyticsData& data) override;
};

AnalyticsSink& Analytics();
// nullptr: back to the log sink.
void InstallAnalytics(std::unique_ptr<AnalyticsSink> sink);

}  // namespace engine
