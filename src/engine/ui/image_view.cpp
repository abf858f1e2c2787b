/*
 * Turns an image element into one draw item, multiplying its own alpha by the one handed down, and
 * adds nothing when the alpha or the fill leaves nothing to see.
 */
#include "engine/ui/image_view.h"

namespace engine {

void ImageView::Draw(DrawList& out, const DrawContext& ctx) const {
  const float alpha = color_.a * ctx.alpha;
  if (alpha <= 0.0f || fill_ <= 0.0f) return;
  DrawItem item;
  item.kind = pictureId_ == kNoPicture ? DrawItem::Kind::Solid : DrawItem::Kind::Picture;
  item.transform = ctx.toScreen;
  item.size = ctx.size;
  item.color = {color_.r, color_.g, color_.b, alpha};
  item.picture = pictureId_;
  item.fill = fill_;
  item.fillMethod = fillMethod_;
  item.cornerRadius = cornerRadius_;
  item.clip = ctx.clip;
  out.Add(item);
}

}  // namespace engine
