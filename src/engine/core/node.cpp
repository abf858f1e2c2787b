/*
 * Nodes own their children and components, and changes to the tree pass down it as enable, disable
 * and destroy calls. Three values are cached to spare full walks: whether a node is active with
 * its parents, how many spanned nodes its subtree holds, and whether something below awaits
 * release. Each change of parent or state must keep them right. Destroying only notifies and
 * marks; the memory goes later, in ReleaseDestroyed, so callbacks may destroy nodes during a walk.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <deque>

#include "engine/core/engine.h"

namespace engine {

namespace {
// The walks' copies of the children lists, one for each depth of the walks under way, kept
// from walk to walk for their storage (a deque, so that a deeper walk does not move them).
thread_local std::deque<std::vector<Node*>> g_snapshots;
// The number of walks under way on this thread, and so the index of the next free snapshot.
thread_local std::size_t g_snapshotDepth = 0;
}  // namespace

// Visits the children present when the walk began. Ones added meanwhile are left out, and ones
// that moved to another parent are skipped by the parent check. That check reads the child, so no
// child may be freed during the walk.
template <class Visit>
void Node::ForEachChildAsItWas(Visit&& visit) {
  if (children_.empty()) return;
  if (g_snapshotDepth == g_snapshots.size()) g_snapshots.emplace_back();
  std::vector<Node*>& snapshot = g_snapshots[g_snapshotDepth++];
  snapshot.clear();
  for (const auto& child : children_) snapshot.push_back(child.get());
  for (Node* child : snapshot)
    if (child->parent_ == this) visit(*child);
  --g_snapshotDepth;
}

Node::Node(std::string name) : name_(std::move(name)) {}

// Marks the node and its components before the members are torn down. No destroy callbacks run
// here; those come from NotifyDestroy.
Node::~Node() {
  life_.MarkDestroyed();
  for (auto& c : components_) c->life_.MarkDestroyed();
}

void Node::RefreshActiveWithParents() {
  const bool now = active_ && (!parent_ || parent_->activeWithParents_);
  // A node's value depends only on its own flag and its parent's value, so an unchanged value here
  // leaves the subtree unchanged.
  if (now == activeWithParents_) return;  // and so is every node below
  activeWithParents_ = now;
  for (const auto& child : children_) child->RefreshActiveWithParents();
}

void Node::SetActive(bool active) {
  if (active_ == active || Destroyed()) return;
  active_ = active;
  // The cached state is refreshed before any callback runs, so components see the new state. A
  // node that is not live, or lies under an inactive parent, changes its flags only, as nothing in
  // effect switches.
  RefreshActiveWithParents();
  if (!Live()) return;
  if (parent_ && !parent_->ActiveWithParents()) return;
  PropagateActive(active);
}

void Node::PropagateActive(bool nowActive) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (nowActive)
      c.RunEnableIfActive();
    else
      c.RunDisableIfEnabled();
  }
  ForEachChildAsItWas([nowActive](Node& child) {
    // A child switched off itself is off before and after, so its subtree is left alone.
    if (child.active_) child.PropagateActive(nowActive);
  });
}

void Node::GoLive(Engine* engine) {
  engine_ = engine;
  if (ActiveWithParents())
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RunEnableIfActive();
  // A child may leave this node while it wakes (kept across scenes): walk a snapshot.
  ForEachChildAsItWas([engine](Node& child) { child.GoLive(engine); });
}

void Node::SetSpan(Span span) {
  if (span == span_) return;
  // Counts +1 when a span is gained, -1 when it is lost and 0 when one kind replaces another.
  CountSpanned((span != Span::None ? 1 : 0) - (span_ != Span::None ? 1 : 0));
  span_ = span;
}

void Node::CountSpanned(int delta) {
  if (delta == 0) return;
  // The node's own count includes itself, so the change goes to it and every ancestor.
  for (Node* n = this; n; n = n->parent_) n->spannedInSubtree_ += delta;
}

void Node::MarkReleaseDue() {
  // A marked node has marked ancestors, so the climb can stop at the first one found.
  // ReleaseDestroyed relies on this to skip unmarked subtrees.
  for (Node* n = this; n && !n->releaseDue_; n = n->parent_) n->releaseDue_ = true;
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
  Node& added = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  added.RefreshActiveWithParents();
  CountSpanned(added.spannedInSubtree_);
  if (added.releaseDue_ || added.Destroyed()) MarkReleaseDue();
  // Waking comes last because it runs component code, which must find the parent link, active
  // state and counts already in place.
  if (engine_ && !Destroyed()) added.GoLive(engine_);
  return added;
}

Node& Node::CreateChild(std::string name) {
  return AddChild(std::make_unique<Node>(std::move(name)));
}

void Node::SetParent(Node* parent) {
  if (parent == parent_) return;
  // Holds ownership between leaving the old owner and joining the new one.
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& n) { return n.get() == this; });
    if (it == siblings.end()) return;
    self = std::move(*it);
    siblings.erase(it);
    // The old ancestors give up the whole subtree's count while the parent link still leads to
    // them; AddChild adds it to the new ones.
    parent_->CountSpanned(-spannedInSubtree_);
  } else if (Engine* engine = Engine::TryCurrent()) {
    self = engine->DetachRoot(this);
  }
  if (!self) return;
  parent_ = nullptr;
  if (parent) {
    parent->AddChild(std::move(self));
  } else if (Engine* engine = Engine::TryCurrent()) {
    engine->AddRoot(std::move(self));
  } else {
    RefreshActiveWithParents();
  }
}

Node* Node::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (child->Destroyed() || child->name_ != head) continue;
    if (slash == std::string_view::npos) return child.get();
    // A failed branch does not end the search: with two children named "a", "a/b" is found even if
    // only the second has a "b".
    if (Node* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Node::IndexInParent() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(
      std::find_if(s.begin(), s.end(), [&](auto& n) { return n.get() == this; }) - s.begin());
}

void Node::BringToFront() {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [&](auto& n) { return n.get() == this; });
  // Moves this node last and keeps the others in order: bringing B forward turns A, B, C into A,
  // C, B.
  if (it != s.end()) std::rotate(it, it + 1, s.end());
}

void Node::AdoptComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Attached and stored before it is enabled, so its callback can already reach the node.
  c.Attach(this);
  // Room for the few components a node has, in one allocation rather than three.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(component));
  if (Live() && ActiveWithParents()) c.RunEnableIfActive();
}

// Components hear first, then the children, and the node is marked last, so it does not yet count
// as destroyed while they run.
void Node::NotifyDestroy() {
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->RunDestroy();
  ForEachChildAsItWas([](Node& child) { child.NotifyDestroy(); });
  life_.MarkDestroyed();
}

void Node::Destroy() {
  if (Destroyed()) return;
  NotifyDestroy();
  // The mark goes on the parent, since that is whose list drops this node. A root has no parent,
  // so only the engine is told.
  if (parent_) parent_->MarkReleaseDue();
  if (Engine* engine = Engine::TryCurrent()) engine->NoteDestroyed();
}

void Node::DestroyComponent(Component& component) {
  component.RunDestroy();
  MarkReleaseDue();
  if (Engine* engine = Engine::TryCurrent()) engine->NoteDestroyed();
}

void Node::ReleaseDestroyed() {
  if (!releaseDue_) return;
  // Cleared before descending; only marked children do any work.
  releaseDue_ = false;
  std::erase_if(components_, [](const auto& c) { return c->Destroyed(); });
  int spannedFreed = 0;
  std::erase_if(children_, [&spannedFreed](const auto& n) {
    if (!n->Destroyed()) return false;
    // A freed child takes its whole subtree's count with it, so the sum is taken off this node and
    // its ancestors.
    spannedFreed += n->spannedInSubtree_;
    return true;
  });
  CountSpanned(-spannedFreed);
  for (auto& child : children_) child->ReleaseDestroyed();
}

void Node::KeepAcrossScenes() {
  // Only a root can be kept, so a child is detached from its parent first.
  if (parent_) SetParent(nullptr);
  keep_ = true;
}

void Node::KeepOnTop() {
  KeepAcrossScenes();
  onTop_ = true;
  if (engine_) engine_->MoveOnTop(this);
}

Vec2 Node::ParentSize() const {
  if (parent_) return parent_->box_.size;
  const Engine* engine = Engine::TryCurrent();
  // A root is laid out in the screen's design size, or in 540 by 960 when no engine is current.
  return engine ? engine->GetScreen().design : Vec2{540.0f, 960.0f};
}

Affine Node::LocalToScreen() const {
  const Affine local = box_.LocalToParent(ParentSize());
  // The local transform applies first, then each parent's in turn up to the root.
  return parent_ ? parent_->LocalToScreen() * local : local;
}

bool Node::Contains(Vec2 screenPoint) const {
  // Taking the point into the node's own space reduces the test to a plain box from 0 to its size,
  // edges included, however the node is turned or scaled.
  const Vec2 p = LocalToScreen().Inverse().Apply(screenPoint);
  return p.x >= 0 && p.y >= 0 && p.x <= box_.size.x && p.y <= box_.size.y;
}

}  // namespace engine
