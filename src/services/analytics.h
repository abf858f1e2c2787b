// Custom analytics events: a name and a string-keyed map, stamped with the running platform and
// handed to the installed analytics sink.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/services/analytics_sink.h"

namespace VelUtilities {

using VelAnalyticsData = std::map<std::string, std::string>;

// Result codes of the analytics service.
using VelAnalyticsResult = engine::AnalyticsResult;

class VelAnalytics {
 public:
  VelAnalytics() = delete;

  // Sends one event; an empty name sends nothing. "platform" is always set by this call.
  static VelAnalyticsResult LogCustomEvent(
      const std::string& eventName, std::optional<VelAnalyticsData> eventData = std::nullopt);

  // Installs a sink that hands each event to a function (tests watch what was sent); an empty
  // function puts the log sink back.
  using Sink = std::function<VelAnalyticsResult(const std::string&, const VelAnalyticsData&)>;
  static void SetSink(Sink sink);
};

}  // namespace VelUtilities
