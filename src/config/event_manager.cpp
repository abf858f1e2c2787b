/*
 * Runs the listeners of named events and carries them from one bus to the next through static
 * waiting lists. Instance locates a bus and merges the waiting listeners into it; OnDestroyed
 * moves the living ones back out. Subscribing and raising go through Instance and may search,
 * while unsubscribing uses only the remembered bus or the waiting lists.
 */
#include "config/event_manager.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"

EventManager* EventManager::Instance() {
  if (EventManager* remembered = eventManager.Get()) return remembered;
  engine::Engine* engine = engine::Engine::TryCurrent();
  eventManager = engine ? engine->FindFirst<EventManager>() : nullptr;
  if (!eventManager) {
    engine::Log::Error("One active EventManager must be present in the scene.");
    return nullptr;
  }
  eventManager->AdoptWaitingListeners();
  return eventManager.Get();
}

bool EventManager::IsAvailable() {
  return static_cast<bool>(eventManager);
}

void EventManager::StartListening(std::string_view eventName, config::EventCallback listener) {
  if (!listener) return;
  EventManager* bus = Instance();
  if (!bus) return;
  auto it = bus->eventDictionary.find(eventName);
  if (it == bus->eventDictionary.end())
    it = bus->eventDictionary.emplace(std::string(eventName), std::vector<config::EventCallback>{})
             .first;
  it->second.push_back(std::move(listener));
}

void EventManager::StopListening(std::string_view eventName,
                                 const config::EventCallback& listener) {
  EventManager* bus = eventManager.Get();
  Listeners& lists = bus ? bus->eventDictionary : waiting;
  const auto it = lists.find(eventName);
  if (it == lists.end()) return;
  auto& list = it->second;
  // Searches from the back, so removing A from A, B, A leaves A, B.
  for (auto entry = list.rbegin(); entry != list.rend(); ++entry)
    if (entry->SameAs(listener)) {
      // A reverse iterator's base is one past its element, hence the step before converting. The
      // erase invalidates the iterators, so the loop must end here.
      list.erase(std::next(entry).base());
      return;
    }
}

void EventManager::AdoptWaitingListeners() {
  Listeners carried;
  // The swap empties the static lists before any check, so listeners that are not adopted are
  // dropped when this function returns.
  carried.swap(waiting);
  // Listeners of another engine (one that has ended) have no business here.
  const engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine || engine->Id() != waitingEngine) return;
  for (auto& [name, list] : carried) {
    std::erase_if(list, [](const config::EventCallback& c) { return c.Expired(); });
    // Indexing the dictionary would create a list for a name that has no listener left.
    if (list.empty()) continue;
    auto& own = eventDictionary[name];
    // Waiting A, B and own C become A, B, C, which keeps the older subscriptions first.
    own.insert(own.begin(), list.begin(), list.end());
  }
}

void EventManager::TriggerEvent(std::string_view eventName) {
  EventManager* bus = Instance();
  if (!bus) return;
  const auto it = bus->eventDictionary.find(eventName);
  if (it == bus->eventDictionary.end()) return;
  // A copy: listeners may subscribe, unsubscribe or even destroy the bus while they run.
  const std::vector<config::EventCallback> listeners = it->second;
  for (const config::EventCallback& listener : listeners) {
    try {
      listener();
    } catch (const std::exception& e) {
      engine::Log::Error("Listener of '" + std::string(eventName) + "' failed: " + e.what());
    } catch (...) {
      engine::Log::Error("Listener of '" + std::string(eventName) + "' failed");
    }
  }
}

bool EventManager::HasListenerList(std::string_view eventName) const {
  return eventDictionary.find(eventName) != eventDictionary.end();
}

std::size_t EventManager::ListenerCount(std::string_view eventName) const {
  const auto it = eventDictionary.find(eventName);
  return it == eventDictionary.end() ? 0 : it->second.size();
}

void EventManager::OnDestroyed() {
  // Listeners whose owners live on wait for the next bus; the rest end here, and their captures
  // need not wait for the release.
  const engine::Engine* engine = engine::Engine::TryCurrent();
  const std::uint64_t engineId = engine ? engine->Id() : 0;
  // The waiting lists carry a single engine id, so leftovers of another engine must go before the
  // id changes. Those of the same engine stay, and this bus's listeners are appended behind them.
  if (engineId != waitingEngine) waiting.clear();
  waitingEngine = engineId;
  for (auto& [name, list] : eventDictionary)
    for (config::EventCallback& listener : list)
      if (!listener.Expired()) waiting[name].push_back(std::move(listener));
  eventDictionary.clear();
}
