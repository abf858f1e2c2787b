/*
 * Turns a text element into one text draw item with its font size, weight, alignment and fit,
 * adding nothing for an empty string or a combined alpha of zero or less.
 */
#include "engine/ui/text_view.h"

namespace engine {

void TextView::Draw(DrawList& out, const DrawContext& ctx) const {
  const float alpha = color_.a * ctx.alpha;
  if (text_.empty() || alpha <= 0.0f) return;
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.transform = ctx.toScreen;
  item.size = ctx.size;
  item.color = {color_.r, color_.g, color_.b, alpha};
  item.fontSize = fontSize_;
  item.bold = bold_;
  item.align = align_;
  item.fit = fit_;
  item.clip = ctx.clip;
  out.Add(item, text_);
}

}  // namespace engine
