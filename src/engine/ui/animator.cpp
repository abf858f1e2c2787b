/*
 * Plays named states on a node by writing tweened values to the layout and alpha of it and its
 * descendants. AnimatorStates turns names into indices, and Animator keeps its trigger flags and
 * boolean values in vectors under the same indices, so Fit must follow each table change. On a
 * frame, EvaluateTransitions may enter a new state, then time advances and Apply writes the pose.
 * A state can also be entered outside a frame, through Play, the default state or a new table;
 * Enter does it in each case.
 */
#include "engine/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/motion.h"

namespace engine {

float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    // Overshoots before settling: at t = 0.5, u is -0.5 and the result is about 1.09, past the
    // target; at t = 1 it is exactly 1.
    case Ease::OutBack: {
      const float c = 1.70158f, u = t - 1;
      return 1 + (c + 1) * u * u * u + c * u * u;
    }
  }
  return t;
}

// --- the table ---------------------------------------------------------------------------------

std::shared_ptr<const AnimatorStates> AnimatorStates::Empty() {
  static const auto empty = std::make_shared<const AnimatorStates>();
  return empty;
}

int AnimatorStates::Intern(std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  names.push_back(name);
  return static_cast<int>(names.size() - 1);
}

// A name first met in a transition or as a next state gets an undefined slot, so tables may refer
// to states that are added later.
int AnimatorStates::InternState(const std::string& name) {
  if (const int id = StateId(name); id != kNone) return id;
  Slot slot;
  slot.state.name = name;
  states_.push_back(std::move(slot));
  return static_cast<int>(states_.size() - 1);
}

int AnimatorStates::StateId(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].state.name == name) return static_cast<int>(i);
  return kNone;
}

int AnimatorStates::TriggerId(std::string_view name) const {
  for (std::size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i] == name) return static_cast<int>(i);
  return kNone;
}

int AnimatorStates::BoolId(std::string_view name) const {
  for (std::size_t i = 0; i < bools_.size(); ++i)
    if (bools_[i] == name) return static_cast<int>(i);
  return kNone;
}

void AnimatorStates::AddState(AnimState state) {
  // Both names are interned before the slot is referenced, because InternState may grow states_
  // and move its elements. Adding a name again replaces the state but keeps its number, so
  // existing transitions still point to it.
  const int id = InternState(state.name);
  const int next = state.next.empty() ? kNone : InternState(state.next);
  Slot& slot = states_[id];
  slot.state = std::move(state);
  slot.defined = true;
  slot.next = next;
}

void AnimatorStates::SetDefaultState(const std::string& name) {
  defaultState_ = InternState(name);
}

void AnimatorStates::AddTrigger(const std::string& trigger, const std::string& to,
                                const std::string& from) {
  Transition t;
  t.from = from == "*" ? kNone : InternState(from);
  t.to = InternState(to);
  t.trigger = Intern(triggers_, trigger);
  transitions_.push_back(t);
}

void AnimatorStates::AddBool(const std::string& name, bool value, const std::string& to,
                             const std::string& from) {
  Transition t;
  t.from = from == "*" ? kNone : InternState(from);
  t.to = InternState(to);
  t.boolean = Intern(bools_, name);
  t.boolValue = value;
  transitions_.push_back(t);
}

// --- the animator ----------------------------------------------------------------------------

AnimatorStates& Animator::Edit() {
  // A shared table is copied before the first change; the copy is this animator's own.
  if (!ownStates_) {
    // Numbers survive the copy, so current_, triggerSet_ and boolValue_ stay valid.
    ownStates_ = std::make_shared<AnimatorStates>(*states_);
    states_ = ownStates_;
  }
  return *ownStates_;
}

