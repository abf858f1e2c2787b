// The named-event bus of a scene: any code subscribes parameterless callbacks to an event name
// and any code raises the name, which runs every subscriber at once, in subscription order.
// Main thread only, no lock.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/event_callback.h"
#include "engine/component.h"
#include "engine/ref.h"

// One active EventManager component is expected in each scene. The static operations find it on
// first use and remember it; once it is destroyed (with its scene, say) the next StartListening
// or TriggerEvent searches again and finds the new scene's bus, with its own, empty map.
class EventManager : public engine::Component {
 public:
  // The bus of the current scene, searched for when the remembered one is gone. When the scene
  // has none, logs "One active EventManager must be present in the scene." and gives nullptr.
  static EventManager* Instance();
  // A bus has been located and still exists. Never searches.
  static bool IsAvailable();

  // Appends the listener to the name's list (made on the first subscription). A callback that
  // calls nothing is ignored. Subscribing the same callback twice runs it twice.
  static void StartListening(std::string_view eventName, config::EventCallback listener);
  // Removes the most recent subscription equal to the listener (same owner and operation). Does
  // nothing, silently and without searching, while no bus is located; the list stays, empty.
  static void StopListening(std::string_view eventName, const config::EventCallback& listener);
  // Runs the listeners subscribed when the call began, in order. Listeners added meanwhile wait
  // for the next raise. A listener that throws is logged and the rest still run.
  static void TriggerEvent(std::string_view eventName);

  template <class T>
  static void StartListening(std::string_view eventName, T* owner, void (T::*method)()) {
    StartListening(eventName, config::EventCallback::Member(owner, method));
  }
  template <class T>
  static void StopListening(std::string_view eventName, T* owner, void (T::*method)()) {
    StopListening(eventName, config::EventCallback::Member(owner, method));
  }

  // For checks and diagnostics: whether the name has a list, and how many listeners it holds.
  bool HasListenerList(std::string_view eventName) const;
  std::size_t ListenerCount(std::string_view eventName) const;

 protected:
  void OnDestroyed() override;

 private:
  std::map<std::string, std::vector<config::EventCallback>, std::less<>> eventDictionary;
  inline static engine::Ref<EventManager> eventManager;
};
