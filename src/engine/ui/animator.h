// Animators: named states (tweens of position, scale, rotation and alpha, or a flash) entered
// through named triggers and booleans, advanced on game time. Unknown names are reported.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"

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

// The states, triggers and booleans of an animator, with every name turned into a number once,
// so that frames compare numbers. One table can serve every animator a template builds.
class AnimatorStates {
 public:
  void AddState(AnimState state);
  void SetDefaultState(const std::string& name);
  void AddTrigger(const std::string& trigger, const std::string& to, const std::string& from = "*");
  void AddBool(const std::string& name, bool value, const std::string& to,
               const std::string& from = "*");

  static constexpr int kNone = -1;
  // The number of a state, trigger or boolean; kNone for a name never mentioned.
  int StateId(std::string_view name) const;
  int TriggerId(std::string_view name) const;
  int BoolId(std::string_view name) const;
  bool Defined(int state) const { return state >= 0 && states_[state].defined; }
  // One empty table that every animator starts from, so that building one costs nothing.
  static std::shared_ptr<const AnimatorStates> Empty();

 private:
  friend class Animator;
  struct Slot {
    AnimState state;  // state.name is the slot's name even before the state is defined
    bool defined = false;
    int next = kNone;
  };
  struct Transition {
    int from = kNone;  // kNone: any state
    int to = kNone;
    int trigger = kNone;
    int boolean = kNone;
    bool boolValue = false;
  };
  int InternState(const std::string& name);
  static int Intern(std::vector<std::string>& names, const std::string& name);

  std::vector<Slot> states_;
  std::vector<Transition> transitions_;
  std::vector<std::string> triggers_, bools_;
  int defaultState_ = kNone;
};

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
  // Plays from a table shared with other animators; adding to it later copies it first.
  void UseStates(std::shared_ptr<const AnimatorStates> states);

  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  bool TriggerSet(const std::string& trigger) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  // Enters a state now, at a point of it (0..1).
  void Play(const std::string& state, float normalizedTime = 0.0f);
  const std::string& CurrentState() const;
  bool IsInState(const std::string& name) const { return CurrentState() == name; }
  float NormalizedTime() const;
  bool HasState(const std::string& name) const { return states_->Defined(states_->StateId(name)); }
  // Length of a state in seconds; 0 for an unknown or instant state.
  float StateDuration(const std::string& name) const;

 protected:
  void OnEnabled() override;
  void OnFrame(float dt) override;

 private:
  AnimatorStates& Edit();
  void Fit();  // sizes the trigger and boolean slots to the table
  void Enter(int state, float normalizedTime);
  void Apply();
  void EvaluateTransitions();
  const AnimState* Current() const {
    return current_ >= 0 ? &states_->states_[current_].state : nullptr;
  }

  std::shared_ptr<const AnimatorStates> states_ = AnimatorStates::Empty();
  std::shared_ptr<AnimatorStates> ownStates_;  // states_ when this animator may change it
  std::vector<char> triggerSet_;               // by trigger number
  std::vector<char> boolValue_;                // by boolean number
  std::vector<std::pair<std::string, bool>> unknownBools_;  // set without a transition using them
  int current_ = AnimatorStates::kNone;
  float time_ = 0.0f;
};

}  // namespace engine
