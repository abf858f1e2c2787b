// The engine: owns the scene tree, the clock, the sequences, input and the backends, and runs
// one frame at a time in a fixed order. Exactly one engine is current at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/core/render.h"
#include "engine/core/scheduler.h"
#include "engine/core/screen.h"

namespace engine {

using SceneBuilder = std::function<void(class Engine&)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();
  // Unique among the engines of the process, also after one is destroyed and another made.
  std::uint64_t Id() const { return id_; }

  const Clock& GetClock() const { return clock_; }
  Scheduler& Sequences() { return scheduler_; }
  Input& GetInput() { return input_; }
  ScreenMapping& GetScreen() { return screen_; }
  const ScreenMapping& GetScreen() const { return screen_; }

  void SetRenderer(Renderer* renderer) {
    renderer_ = renderer;
    redrawRequested_ = true;
  }
  Renderer* GetRenderer() const { return renderer_; }
  void SetAudio(AudioDevice* audio) { audio_ = audio; }
  AudioDevice* GetAudio() const { return audio_; }

  // One frame of dt seconds: input, starts, fixed steps, updates, sequences and delayed calls,
  // end-of-frame waits, the main-thread queue, clean-up and scene loads, render.
  void RunFrame(float dt);
  // Frames are drawn only when what they show differs from the frame drawn last (or a redraw was
  // asked for): a table at rest costs no drawing at all.
  void RequestRedraw() { redrawRequested_ = true; }
  // Frames handed to the renderer since the engine was made, and whether the last one was.
  long long FramesDrawn() const { return framesDrawn_; }
  bool LastFrameDrawn() const { return lastFrameDrawn_; }

  // Application sent to the background (true) or brought back (false).
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  // --- scenes ---
  void RegisterScene(const std::string& name, SceneBuilder builder);
  // Loads at the end of the current frame (at once when no frame is running).
  void LoadScene(const std::string& name);
  const std::string& SceneName() const { return sceneName_; }
  // Creates a root node of the loaded scene (live at once).
  Node& CreateRoot(std::string name);
  Node& AddRoot(std::unique_ptr<Node> node);
  std::unique_ptr<Node> DetachRoot(Node* node);
  // Moves a root behind every other root (see Node::KeepOnTop).
  void MoveOnTop(Node* root);
  std::vector<Node*> Roots() const;

  // First live component of type T, searching active nodes in tree order.
  template <class T>
  T* FindFirst() const {
    T* found = nullptr;
    VisitComponents([&](Component& c) {
      if (!found) found = ComponentAs<T>(&c);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> all;
    VisitComponents([&](Component& c) {
      if (auto* t = ComponentAs<T>(&c)) all.push_back(t);
      return true;
    });
    return all;
  }

  // The element a touch beginning at this design point would go to (the topmost that takes
  // touches), or nullptr.
  Component* TouchTargetAt(Vec2 point) const;

  // Builds the frame's draw list from the active tree: into `out`, whose storage is reused, or
  // into a new list.
  void BuildDrawList(DrawList& out) const;
  DrawList BuildDrawList() const;
  std::optional<Image> CaptureScreen() const;

  // Internal bookkeeping used by nodes and components.
  void QueueStart(Component& component);
  void NoteDestroyed() { releasePending_ = true; }
  // A component being freed leaves the start queue and the update lists.
  void Forget(const Component& component);
  std::size_t NodeCount() const;

 private:
  // Visits the enabled components of the active tree in tree order until visit answers false.
  // Index loops: components may add nodes and components while being visited.
  template <class Visit>
  void VisitComponents(Visit&& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
      if (!Walk(*roots_[i], visit)) return;
  }
  template <class Visit>
  static bool Walk(Node& node, Visit& visit) {
    if (!node.active_ || node.Destroyed()) return true;
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
      Component& c = *node.components_[i];
      if (c.enableSent_ && !c.Destroyed() && !visit(c)) return false;
      if (node.Destroyed()) return true;
    }
    for (std::size_t i = 0; i < node.children_.size(); ++i)
      if (!Walk(*node.children_[i], visit)) return false;
    return true;
  }
  // Calls update on the started components of the list that still want it, in the order they
  // started, and drops those that answered (through the default) that they do not.
  template <class Update>
  void RunUpdates(std::vector<Component*>& list, bool Component::*wants, Update&& update);
  void DispatchInput();
  void RunStarts();
  void PerformSceneLoad();
  void ReleaseDestroyed();
  void Draw();
  // Sets the rectangles of the nodes that follow the screen (Node::SetSpan): at the frame's
  // start, and again whenever what is on the screen is asked for (drawing, hit tests), so a
  // frame with nothing to draw arranges once. The rectangles follow from the screen and the
  // tree, so the const askers may set them.
  void ArrangeToScreen() const;

  std::uint64_t id_;
  Clock clock_;
  Scheduler scheduler_{clock_};
  Input input_;
  ScreenMapping screen_;
  Renderer* renderer_ = nullptr;
  AudioDevice* audio_ = nullptr;
  double accumulator_ = 0.0;
  bool paused_ = false;
  bool inFrame_ = false;
  bool releasePending_ = false;
  bool redrawRequested_ = true;
  bool lastFrameDrawn_ = false;
  long long framesDrawn_ = 0;
  DrawList lastDrawn_;
  DrawList drawing_;  // the frame's list being built; traded with the last drawn one

  std::vector<std::unique_ptr<Node>> roots_;  // the loaded scene's and the kept ones
  // Components waiting for their start (a freed one leaves a null); the batch being started is
  // kept for its storage.
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> startBatch_;
  // The started components that override OnFrame and OnFixedStep (until they are known not to).
  std::vector<Component*> frameUpdates_;
  std::vector<Component*> fixedUpdates_;
  const std::vector<Component*>* updating_ = nullptr;  // the update list being walked
  std::map<std::string, SceneBuilder> scenes_;
  std::string sceneName_;
  std::string sceneToLoad_;
  Engine* previous_ = nullptr;
};

}  // namespace engine
