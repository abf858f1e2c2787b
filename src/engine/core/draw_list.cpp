/*
 * Appends items and their characters to two growing stores, each text being the range its
 * characters take at the end.
 */
#include "engine/core/draw_list.h"

namespace engine {

TextRange DrawList::Store(std::string_view text) {
  const TextRange range{static_cast<std::uint32_t>(chars_.size()),
                        static_cast<std::uint32_t>(text.size())};
  chars_.append(text);
  return range;
}

void DrawList::Add(const DrawItem& item, std::string_view text) {
  items_.emplace_back(item).text = Store(text);
}

void DrawList::SetText(std::size_t index, std::string_view text) {
  TextRange& range = items_[index].text;
  // A text made from this list's own characters is copied out before they move.
  const bool own =
      !text.empty() && text.data() >= chars_.data() && text.data() < chars_.data() + chars_.size();
  const std::string copy = own ? std::string(text) : std::string();
  if (own) text = copy;
  // Only the last range can be cut off and rewritten: with "abcd" and range {2, 2}, setting "xyz"
  // gives "abxyz" and {2, 3}. Otherwise the old characters stay unused until Clear.
  if (range.offset + range.size == chars_.size()) chars_.resize(range.offset);
  range = Store(text);
}

}  // namespace engine
