/*
 * Holds an editable text and its focus. While focused, each frame feeds typed characters,
 * Backspace and Enter or Escape into it; edits that change the text call onValueChanged, while
 * SetText calls nothing. One shared reference remembers the input focused last, so that focusing
 * another ends the first one's edit.
 */
#include "engine/ui/text_input.h"

#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/input.h"

namespace engine {

namespace {
// Counts UTF-8 code points, so the limit is in characters a person sees.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are not counted: a two-byte "é" counts once.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
// Removes bytes from the end up to and including the lead byte, so a multi-byte character goes
// whole.
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

// `text` with `utf8` typed after it: control characters never enter, and nothing past `limit`.
std::string Typed(std::string text, const std::string& utf8, std::size_t limit) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length: 0xE2 takes three bytes together.
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    if (c < 0x20 || c == 0x7F) {
      ++i;
      continue;
    }
    // Checked before each character, so one that does not fit is left out whole, with everything
    // after it.
    if (CodePoints(text) >= limit) break;
    text += utf8.substr(i, len);
    i += len;
  }
  return text;
}

Ref<TextInput>& EditingInput() {
  static Ref<TextInput> editing;
  return editing;
}
}  // namespace

TextInput* TextInput::Editing() {
  TextInput* input = EditingInput().Get();
  // The reference can outlast the focus, as EndEdit and OnDisabled clear only the flag.
  return input && input->focused_ ? input : nullptr;
}

void TextInput::Focus() {
  if (focused_) return;
  // One input edits at a time: the one that had the focus ends its edit first.
  if (TextInput* other = Editing(); other && other != this) other->EndEdit();
  focused_ = true;
  EditingInput() = this;
}

// Drops the focus without calling onEndEdit, unlike EndEdit.
void TextInput::OnDisabled() {
  focused_ = false;
  shownByPlatform_ = false;
}

void TextInput::SetText(std::string text) {
  text_ = std::move(text);
  while (CodePoints(text_) > maxLength_) PopCodePoint(text_);
}

void TextInput::EndEdit() {
  if (!focused_) return;
  // Cleared before the callback, so that a callback calling EndEdit again returns at once.
  focused_ = false;
  if (onEndEdit) onEndEdit(text_);
}

void TextInput::Type(const std::string& utf8) {
  std::string next = Typed(text_, utf8, maxLength_);
  if (next == text_) return;
  text_ = std::move(next);
  if (onValueChanged) onValueChanged(text_);
}

void TextInput::ReplaceText(const std::string& utf8) {
  std::string next = Typed(std::string(), utf8, maxLength_);
  if (next == text_) return;
  text_ = std::move(next);
  if (onValueChanged) onValueChanged(text_);
}

void TextInput::OnTouch(const TouchEvent& touch) {
  if (touch.phase == TouchPhase::Ended) Focus();
}

void TextInput::OnFrame(float /*dt*/) {
  if (!focused_) return;
  if (!Input::TextEntered().empty()) Type(Input::TextEntered());
  // Runs after the typed text, so Backspace in the same frame removes the character just typed.
  if (Input::KeyDown(Key::Backspace) && !text_.empty()) {
    PopCodePoint(text_);
    if (onValueChanged) onValueChanged(text_);
  }
  if (Input::KeyDown(Key::Enter) || Input::EscapePressed()) EndEdit();
}

void TextInput::Draw(DrawList& out, const DrawContext& ctx) const {
  if (shownByPlatform_ && focused_) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.transform = ctx.toScreen;
  item.size = ctx.size;
  const bool empty = text_.empty();
  item.color = empty ? Color{0.5f, 0.5f, 0.5f, ctx.alpha}
                     : Color{color_.r, color_.g, color_.b, color_.a * ctx.alpha};
  // The caret shows in the first half of each second: at 12.3 it is drawn, at 12.7 it is not.
  const bool caret = focused_ && std::fmod(Time::Now(), 1.0) < 0.5;
  const std::string text = (empty && !focused_ ? placeholder_ : text_) + (caret ? "|" : "");
  item.fontSize = fontSize_;
  item.align = TextAlign::Left;
  item.clip = ctx.clip;
  if (!text.empty()) out.Add(item, text);
}

}  // namespace engine
