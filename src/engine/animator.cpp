/*
 * Runs a state machine whose states write interpolated values into nodes. Each frame tests the
 * transitions, advances the clock, then loops or ends the state and applies its pose. Every state
 * change goes through Enter, which applies the starting pose at once. Triggers wait until a
 * transition consumes them or they are reset, while booleans keep their value.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/node.h"

namespace engine {

float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    // Overshoots before settling: t = 0.5 gives about 1.09, so the tweened value passes its end
    // and comes back.
    case Ease::OutBack: {
      const float c = 1.70158f, u = t - 1;
      return 1 + (c + 1) * u * u * u + c * u * u;
    }
  }
  return t;
}

void Animator::AddState(AnimState state) {
  const std::string name = state.name;
  // Adding a name again replaces the earlier state.
  states_[name] = std::move(state);
}

void Animator::AddTrigger(const std::string& trigger, const std::string& to,
                          const std::string& from) {
  // The empty boolean name marks this as a trigger transition; EvaluateTransitions tells the two
  // kinds apart by it.
  transitions_.push_back({from, to, trigger, "", false});
  knownTriggers_.insert(trigger);
}

void Animator::AddBool(const std::string& name, bool value, const std::string& to,
                       const std::string& from) {
  transitions_.push_back({from, to, "", name, value});
  knownBools_.insert(name);
}

void Animator::SetTrigger(const std::string& trigger) {
  if (!knownTriggers_.contains(trigger)) {
    Log::Warning("Animator on '" + GetNode().Name() + "' has no trigger '" + trigger + "'");
    return;
  }
  triggers_.insert(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
  if (const auto it = triggers_.find(trigger); it != triggers_.end()) triggers_.erase(it);
}

void Animator::SetBool(const std::string& name, bool value) {
  if (!knownBools_.contains(name))
    Log::Warning("Animator on '" + GetNode().Name() + "' has no boolean '" + name + "'");
  // Stored even after the warning, unlike an unknown trigger, which is dropped.
  bools_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  const auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  if (!states_.contains(state)) {
    Log::Error("Animator on '" + GetNode().Name() + "' has no state '" + state + "'");
    return;
  }
  Enter(state, normalizedTime);
}

float Animator::NormalizedTime() const {
  const auto it = states_.find(current_);
  if (it == states_.end() || it->second.duration <= 0) return 1.0f;
  return time_ / it->second.duration;
}

void Animator::SetDefaultState(const std::string& name) {
  defaultState_ = name;
  // If the state is not added yet, only the name is kept, and OnEnabled tries it again.
  if (current_.empty() && states_.contains(name)) Enter(name, 0.0f);
}

void Animator::OnEnabled() {
  if (current_.empty() && !defaultState_.empty() && states_.contains(defaultState_))
    Enter(defaultState_, 0.0f);
}

// The state must exist, as at() throws otherwise; every caller checks first.
void Animator::Enter(const std::string& state, float normalizedTime) {
  current_ = state;
  const AnimState& s = states_.at(state);
  time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * s.duration;
  Apply();
}

// Tests transitions in the order they were added and takes at most one per frame, so other pending
// triggers wait.
void Animator::EvaluateTransitions() {
  for (const Transition& t : transitions_) {
    if (t.from != "*" && t.from != current_) continue;
    if (!t.trigger.empty()) {
      auto it = triggers_.find(t.trigger);
      // A trigger whose target state is missing stays pending.
      if (it == triggers_.end() || !states_.contains(t.to)) continue;
      triggers_.erase(it);
      Enter(t.to, 0.0f);
      return;
    }
    // Excluding the current state keeps a held boolean from restarting its target each frame.
    if (!t.boolName.empty() && GetBool(t.boolName) == t.boolValue && current_ != t.to &&
        states_.contains(t.to)) {
      Enter(t.to, 0.0f);
      return;
    }
  }
}

void Animator::OnFrame(float dt) {
  EvaluateTransitions();
  const auto it = states_.find(current_);
  if (it == states_.end()) return;
  const AnimState& s = it->second;
  time_ += dt;
  if (s.duration > 0 && time_ >= s.duration) {
    if (s.loop) {
      // Keeps the surplus: in a 1 s loop, 0.95 + 0.1 continues at 0.05.
      time_ = std::fmod(time_, s.duration);
    } else {
      time_ = s.duration;
      // Shows the exact end pose before the next state starts; without a next state, the pose is
      // applied again each frame.
      Apply();
      if (!s.next.empty() && states_.contains(s.next)) Enter(s.next, 0.0f);
      return;
    }
  }
  Apply();
}

void Animator::Apply() {
  const auto it = states_.find(current_);
  if (it == states_.end()) return;
  const AnimState& s = it->second;
  // A state of zero duration shows its end values at once.
  const float t = s.duration > 0 ? std::clamp(time_ / s.duration, 0.0f, 1.0f) : 1.0f;
  for (const Tween& tw : s.tweens) {
    Node* target = tw.target.empty() ? &GetNode() : GetNode().Find(tw.target);
    if (!target) continue;
    const Vec2 v = Lerp(tw.from, tw.to, ApplyEase(tw.ease, t));
    switch (tw.property) {
      case AnimProperty::Position: target->Layout().position = v; break;
      case AnimProperty::Scale: target->Layout().scale = v; break;
      case AnimProperty::Rotation: target->Layout().rotation = v.x; break;
      case AnimProperty::Alpha: target->SetAlpha(v.x); break;
    }
  }
  if (s.flashPeriod > 0) {
    // With a period of 0.4 s, alpha is 1 for 0.2 s, then flashLow for 0.2 s. This runs after the
    // tweens, so it overrides an alpha tween on the own node.
    const bool high = std::fmod(time_, s.flashPeriod) < s.flashPeriod * 0.5f;
    GetNode().SetAlpha(high ? 1.0f : s.flashLow);
  }
}

}  // namespace engine
