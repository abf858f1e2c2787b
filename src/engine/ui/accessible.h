// What a screen reader is told of the scene: the controls a player can reach now, each with the
// name it is read by, in reading order, and the sentences the game announces as it plays. The
// browser mirrors both as page elements over its canvas; tests read them directly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/render.h"

namespace engine {

class Button;
class Engine;

// The name a control is read by where what it draws has no words (a chip, an icon), or where
// its words alone would not say what it does. A describer is asked each time, for names that
// follow what the control shows.
class AccessibleName : public Component {
 public:
  AccessibleName() = default;
  explicit AccessibleName(std::string name) : name_(std::move(name)) {}
  explicit AccessibleName(std::function<std::string()> describe) : describe_(std::move(describe)) {}
  std::string Name() const { return describe_ ? describe_() : name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    describe_ = nullptr;
  }

 private:
  std::string name_;
  std::function<std::string()> describe_;
};

struct AccessibleControl {
  std::string name;
  Ref<Button> button;
  ClipRect box;  // design pixels, the drawn rectangle (the box around a turned one)
  bool enabled = true;
};

// The buttons a tap reaches now (drawn, not faded out, on top at their centre), enabled or
// dimmed, in the order a player reads them: rows from the top, each row from the left.
std::vector<AccessibleControl> AccessibleControls(const Engine& engine);

// A control's name: its AccessibleName, else the words it shows (all its texts, in order) with
// capitals kept for the first letter only, so that "DOUBLE" is read as a word ("Double"), else
// its node's name in words ("ButtonNoAds": "No ads").
std::string AccessibleNameOf(const Button& button);
std::string SpokenCase(const std::string& shownText);

// The game's announcements, newest last. The page reads what is new after each frame.
class Announcer {
 public:
  static void Say(std::string sentence);
  // Every sentence said so far has a number; the latest one's is Count().
  static std::uint64_t Count();
  static const std::string& Latest();
  // The sentences said after the one numbered `since` (at most the last few).
  static std::vector<std::string> Since(std::uint64_t since);
  static void Clear();
};

}  // namespace engine
