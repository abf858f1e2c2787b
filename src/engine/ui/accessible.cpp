#include "engine/ui/accessible.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text_view.h"

namespace engine {

namespace {

// A node's group opacity as drawn: its own times its parents'.
float DrawnAlpha(const Node& node) {
  float alpha = 1.0f;
  for (const Node* n = &node; n; n = n->Parent()) alpha *= n->Alpha();
  return alpha;
}

void CollectTexts(const Node& node, std::string& out) {
  if (!node.ActiveFlag()) return;
  if (auto* text = node.GetComponent<TextView>(); text && !text->Text().empty()) {
    if (!out.empty()) out += ' ';
    // Lines are read as one phrase ("SOUND" over "ON": "Sound on").
    for (const char c : text->Text()) out += c == '\n' ? ' ' : c;
  }
  for (const auto& child : node.Children()) CollectTexts(*child, out);
}

ClipRect DrawnBox(const Node& node) {
  const Affine toScreen = node.LocalToScreen();
  const Vec2 size = node.Layout().size;
  ClipRect box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec2 corner : {Vec2{0, 0}, Vec2{size.x, 0}, size, Vec2{0, size.y}}) {
    const Vec2 p = toScreen.Apply(corner);
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
           std::max(box.y1, p.y)};
  }
  return box;
}

// The last sentences said, with the number of the newest.
struct Said {
  std::deque<std::string> recent;
  std::uint64_t count = 0;
};
Said& Sentences() {
  static Said said;
  return said;
}
constexpr std::size_t kKeptSentences = 16;

// "ButtonNoAds" is read "No ads": a control that shows no words is at least read by its role.
std::string NameFromNode(const std::string& nodeName) {
  std::string_view rest = nodeName;
  if (rest.starts_with("Button") && rest.size() > 6) rest.remove_prefix(6);
  std::string name;
  for (const char c : rest) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isupper(u) && !name.empty()) {
      name += ' ';
      name += static_cast<char>(std::tolower(u));
    } else {
      name += c;
    }
  }
  return name;
}

}  // namespace

std::string SpokenCase(const std::string& shownText) {
  std::string spoken = shownText;
  bool firstLetter = true;
  for (std::size_t begin = 0; begin < spoken.size();) {
    std::size_t end = spoken.find(' ', begin);
    if (end == std::string::npos) end = spoken.size();
    int letters = 0;
    bool lower = false;
    for (std::size_t i = begin; i < end; ++i) {
      const auto c = static_cast<unsigned char>(spoken[i]);
      letters += std::isalpha(c) ? 1 : 0;
      lower = lower || std::islower(c) != 0;
    }
    // A word in capitals is read as a word, the phrase's first letter staying a capital.
    const bool capitals = letters >= 2 && !lower;
    for (std::size_t i = begin; i < end; ++i) {
      const auto c = static_cast<unsigned char>(spoken[i]);
      if (!std::isalpha(c)) continue;
      if (capitals && !firstLetter) spoken[i] = static_cast<char>(std::tolower(c));
      firstLetter = false;
    }
    begin = end + 1;
  }
  return spoken;
}

std::string AccessibleNameOf(const Button& button) {
  const Node& node = button.GetNode();
  if (auto* name = node.GetComponent<AccessibleName>()) return name->Name();
  std::string shown;
  CollectTexts(node, shown);
  return shown.empty() ? NameFromNode(node.Name()) : SpokenCase(shown);
}

std::vector<AccessibleControl> AccessibleControls(const Engine& engine) {
  std::vector<AccessibleControl> controls;
  for (Button* button : engine.FindAll<Button>()) {
    const Node& node = button->GetNode();
    const ClipRect box = DrawnBox(node);
    if (box.x1 - box.x0 < 1 || box.y1 - box.y0 < 1) continue;  // scaled away
    if (DrawnAlpha(node) < 0.05f) continue;                    // faded out
    const Vec2 middle = node.LocalToScreen().Apply(node.Layout().size * 0.5f);
    if (engine.TouchTargetAt(middle) != button) continue;  // under a panel, or off the stage
    std::string name = AccessibleNameOf(*button);
    if (name.empty()) continue;
    controls.push_back({std::move(name), Ref<Button>(button), box, button->Interactable()});
  }
  // Reading order: a control belongs to the row of the one above it when their middles are
  // closer than half the smaller height; rows from the top, each from the left.
  std::stable_sort(controls.begin(), controls.end(), [](const auto& a, const auto& b) {
    return a.box.y0 + a.box.y1 < b.box.y0 + b.box.y1;
  });
  std::vector<AccessibleControl> ordered;
  for (std::size_t begin = 0; begin < controls.size();) {
    std::size_t end = begin + 1;
    while (end < controls.size()) {
      const ClipRect& above = controls[end - 1].box;
      const ClipRect& next = controls[end].box;
      const float apart = ((next.y0 + next.y1) - (above.y0 + above.y1)) * 0.5f;
      const float height = std::min(above.y1 - above.y0, next.y1 - next.y0);
      if (apart > height * 0.5f) break;
      ++end;
    }
    std::stable_sort(controls.begin() + static_cast<std::ptrdiff_t>(begin),
                     controls.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const auto& a, const auto& b) { return a.box.x0 < b.box.x0; });
    for (std::size_t i = begin; i < end; ++i) ordered.push_back(std::move(controls[i]));
    begin = end;
  }
  return ordered;
}

void Announcer::Say(std::string sentence) {
  Said& said = Sentences();
  said.recent.push_back(std::move(sentence));
  if (said.recent.size() > kKeptSentences) said.recent.pop_front();
  ++said.count;
}

std::uint64_t Announcer::Count() {
  return Sentences().count;
}

const std::string& Announcer::Latest() {
  static const std::string kNothing;
  const Said& said = Sentences();
  return said.recent.empty() ? kNothing : said.recent.back();
}

std::vector<std::string> Announcer::Since(std::uint64_t since) {
  const Said& said = Sentences();
  const std::uint64_t kept = said.recent.size();
  const std::uint64_t fresh = said.count > since ? std::min(said.count - since, kept) : 0;
  return {said.recent.end() - static_cast<std::ptrdiff_t>(fresh), said.recent.end()};
}

void Announcer::Clear() {
  Sentences() = {};
}

}  // namespace engine
