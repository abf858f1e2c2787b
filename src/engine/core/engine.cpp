/*
 * Runs the frame loop over the trees of root nodes: it advances the clock, fits nodes to the
 * screen, delivers touches, starts and updates components, runs sequences and delayed calls, frees
 * what was destroyed, loads a requested scene and draws. Drawing and hit-testing share one tree
 * walk, so the element seen on top is the one touched. Components sit in the start and update
 * lists as plain pointers, so a freed one has to be struck off through Forget. Work that would
 * upset a running walk, such as freeing nodes or changing scenes, waits until the frame's updates
 * are over.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
// A long stall (a window dragged, a debugger break) must not turn into hundreds of fixed steps.
constexpr int kMaxFixedStepsPerFrame = 10;

// The upright box around the transformed rectangle. For a turned node it is larger than the node:
// a 100 by 100 square turned by 45 degrees gives a box about 141 wide, and clipping uses that box.
ClipRect BoundsOf(const Affine& t, Vec2 size) {
  const Vec2 corners[4] = {t.Apply({0, 0}), t.Apply({size.x, 0}), t.Apply({0, size.y}),
                           t.Apply(size)};
  ClipRect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec2& c : corners) {
    r.x0 = std::min(r.x0, c.x);
    r.y0 = std::min(r.y0, c.y);
    r.x1 = std::max(r.x1, c.x);
    r.y1 = std::max(r.y1, c.y);
  }
  return r;
}

// Walks the active tree in drawing order with each node's transform, alpha and clip.
template <class Visit>
void Traverse(const Node& node, const Affine& parentToScreen, Vec2 parentSize, float parentAlpha,
              const std::optional<ClipRect>& parentClip, Visit& visit) {
  // An inactive or destroyed node hides its whole subtree, as the walk never goes below it.
  if (!node.ActiveFlag() || node.Destroyed()) return;
  DrawContext ctx;
  ctx.toScreen = parentToScreen * node.Layout().LocalToParent(parentSize);
  ctx.size = node.Layout().size;
  ctx.alpha = parentAlpha * node.Alpha();
  // A node laid out on the screen is clipped by the screen alone.
  ctx.clip = node.GetSpan() == Span::Screen ? std::nullopt : parentClip;
  visit(node, ctx);
  std::optional<ClipRect> childClip = ctx.clip;
  if (node.GetSpan() == Span::Stage) {
    const ClipRect own = BoundsOf(ctx.toScreen, ctx.size);
    childClip = childClip ? childClip->Intersect(own) : own;
  }
  // Each clipping component narrows what the children inherit; the node itself was visited with
  // the clip from above, so a mask does not cut its own drawing.
  for (const auto& c : node.Components())
    if (c->Enabled() && !c->Destroyed() && c->ClipsChildren()) {
      const ClipRect own = BoundsOf(ctx.toScreen, ctx.size);
      childClip = childClip ? childClip->Intersect(own) : own;
    }
  for (std::size_t i = 0; i < node.Children().size(); ++i)
    Traverse(*node.Children()[i], ctx.toScreen, ctx.size, ctx.alpha, childClip, visit);
}

// A node's transform to the screen, worked out only once a node below it follows the screen:
// most subtrees have none, and the walk then costs no transforms at all.
struct LazyToScreen {
  const LazyToScreen* parent = nullptr;
  const Node* node = nullptr;
  Vec2 parentSize;
  mutable std::optional<Affine> value;

  static Affine Of(const LazyToScreen* t) { return t ? t->Get() : Affine{}; }
  const Affine& Get() const {
    // Asks up the chain at most once per node. The parents are locals of the enclosing Arrange
    // calls, so this object must not outlive that recursion.
    if (!value) value = Of(parent) * node->Layout().LocalToParent(parentSize);
    return *value;
  }
};

// Gives the nodes that follow the screen their rectangles, from the top of the tree down, through
// the subtrees that hold such nodes only.
void Arrange(Node& node, const LazyToScreen* parent, Vec2 parentSize, const ScreenMapping& screen) {
  Box& box = node.Layout();
  if (node.GetSpan() != Span::None) {
    const ClipRect r = node.GetSpan() == Span::Stage
                           ? screen.Stage()
                           : ClipRect{0, 0, screen.design.x, screen.design.y};
    // The wanted rectangle is in screen coordinates but a box is stored in its parent's. Under an
    // unscaled parent at (100, 50), a 1000 by 600 screen runs from (-100, -50) to (900, 550),
    // which gives position (-100, -50) and size (1000, 600).
    const Affine toParent = LazyToScreen::Of(parent).Inverse();
    const Vec2 a = toParent.Apply({r.x0, r.y0});
    const Vec2 b = toParent.Apply({r.x1, r.y1});
    box.anchor = {0, 0};
    box.pivot = {0, 0};
    box.scale = {1, 1};
    box.rotation = 0;
    box.position = a;
    box.size = b - a;
  }
  if (!node.SpannedBelow()) return;
  // Built after the box was set above, so nodes below work from this node's new rectangle.
  const LazyToScreen toScreen{parent, &node, parentSize, std::nullopt};
  for (const auto& child : node.Children())
    if (child->SpannedInSubtree()) Arrange(*child, &toScreen, box.size, screen);
}

}  // namespace

ClipRect ClipRect::Intersect(const ClipRect& o) const {
  // Rectangles that do not meet give an inverted result, such as x0 = 20 and x1 = 10, for which
  // Contains is false at every point.
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// Engines nest: a new one becomes current and its destructor restores the one before, so they have
// to be destroyed in reverse order of creation.
Engine::Engine() : previous_(g_current) {
  static std::uint64_t lastId = 0;
  id_ = ++lastId;
  g_current = this;
}

Engine::~Engine() {
  // Destroyed while this engine is still current, so the components' last hooks can reach it.
  for (auto& root : roots_) root->Destroy();
  roots_.clear();
  // Components freed with the roots have left nulls here. Those still listed lose their pointer to
  // this engine, or their destructors would later call into a dead one.
  for (auto* list : {&pendingStarts_, &startBatch_, &frameUpdates_, &fixedUpdates_})
    for (Component* c : *list)
      if (c) c->engine_ = nullptr;
  g_current = previous_;
}

Engine& Engine::Current() {
  // Requires an engine to exist; code that may run without one asks TryCurrent.
  return *g_current;
}
Engine* Engine::TryCurrent() {
  return g_current;
}

double Time::Now() {
  return g_current ? g_current->GetClock().now : 0.0;
}
float Time::FrameLength() {
  return g_current ? g_current->GetClock().delta : 0.0f;
}
long long Time::FrameNumber() {
  return g_current ? g_current->GetClock().frame : 0;
}

// --- frame ------------------------------------------------------------------------------------

void Engine::RunFrame(float dt) {
  // While this is set, LoadScene only notes the name.
  inFrame_ = true;
  clock_.frame += 1;
  clock_.delta = dt;
  clock_.now += dt;

  // Comes before input so that touches are tested against rectangles that match the present
  // screen.
  ArrangeToScreen();
  DispatchInput();
  RunStarts();  // before the first fixed step and the first update alike

  accumulator_ += dt;
  int steps = 0;
  // Frame time is saved up and spent in steps of 0.02 s: a frame of 0.05 s runs two steps and
  // leaves 0.01 for the next. The small slack lets a sum that rounding left just under a step
  // still count.
  while (accumulator_ + 1e-9 >= Clock::kFixedStep && steps < kMaxFixedStepsPerFrame) {
    accumulator_ -= Clock::kFixedStep;
    ++steps;
    RunUpdates(fixedUpdates_, &Component::wantsFixedStep_,
               [](Component& c) { c.OnFixedStep(static_cast<float>(Clock::kFixedStep)); });
  }
  // At the cap the whole steps still owed are dropped and the fraction is kept: a frame of 0.51 s
  // runs ten steps, and of the remaining 0.31 only 0.01 is carried over.
  if (steps == kMaxFixedStepsPerFrame) accumulator_ = std::fmod(accumulator_, Clock::kFixedStep);

  RunUpdates(frameUpdates_, &Component::wantsFrame_, [dt](Component& c) { c.OnFrame(dt); });

  // Sequences and due calls run after OnFrame, so they see what the components changed in this
  // frame.
  scheduler_.RunPass();
  scheduler_.RunDueCalls();
  scheduler_.RunEndOfFrame();
  MainThread().Drain();

  ReleaseDestroyed();
  inFrame_ = false;
  // Loaded after the updates, because it destroys roots they were walking, and before Draw, so the
  // new scene shows in this same frame.
  if (!sceneToLoad_.empty()) PerformSceneLoad();

  Draw();
}

void Engine::ArrangeToScreen() const {
  for (const auto& root : roots_)
    if (root->SpannedInSubtree()) Arrange(*root, nullptr, screen_.design, screen_);
}

void Engine::Draw() {
  lastFrameDrawn_ = false;
  if (!renderer_) return;
  BuildDrawList(drawing_);
  // A list equal to the last one rendered is not rendered again unless a redraw was requested.
  if (!redrawRequested_ && drawing_ == lastDrawn_) return;
  renderer_->Render(drawing_);
  // Swapping keeps the rendered list for the next comparison and hands the older one's storage to
  // the next build.
  std::swap(lastDrawn_, drawing_);
  redrawRequested_ = false;
  lastFrameDrawn_ = true;
  ++framesDrawn_;
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (audio_) audio_->Suspend(paused);
  VisitComponents([&](Component& c) {
    c.OnPaused(paused);
    return true;
  });
}

void Engine::QueueStart(Component& component) {
  // Set here so that the component's destructor knows which engine to tell.
  component.engine_ = this;
  pendingStarts_.push_back(&component);
}

void Engine::RunStarts() {
  // Components enabled during these starts wait for the next frame's start pass.
  startBatch_.swap(pendingStarts_);
  for (std::size_t i = 0; i < startBatch_.size(); ++i) {
    Component* c = startBatch_[i];
    // Struck off by Forget when an earlier start in this batch freed it.
    if (!c) continue;
    c->RunStart();
    // Not started means it was disabled or destroyed while waiting. The listed_ test keeps a
    // component queued twice from being updated twice a frame.
    if (!c->started_ || c->listed_) continue;
    c->listed_ = true;
    frameUpdates_.push_back(c);
    fixedUpdates_.push_back(c);
  }
  startBatch_.clear();
}

template <class Update>
void Engine::RunUpdates(std::vector<Component*>& list, bool Component::*wants, Update&& update) {
  // Components started meanwhile wait for the next frame; one freed meanwhile leaves a null.
  const std::size_t count = list.size();
  // Tells Forget which list is being walked: a component there may have cleared its flag already
  // and still have its entry.
  updating_ = &list;
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // A disabled component or one under an inactive node is passed over but keeps its place; only
    // a cleared flag or a null removes an entry, after the walk.
    if (!c || !(c->*wants) || !c->enableSent_ || c->Destroyed() || !c->node_->ActiveWithParents())
      continue;
    update(*c);
  }
  updating_ = nullptr;
  std::erase_if(list, [wants](const Component* c) { return !c || !(c->*wants); });
}

// Writes nulls instead of erasing, so the indexes of a start or update walk in progress stay
// right.
void Engine::Forget(const Component& component) {
  auto strikeOff = [&component](std::vector<Component*>& list) {
    std::replace(list.begin(), list.end(), const_cast<Component*>(&component),
                 static_cast<Component*>(nullptr));
  };
  strikeOff(pendingStarts_);
  strikeOff(startBatch_);
  // A listed component leaves an update list at the end of the walk in which it showed that it
  // does not want that update: outside that walk its flag tells whether it is still there.
  if (!component.listed_) return;
  if (component.wantsFrame_ || updating_ == &frameUpdates_) strikeOff(frameUpdates_);
  if (component.wantsFixedStep_ || updating_ == &fixedUpdates_) strikeOff(fixedUpdates_);
}

// --- input ------------------------------------------------------------------------------------

Component* Engine::TouchTargetAt(Vec2 point) const {
  // Arranged again for each query, as an earlier touch in the same frame may have changed the
  // tree.
  ArrangeToScreen();
  // The last element drawn under the point is the one on top.
  Component* target = nullptr;
  auto visit = [&](const Node& node, const DrawContext& ctx) {
    for (const auto& c : node.Components()) {
      if (!c->enableSent_ || c->Destroyed() || !c->WantsTouches()) continue;
      // The touch area is in the node's own coordinates and the clip in design coordinates, hence
      // the converted point for one and the original for the other.
      const Vec2 local = ctx.toScreen.Inverse().Apply(point);
      const bool inside = c->TouchArea(ctx.size).Contains(local);
      if (inside && (!ctx.clip || ctx.clip->Contains(point))) target = c.get();
    }
  };
  for (const auto& root : roots_) Traverse(*root, Affine{}, screen_.design, 1.0f, {}, visit);
  return target;
}

void Engine::DispatchInput() {
  input_.BeginFrame();
  input_.held_ = std::any_of(roots_.begin(), roots_.end(), [](const auto& root) {
    return root->HoldsInput() && root->ActiveFlag() && !root->Destroyed();
  });
  for (TouchEvent& touch : input_.touches_) {
    if (touch.phase == TouchPhase::Began) {
      Component* target = TouchTargetAt(touch.position);
      // Drops a leftover entry with this id, so that later phases find the new target.
      std::erase_if(input_.tracked_, [&](auto& t) { return t.id == touch.id; });
      // Recorded even when nothing was hit, and before OnTouch runs.
      input_.tracked_.push_back({touch.id, touch.position, touch.position, Ref<Component>(target)});
      if (target) target->OnTouch(touch);
      continue;
    }
    auto it = std::find_if(input_.tracked_.begin(), input_.tracked_.end(),
                           [&](auto& t) { return t.id == touch.id; });
    if (it == input_.tracked_.end()) continue;
    // Copied before the entry is erased. Later phases go to the component the touch began on, even
    // if the finger has left its area.
    Ref<Component> target = it->target;
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)
      input_.tracked_.erase(it);
    if (Component* c = target.Get()) c->OnTouch(touch);
  }
}

// --- scenes -----------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
  // Within a frame the last name asked for wins.
  sceneToLoad_ = name;
  if (!inFrame_) PerformSceneLoad();
}

void Engine::PerformSceneLoad() {
  // Taken out first, so a LoadScene made by the builder is a request of its own and is not wiped
  // afterwards.
  const std::string name = std::exchange(sceneToLoad_, std::string());
  const auto it = scenes_.find(name);
  // An unknown name leaves the present scene standing.
  if (it == scenes_.end()) {
    Log::Error("Scene '" + name + "' is not registered");
    return;
  }
  for (auto& root : roots_)
    if (!root->KeptAcrossScenes()) root->Destroy();
  ReleaseDestroyed();
  sceneName_ = name;
  it->second(*this);
}

Node& Engine::CreateRoot(std::string name) {
  return AddRoot(std::make_unique<Node>(std::move(name)));
}

Node& Engine::AddRoot(std::unique_ptr<Node> node) {
  // The reference is taken now because the pointer is empty once moved into the list.
  Node& added = *node;
  node->parent_ = nullptr;
  node->RefreshActiveWithParents();
  // Roots kept on top stay behind every other root.
  auto firstOnTop = node->KeptOnTop() ? roots_.end()
                                      : std::find_if(roots_.begin(), roots_.end(),
                                                     [](const auto& r) { return r->KeptOnTop(); });
  roots_.insert(firstOnTop, std::move(node));
  // Comes after the insertion, so whatever going live sets off finds the node among the roots.
  added.GoLive(this);
  return added;
}

// Ownership passes to the caller; a node that is not a root gives null and changes nothing.
std::unique_ptr<Node> Engine::DetachRoot(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == node; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Engine::MoveOnTop(Node* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == root; });
  if (it == roots_.end()) return;
  // Moves one root to the end and keeps the order of the others: A, B, C with A moved becomes B,
  // C, A.
  std::rotate(it, it + 1, roots_.end());
}

std::vector<Node*> Engine::Roots() const {
  std::vector<Node*> out;
  for (const auto& r : roots_)
    if (!r->Destroyed()) out.push_back(r.get());
  return out;
}

void Engine::ReleaseDestroyed() {
  if (!releasePending_) return;
  releasePending_ = false;
  // The destroyed leave the update lists in one pass here rather than in a search each as they
  // are freed (they never update again).
  for (auto* list : {&frameUpdates_, &fixedUpdates_})
    std::erase_if(*list, [](Component* c) {
      if (!c || !c->Destroyed()) return !c;
      // With this cleared, Forget skips the update lists when the component is freed below.
      c->listed_ = false;
      return true;
    });
  std::erase_if(roots_, [](const auto& n) { return n->Destroyed(); });
  for (auto& root : roots_) root->ReleaseDestroyed();
}

std::size_t Engine::NodeCount() const {
  std::size_t count = 0;
  std::function<void(const Node&)> walk = [&](const Node& n) {
    // Counts inactive nodes too, and destroyed ones until they are released.
    ++count;
    for (const auto& c : n.Children()) walk(*c);
  };
  for (const auto& r : roots_) walk(*r);
  return count;
}

// --- drawing ----------------------------------------------------------------------------------

void Engine::BuildDrawList(DrawList& out) const {
  ArrangeToScreen();
  out.Clear();
  auto visit = [&](const Node& node, const DrawContext& ctx) {
    for (const auto& c : node.Components())
      if (c->Enabled() && !c->Destroyed()) c->Draw(out, ctx);
  };
  for (const auto& root : roots_) Traverse(*root, Affine{}, screen_.design, 1.0f, {}, visit);
}

DrawList Engine::BuildDrawList() const {
  DrawList list;
  BuildDrawList(list);
  return list;
}

std::optional<Image> Engine::CaptureScreen() const {
  if (renderer_) return renderer_->Capture();
  // Without a renderer the current tree is drawn in software at the window's size.
  return RenderInSoftware(BuildDrawList(), screen_.design, static_cast<int>(screen_.window.x),
                          static_cast<int>(screen_.window.y));
}

}  // namespace engine
