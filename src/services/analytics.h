// Custom analytics events: a name and a string-keyed map, stamped with the running platform.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace VelUtilities {

using VelAnalyticsData = std::map<std::string, std::string>;

// Result codes of the analytics service.
enum class VelAnalyticsResult : int { Ok = 0, InvalidData = 1, NotConnected = 2 };

class VelAnalytics {
 public:
  VelAnalytics() = delete;

  // Sends one event; an empty name sends nothing. "platform" is always set by this call.
  static VelAnalyticsResult LogCustomEvent(
      const std::string& eventName, std::optional<VelAnalyticsData> eventData = std::nullopt);

  // Where events go. No analytics service is connected yet, so without a sink an event is
  // dropped (answering NotConnected); tests install a sink to see what was sent.
  using Sink = std::function<VelAnalyticsResult(const std::string&, const VelAnalyticsData&)>;
  static void SetSink(Sink sink);
};

}  // namespace VelUtilities
