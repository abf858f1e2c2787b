// A behaviour attached to a node, with the lifecycle the frame loop drives: wake, enable, start,
// frame and fixed-step updates, disable, destroy, and application pause/resume.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/ref.h"
#include "engine/core/render.h"
#include "engine/core/sequence.h"

namespace engine {

class Engine;
class Node;
struct TouchEvent;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  // Components come from the block pool, as their nodes do (the virtual destructor hands the
  // size of the whole object to the delete).
  static void* operator new(std::size_t bytes) { return BlockPool::Take(bytes); }
  static void operator delete(void* component, std::size_t bytes) noexcept {
    BlockPool::Give(component, bytes);
  }

  Node& GetNode() const { return *node_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on a node that is active with all its parents.
  bool EnabledOnActiveNode() const;
  bool Destroyed() const { return life_.Destroyed(); }
  // Made the first time someone holds a reference or starts a sequence or call.
  std::shared_ptr<const LifeToken> Life() const { return life_.Token(); }

  // Runs the sequence now up to its first wait; from then on the engine's scheduler runs it on
  // this component's behalf, and it stops for good when the component is destroyed.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(const SequenceHandle& handle);
  void StopAllSequences();

  // Calls fn after the given seconds of game time, under a name it can be cancelled by.
  void CallLater(const std::string& name, double seconds, std::function<void()> fn);
  void CancelCall(const std::string& name);
  bool IsCallPending(const std::string& name) const;

 protected:
  virtual void OnWake() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  // The defaults do nothing and tell the engine to stop calling them, so the frame and the
  // fixed steps visit only the components that have something to do.
  virtual void OnFrame(float dt);
  virtual void OnFixedStep(float dt);
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnPaused(bool /*paused*/) {}

 public:
  // Touch delivery; a component answers true from WantsTouches() to be hit-tested, against
  // TouchArea: its node's rectangle (local coordinates of the given size) unless it says more.
  virtual bool WantsTouches() const { return false; }
  virtual ClipRect TouchArea(Vec2 size) const { return {0, 0, size.x, size.y}; }
  virtual void OnTouch(const TouchEvent& /*touch*/) {}
  // Drawing: elements append what they show; a mask clips its node's children to its rectangle.
  virtual void Draw(DrawList& /*out*/, const DrawContext& /*ctx*/) const {}
  virtual bool ClipsChildren() const { return false; }

 private:
  friend class Node;
  friend class Engine;
  void Attach(Node* node) { node_ = node; }
  // Lifecycle steps, called by Node and Engine with the bookkeeping that keeps them in order.
  void RunWake();
  void RunEnableIfActive();
  void RunDisableIfEnabled();
  void RunDestroy();
  void RunStart();

  Node* node_ = nullptr;
  // The engine whose start queue or update lists hold this component: it is told when the
  // component is freed, so that they never hold a freed one.
  Engine* engine_ = nullptr;
  bool listed_ = false;  // in the engine's update lists

  Lifetime life_;
  bool wantsFrame_ = true;      // false once the default OnFrame ran
  bool wantsFixedStep_ = true;  // false once the default OnFixedStep ran
  bool enabled_ = true;
  bool woken_ = false;
  bool enableSent_ = false;  // OnEnabled delivered without a matching OnDisabled
  bool started_ = false;
};

// The component as a T, or nullptr: what dynamic_cast answers, asked once per concrete type of
// component and then remembered, because the lookups of the frame and the table's rules ask it
// hundreds of times a hand. Casts across to a type that is not a Component go to dynamic_cast.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (requires { static_cast<T*>(c); }) {
    if (!c) return nullptr;
    // One list per thread and per T: a handful of concrete types each.
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*c);
    for (const auto& [t, is] : known)
      if (t == type) return is ? static_cast<T*>(c) : nullptr;
    T* cast = dynamic_cast<T*>(c);
    known.emplace_back(type, cast != nullptr);
    return cast;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace engine
