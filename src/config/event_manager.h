// The named-event bus of a scene: any code subscribes parameterless callbacks to an event name
// and any code raises the name, which runs every subscriber at once, in subscription order.
// Main thread only, no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/event_callback.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

// One active EventManager component is expected in each scene. The static operations find it on
// first use and remember it; once it is destroyed (with its scene, say) the next StartListening
// or TriggerEvent searches again and finds the new scene's bus.
//
// Listeners outlive the bus they were added to when their owner does: objects of the whole run
// (the shared leaderboards, say) and components kept across scenes. When a bus goes, its
// listeners whose owner still lives wait, and the next bus located takes them on, ahead of its
// own; listeners of destroyed components are dropped. So a subscription made once keeps
// working across every scene change.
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
  // Removes the most recent subscription equal to the listener (same owner and operation). While
  // no bus is located it searches nothing and logs nothing, and removes the listener from those
  // waiting for the next bus. A list, once made, stays when emptied.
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
  using Listeners = std::map<std::string, std::vector<config::EventCallback>, std::less<>>;
  // Takes on the listeners that outlived the previous bus.
  void AdoptWaitingListeners();

  Listeners eventDictionary;
  inline static engine::Ref<EventManager> eventManager;
  // Listeners whose bus has gone, waiting for the next bus of the same engine.
  inline static Listeners waiting;
  inline static std::uint64_t waitingEngine = 0;
};