void Animator::Fit() {
  // Tables only append names, so growing the vectors keeps the values already held; new slots
  // start at 0.
  triggerSet_.resize(states_->triggers_.size(), 0);
  boolValue_.resize(states_->bools_.size(), 0);
  // A boolean set before a transition named it keeps its value.
  for (auto it = unknownBools_.begin(); it != unknownBools_.end();) {
    if (const int id = states_->BoolId(it->first); id != AnimatorStates::kNone) {
      boolValue_[id] = it->second;
      it = unknownBools_.erase(it);
    } else {
      ++it;
    }
  }
}

void Animator::UseStates(std::shared_ptr<const AnimatorStates> states) {
  if (!states) return;
  states_ = std::move(states);
  // Letting go of the private table makes the next edit copy the shared one instead of changing
  // it.
  ownStates_.reset();
  current_ = AnimatorStates::kNone;
  // Old values are dropped, since their numbers belong to the previous table; Fit then brings in
  // booleans remembered by name.
  triggerSet_.assign(states_->triggers_.size(), 0);
  boolValue_.assign(states_->bools_.size(), 0);
  Fit();
  if (states_->Defined(states_->defaultState_)) Enter(states_->defaultState_, 0.0f);
}

void Animator::AddState(AnimState state) {
  Edit().AddState(std::move(state));
  Fit();
}

void Animator::AddTrigger(const std::string& trigger, const std::string& to,
                          const std::string& from) {
  Edit().AddTrigger(trigger, to, from);
  Fit();
}

void Animator::AddBool(const std::string& name, bool value, const std::string& to,
                       const std::string& from) {
  Edit().AddBool(name, value, to, from);
  Fit();
}

void Animator::SetTrigger(const std::string& trigger) {
  const int id = states_->TriggerId(trigger);
  // An unknown trigger is dropped, whereas SetBool remembers an unknown boolean until a transition
  // names it.
  if (id == AnimatorStates::kNone) {
    Log::Warning("Animator on '" + GetNode().Name() + "' has no trigger '" + trigger + "'");
    return;
  }
  triggerSet_[id] = 1;
}

void Animator::ResetTrigger(const std::string& trigger) {
  if (const int id = states_->TriggerId(trigger); id != AnimatorStates::kNone) triggerSet_[id] = 0;
}

bool Animator::TriggerSet(const std::string& trigger) const {
  const int id = states_->TriggerId(trigger);
  return id != AnimatorStates::kNone && triggerSet_[id];
}

void Animator::SetBool(const std::string& name, bool value) {
  if (const int id = states_->BoolId(name); id != AnimatorStates::kNone) {
    boolValue_[id] = value;
    return;
  }
  Log::Warning("Animator on '" + GetNode().Name() + "' has no boolean '" + name + "'");
  for (auto& [known, held] : unknownBools_)
    if (known == name) {
      held = value;
      return;
    }
  unknownBools_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
  if (const int id = states_->BoolId(name); id != AnimatorStates::kNone) return boolValue_[id];
  for (const auto& [known, held] : unknownBools_)
    if (known == name) return held;
  return false;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  const int id = states_->StateId(state);
  // A state that is only mentioned has a number but is not defined, so it is refused and the
  // current state plays on.
  if (!states_->Defined(id)) {
    Log::Error("Animator on '" + GetNode().Name() + "' has no state '" + state + "'");
    return;
  }
  Enter(id, normalizedTime);
}

const std::string& Animator::CurrentState() const {
  static const std::string none;
  const AnimState* s = Current();
  return s ? s->name : none;
}

float Animator::NormalizedTime() const {
  const AnimState* s = Current();
  if (!s || s->duration <= 0) return 1.0f;
  return time_ / s->duration;
}

float Animator::StateDuration(const std::string& name) const {
  const int id = states_->StateId(name);
  return states_->Defined(id) ? states_->states_[id].state.duration : 0.0f;
}

void Animator::SetDefaultState(const std::string& name) {
  Edit().SetDefaultState(name);
  Fit();
  const int id = states_->defaultState_;
  if (current_ == AnimatorStates::kNone && states_->Defined(id)) Enter(id, 0.0f);
}

