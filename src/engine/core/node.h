// A scene object: a named node in the scene tree with a layout box, an active flag, children and
// components. Nodes are created by templates (functions that build a subtree) and owned by their
// parent, or by the scene when they are roots.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/box.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Engine;

class Node {
 public:
  explicit Node(std::string name = "Node");
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // Nodes come from the block pool: a hand builds and frees its cards and chips.
  static void* operator new(std::size_t bytes) { return BlockPool::Take(bytes); }
  static void operator delete(void* node, std::size_t bytes) noexcept {
    BlockPool::Give(node, bytes);
  }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  Box& Layout() { return box_; }
  const Box& Layout() const { return box_; }
  // Whether the node follows the screen instead of its parent's rectangle (see Span).
  Span GetSpan() const { return span_; }
  void SetSpan(Span span);
  // Whether this node or one below it follows the screen.
  bool SpannedInSubtree() const { return spannedInSubtree_ > 0; }
  // Whether a node below this one follows the screen.
  bool SpannedBelow() const { return spannedInSubtree_ > (span_ != Span::None ? 1 : 0); }
  // Group opacity multiplied into everything drawn by this node and its children.
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }

  // The node's own switch, whatever its parents say.
  bool ActiveFlag() const { return active_; }
  // Active, and so are all its parents: only then is it drawn, touched and updated.
  bool ActiveWithParents() const { return activeWithParents_; }
  void SetActive(bool active);

  Node* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  // Adopts the node as the last child; wakes and enables it when this node is live and active.
  Node& AddChild(std::unique_ptr<Node> child);
  Node& CreateChild(std::string name);
  // Moves this node under another parent (nullptr: becomes a root of the loaded scene).
  void SetParent(Node* parent);
  // Finds a descendant by a '/'-separated path of names.
  Node* Find(std::string_view path) const;
  int IndexInParent() const;
  // Becomes its parent's last child, so it is drawn above its siblings.
  void BringToFront();

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    AdoptComponent(std::move(owned));
    return component;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->Destroyed())
        if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  // The first T on this node or, depth first, on a node below it.
  template <class T>
  T* FindInSubtree() const {
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->FindInSubtree<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Destroys the node with its children: references read empty at once, disable and destroy
  // notifications are sent now, the memory goes at the end of the frame.
  void Destroy();
  void DestroyComponent(Component& component);
  bool Destroyed() const { return life_.Destroyed(); }
  // Made the first time someone holds a reference to the node.
  std::shared_ptr<const LifeToken> Life() const { return life_.Token(); }

  // Root nodes only: survive the next scene loads.
  void KeepAcrossScenes();
  bool KeptAcrossScenes() const { return keep_; }
  // Root nodes only: kept across scenes and drawn (and touched) above every other root, also
  // above the roots of scenes loaded later. Platform stand-ins (store sheets, advertisements)
  // sit here.
  void KeepOnTop();
  bool KeptOnTop() const { return onTop_; }
  // Root nodes only: while active, it holds the input as a full-screen advertisement does. Taps
  // still reach what it draws, but nothing else hears keys or reads the frame's touches (see
  // Input::Held).
  void HoldInput() { holdsInput_ = true; }
  bool HoldsInput() const { return holdsInput_; }

  // Size of the parent's rectangle (the design screen for roots) and the local-to-screen transform.
  Vec2 ParentSize() const;
  Affine LocalToScreen() const;
  // True when the design-space point lies inside this node's rectangle.
  bool Contains(Vec2 screenPoint) const;

  // Node is part of the live tree of an engine (so lifecycle calls are due).
  bool Live() const { return engine_ != nullptr; }

 private:
  friend class Engine;
  void AdoptComponent(std::unique_ptr<Component> component);
  void GoLive(Engine* engine);  // wake + enable the subtree when active
  void PropagateActive(bool nowActive);
  // Works out again whether the node is active with its parents, and below it where that changed.
  void RefreshActiveWithParents();
  void NotifyDestroy();
  void ReleaseDestroyed();  // frees destroyed children and components
  // Adds to the count of screen-following nodes of this node's subtree and its parents'.
  void CountSpanned(int delta);
  // Marks this node and its parents as having something destroyed below to free.
  void MarkReleaseDue();
  // Calls visit on each child this node had when the walk began and still has, for walks
  // during which a child may move elsewhere.
  template <class Visit>
  void ForEachChildAsItWas(Visit&& visit);

  std::string name_;
  Box box_;
  Span span_ = Span::None;
  // Nodes of this subtree, this one included, that follow the screen: the engine's arrange walk
  // leaves out the subtrees that have none.
  int spannedInSubtree_ = 0;
  // Something in this subtree was destroyed and is freed at the end of the frame: the release
  // walk visits only subtrees marked so.
  bool releaseDue_ = false;
  float alpha_ = 1.0f;
  bool active_ = true;
  // Kept by SetActive and by adoptions: read for every listed component every frame.
  bool activeWithParents_ = true;
  bool keep_ = false;
  bool onTop_ = false;
  bool holdsInput_ = false;
  Node* parent_ = nullptr;
  Engine* engine_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Lifetime life_;
};

}  // namespace engine
