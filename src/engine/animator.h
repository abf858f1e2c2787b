// Animators: named states (tweens of position, scale, rotation and alpha, or a flash) entered
// through named triggers and booleans, advanced on game time. Unknown names are reported.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

enum class AnimProperty { Position, Scale, Rotation, Alpha };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack };
float ApplyEase(Ease ease, float t);

struct Tween {
  AnimProperty property = AnimProperty::Position;
  Vec2 from;  // rotation and alpha use x
  Vec2 to;
  Ease ease = Ease::OutQuad;
  std::string target;  // path of a descendant; empty: the animator's own node
};

struct AnimState {
  std::string name;
  float duration = 0.0f;
  bool loop = false;
  std::vector<Tween> tweens;
  float flashPeriod = 0.0f;  // > 0: the alpha blinks between flashLow and 1 at this period
  float flashLow = 0.0f;
  std::string next;  // entered when a non-looping state ends
};

// Builders that keep state tables short and readable.
inline Tween PositionTween(Vec2 from, Vec2 to, Ease ease = Ease::OutQuad, std::string target = {}) {
  return {AnimProperty::Position, from, to, ease, std::move(target)};
}
inline Tween ScaleTween(Vec2 from, Vec2 to, Ease ease = Ease::OutQuad, std::string target = {}) {
  return {AnimProperty::Scale, from, to, ease, std::move(target)};
}
inline Tween RotationTween(float from, float to, Ease ease = Ease::OutQuad,
                           std::string target = {}) {
  return {AnimProperty::Rotation, {from, 0}, {to, 0}, ease, std::move(target)};
}
inline Tween AlphaTween(float from, float to, Ease ease = Ease::Linear, std::string target = {}) {
  return {AnimProperty::Alpha, {from, 0}, {to, 0}, ease, std::move(target)};
}
inline AnimState TweenState(std::string name, float duration, std::vector<Tween> tweens,
                            std::string next = {}, bool loop = false) {
  return {std::move(name), duration, loop, std::move(tweens), 0.0f, 0.0f, std::move(next)};
}
inline AnimState FlashState(std::string name, float duration, float period, float low,
                            bool loop = true, std::string next = {}) {
  return {std::move(name), duration, loop, {}, period, low, std::move(next)};
}

class Animator : public Component {
 public:
  void AddState(AnimState state);
  // Entered at once if nothing plays yet, and whenever the animator is enabled with no state.
  void SetDefaultState(const std::string& name);
  // A trigger moves from `from` ("*": any state) to `to`.
  void AddTrigger(const std::string& trigger, const std::string& to, const std::string& from = "*");
  // A boolean moves from `from` to `to` while it holds `value`.
  void AddBool(const std::string& name, bool value, const std::string& to,
               const std::string& from = "*");

  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  bool TriggerSet(const std::string& trigger) const { return triggers_.contains(trigger); }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  // Enters a state now, at a point of it (0..1).
  void Play(const std::string& state, float normalizedTime = 0.0f);
  const std::string& CurrentState() const { return current_; }
  bool IsInState(const std::string& name) const { return current_ == name; }
  float NormalizedTime() const;
  bool HasState(const std::string& name) const { return states_.contains(name); }
  // Length of a state in seconds; 0 for an unknown or instant state.
  float StateDuration(const std::string& name) const {
    const auto it = states_.find(name);
    return it == states_.end() ? 0.0f : it->second.duration;
  }

 protected:
  void OnEnabled() override;
  void OnFrame(float dt) override;

 private:
  struct Transition {
    std::string from, to, trigger, boolName;
    bool boolValue = false;
  };
  void Enter(const std::string& state, float normalizedTime);
  void Apply();
  void EvaluateTransitions();

  std::map<std::string, AnimState, std::less<>> states_;
  std::vector<Transition> transitions_;
  std::set<std::string, std::less<>> knownTriggers_, knownBools_;
  std::set<std::string, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::string defaultState_;
  std::string current_;
  float time_ = 0.0f;
};

}  // namespace engine