void Animator::OnEnabled() {
  const int id = states_->defaultState_;
  // An animator that already has a state carries on from where it was instead of restarting.
  if (current_ == AnimatorStates::kNone && states_->Defined(id)) Enter(id, 0.0f);
}

void Animator::Enter(int state, float normalizedTime) {
  current_ = state;
  // Starting 0.25 into a 2 second state sets time_ to 0.5. Applying at once shows the pose without
  // waiting for a frame.
  time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * states_->states_[state].state.duration;
  Apply();
}

void Animator::EvaluateTransitions() {
  // Table order is priority: the first transition that fits wins, and at most one is taken per
  // call.
  for (const AnimatorStates::Transition& t : states_->transitions_) {
    if (t.from != AnimatorStates::kNone && t.from != current_) continue;
    if (t.trigger != AnimatorStates::kNone) {
      if (!triggerSet_[t.trigger] || !states_->Defined(t.to)) continue;
      // A trigger is used up only when its transition is taken; until then it stays set, waiting
      // for a matching state.
      triggerSet_[t.trigger] = 0;
      Enter(t.to, 0.0f);
      return;
    }
    // Without the current_ check, a boolean that stays true would restart its target on every
    // frame.
    if (t.boolean != AnimatorStates::kNone && (boolValue_[t.boolean] != 0) == t.boolValue &&
        current_ != t.to && states_->Defined(t.to)) {
      Enter(t.to, 0.0f);
      return;
    }
  }
}

void Animator::OnFrame(float dt) {
  EvaluateTransitions();
  if (current_ == AnimatorStates::kNone) return;
  const AnimatorStates::Slot& slot = states_->states_[current_];
  if (!slot.defined) return;
  const AnimState& s = slot.state;
  time_ += dt;
  if (s.duration > 0 && time_ >= s.duration) {
    if (s.loop) {
      // The excess carries into the next round: 0.55 in a 0.5 second loop becomes 0.05.
      time_ = std::fmod(time_, s.duration);
    } else {
      time_ = s.duration;
      // The end pose is written before moving on, as the next state may not tween the same
      // properties.
      Apply();
      if (states_->Defined(slot.next)) Enter(slot.next, 0.0f);
      return;
    }
  }
  Apply();
}

void Animator::Apply() {
  const AnimState* current = Current();
  if (!current) return;
  const AnimState& s = *current;
  // A state without duration shows its end values at once.
  const float t = s.duration > 0 ? std::clamp(time_ / s.duration, 0.0f, 1.0f) : 1.0f;
  // With reduced motion only fades play out: a move, a turn or a growth is where it ends at once,
  // and a looping state holds still there.
  const bool still = Motion::Reduced();
  for (const Tween& tw : s.tweens) {
    // Looked up on each call; a tween whose target is not found is skipped and the others still
    // run.
    Node* target = tw.target.empty() ? &GetNode() : GetNode().Find(tw.target);
    if (!target) continue;
    const bool moves = tw.property != AnimProperty::Alpha;
    const float at = still && (moves || s.loop) ? 1.0f : t;
    const Vec2 v = Lerp(tw.from, tw.to, ApplyEase(tw.ease, at));
    switch (tw.property) {
      case AnimProperty::Position: target->Layout().position = v; break;
      case AnimProperty::Scale: target->Layout().scale = v; break;
      case AnimProperty::Rotation: target->Layout().rotation = v.x; break;
      case AnimProperty::Alpha: target->SetAlpha(v.x); break;
    }
  }
  // Runs after the tweens, so a flash overrides an alpha tween on the animator's own node. With a
  // period of 0.4, time 0.3 falls in the second half and gives flashLow.
  if (s.flashPeriod > 0) {
    const bool high = still || std::fmod(time_, s.flashPeriod) < s.flashPeriod * 0.5f;
    GetNode().SetAlpha(high ? 1.0f : s.flashLow);
  }
}

}  // namespace engine
