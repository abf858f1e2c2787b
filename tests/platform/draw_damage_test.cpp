// The browser renderer draws again only the part of the canvas where the frame differs from the
// last one, and the whole canvas whenever a part would not do.
#include "platform/web/draw_damage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::web::DrawDamage;
using engine::web::DrawnFrame;
using engine::web::PixelBox;

const PixelBox kCanvas{0, 0, 1000, 2000};

// A frame of commands given by their boxes, one word each (the box's left edge, so that a
// moved command also differs in its words), all with the same text.
DrawnFrame Frame(const std::vector<PixelBox>& boxes) {
  DrawnFrame frame;
  frame.wordsPerCommand = 1;
  for (const PixelBox& box : boxes) {
    frame.words.push_back(static_cast<std::uint32_t>(box.x0));
    frame.textHashes.push_back(0);
    frame.boxes.push_back(box);
  }
  return frame;
}

bool Whole(const PixelBox& box) {
  return box.x0 == kCanvas.x0 && box.y0 == kCanvas.y0 && box.x1 == kCanvas.x1 &&
         box.y1 == kCanvas.y1;
}

TEST(DrawDamage, OnlyWhereACommandWasAndIsIsDrawnAgain) {
  DrawDamage damage;
  const PixelBox felt{0, 0, 1000, 2000}, card{100, 100, 200, 250}, moved{140, 120, 240, 270};
  DrawnFrame first = Frame({felt, card});
  EXPECT_TRUE(Whole(damage.Compare(first, kCanvas)));  // the first frame is drawn whole

  DrawnFrame next = Frame({felt, moved});
  const PixelBox part = damage.Compare(next, kCanvas);
  // Both places of the card, with a margin for its antialiased edges.
  EXPECT_EQ(part.x0, 98);
  EXPECT_EQ(part.y0, 98);
  EXPECT_EQ(part.x1, 242);
  EXPECT_EQ(part.y1, 272);

  DrawnFrame text = Frame({felt, moved});  // a changed text is a change too
  text.textHashes[1] = 7;
  const PixelBox label = damage.Compare(text, kCanvas);
  EXPECT_EQ(label.x0, 138);
  EXPECT_EQ(label.x1, 242);
}

TEST(DrawDamage, TheWholeCanvasWhenAPartWouldNotDo) {
  const PixelBox a{0, 0, 100, 100}, b{500, 500, 600, 600};
  struct Case {
    const char* what;
    DrawnFrame next;
    bool invalidate;
  };
  Case cases[] = {
      {"nothing changed: a redraw was asked for", Frame({a, b}), false},
      {"a command came or went", Frame({a, b, b}), false},
      {"most of the canvas changed", Frame({PixelBox{0, 0, 1000, 1900}, b}), false},
      {"the canvas was resized", Frame({a, PixelBox{510, 500, 610, 600}}), true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawDamage damage;
    DrawnFrame first = Frame({a, b});
    damage.Compare(first, kCanvas);
    if (c.invalidate) damage.Invalidate();
    EXPECT_TRUE(Whole(damage.Compare(c.next, kCanvas)));
  }
}

}  // namespace
