/*
 * Turns a draw list into a flat array of 32-bit words, one fixed-size command per visible item,
 * and hands it to the page in a single call. Pictures are copied to the page the first time they
 * are drawn and afterwards named by number, under a byte budget enforced once the frame is out.
 * Alongside the commands, Render fills a comparable description of the frame; comparing it with
 * the previous one yields a damaged rectangle, and only commands whose boxes reach into it are
 * sent. Capture reads the finished canvas back.
 */
#include "platform/web/web_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/pictures.h"

extern "C" {
void orvanta_canvas_picture(int id, const std::uint8_t* rgba, int width, int height);
void orvanta_canvas_forget_picture(int id);
// The first box is the design area on the canvas, the second the damaged part. The command buffer
// is refilled by the next frame, so the page has to be done with it when the call returns.
void orvanta_canvas_draw(const std::uint32_t* commands, int count, int words, int barR, int barG,
                         int barB, int x0, int y0, int x1, int y1, int dx0, int dy0, int dx1,
                         int dy1);
int orvanta_canvas_read(std::uint8_t* rgba, int width, int height);
}

namespace engine::web {

namespace {

// Words per command; the layout is described in web_canvas.js.
constexpr int kWords = 29;
constexpr int kBar[3] = {16, 16, 20};  // the colour beside the design space, as on the desktop

// Line height of the page's fonts, in units of the font size (close to the desktop font's).
constexpr float kLineHeight = 1.17f;

// Keeps the float's bit pattern instead of rounding it, so 1.0f becomes 0x3F800000. The reader
// must know which words are floats and which are integers, as nothing in the command marks them.
std::uint32_t Word(float v) {
  std::uint32_t word;
  std::memcpy(&word, &v, sizeof word);
  return word;
}
std::uint32_t Word(int v) {
  return static_cast<std::uint32_t>(v);
}

}  // namespace

// Returns the page's number for a picture, uploading it if it is new or its version changed. A
// replacement gets a fresh number, so the command's picture word changes too and the frame
// comparison can notice new content under an old name. 0 means there is nothing to draw.
int WebRenderer::PageId(PictureId picture) {
  const std::string& path = PictureName(picture);
  const unsigned version = Pictures::Version(path);
  auto found = pictures_.find(picture);
  if (found != pictures_.end() && found->second.version == version) {
    found->second.lastUsed = frame_;
    return found->second.id;
  }
  if (found != pictures_.end()) {
    if (found->second.id) orvanta_canvas_forget_picture(found->second.id);
    pictureBytes_ -= found->second.bytes;
    pictures_.erase(found);
  }
  // A picture that cannot be shown is remembered as such until it changes.
  PagePicture made;
  made.version = version;
  made.lastUsed = frame_;
  const auto image = Pictures::Get(path);
  std::vector<std::uint8_t> expanded;
  if (const std::uint8_t* rgba = image ? RgbaPixels(*image, expanded) : nullptr) {
    made.id = nextPictureId_++;
    made.bytes = static_cast<std::size_t>(image->width) * image->height * 4;
    // The image and the expanded buffer are locals here, so the page must take its copy of the
    // pixels during this call.
    orvanta_canvas_picture(made.id, rgba, image->width, image->height);
    // The page's copy is the one drawn; the painted pixels need not stay twice.
    Pictures::ReleasePainted(path);
  }
  pictureBytes_ += made.bytes;
  const int id = made.id;
  pictures_.emplace(picture, made);
  return id;
}

// Evicts by age until the budget holds. A 2048 x 2048 picture counts 16 MiB, so eight fit exactly
// and a ninth starts eviction. Pictures drawn in the current frame stay even when they alone
// exceed the limit.
void WebRenderer::TrimPictures() {
  while (pictureBytes_ > kMaxPictureBytes) {
    auto oldest = std::min_element(pictures_.begin(), pictures_.end(), [](auto& a, auto& b) {
      return a.second.lastUsed < b.second.lastUsed;
    });
    if (oldest == pictures_.end() || oldest->second.lastUsed == frame_) return;
    if (oldest->second.id) orvanta_canvas_forget_picture(oldest->second.id);
    pictureBytes_ -= oldest->second.bytes;
    pictures_.erase(oldest);
  }
}

void WebRenderer::Render(const DrawList& items) {
  // Must come before any PageId call: the stamp it leaves is what protects this frame's pictures
  // in TrimPictures.
  ++frame_;
  const float scale = screen_.Scale();
  const Vec2 offset = screen_.Offset();
  const Affine designToWindow = Affine::Translate(offset) * Affine::Scale({scale, scale});
  // The design area in whole canvas pixels, cut to the window. With scale 1, an offset of 300 and
  // a design 400 wide in a window of 1000, it runs from 300 to 700.
  const int x0 = static_cast<int>(std::lround(std::max(0.0f, offset.x)));
  const int y0 = static_cast<int>(std::lround(std::max(0.0f, offset.y)));
  const int x1 = static_cast<int>(
      std::lround(std::min(screen_.window.x, offset.x + screen_.design.x * scale)));
  const int y1 = static_cast<int>(
      std::lround(std::min(screen_.window.y, offset.y + screen_.design.y * scale)));

  commands_.clear();
  commands_.reserve(items.size() * kWords);
  int count = 0;
  DrawnFrame& frame = spareFrame_;
  frame.Clear();
  frame.wordsPerCommand = kWords;
  const PixelBox design{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                        static_cast<float>(y1)};
  for (const DrawItem& item : items) {
    // Written as negated comparisons so that NaN is skipped as well as zero and negative values.
    if (!(item.color.a > 0.0f) || !(item.size.x > 0.0f) || !(item.size.y > 0.0f)) continue;
    int picture = 0;
    if (item.kind == DrawItem::Kind::Picture && (picture = PageId(item.picture)) == 0) continue;
    const std::string_view text = items.Text(item);
    if (item.kind == DrawItem::Kind::Text && (text.empty() || !(item.fontSize > 0.0f))) continue;
    const Affine t = designToWindow * item.transform;
    Vec2 clipA{}, clipB{};
    if (item.clip) {
      // Clips are in design coordinates, so the item's own transform is left out.
      clipA = designToWindow.Apply({item.clip->x0, item.clip->y0});
      clipB = designToWindow.Apply({item.clip->x1, item.clip->y1});
    }
    const int kind = item.kind == DrawItem::Kind::Solid     ? 0
                     : item.kind == DrawItem::Kind::Picture ? 1
                                                            : 2;
    const int method = item.fillMethod == FillMethod::Horizontal ? 0
                       : item.fillMethod == FillMethod::Vertical ? 1
                                                                 : 2;
    const int align = item.align == TextAlign::Left ? 0 : item.align == TextAlign::Right ? 2 : 1;
    // The order is a contract with the page's reader. Adding or moving a word means changing
    // kWords, the reader and the index 22 used below for the text's address.
    const std::uint32_t command[kWords] = {
        Word(kind),
        Word(t.a),
        Word(t.b),
        Word(t.c),
        Word(t.d),
        Word(t.tx),
        Word(t.ty),
        Word(item.size.x),
        Word(item.size.y),
        Word(item.color.r),
        Word(item.color.g),
        Word(item.color.b),
        Word(std::min(item.color.a, 1.0f)),
        Word(std::min(item.fill, 1.0f)),
        Word(method),
        Word(item.cornerRadius),
        Word(item.clip ? 1 : 0),
        Word(clipA.x),
        Word(clipA.y),
        Word(clipB.x),
        Word(clipB.y),
        Word(picture),
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.data())),
        Word(static_cast<int>(text.size())),
        Word(item.fontSize),
        Word(item.bold ? 1 : 0),
        Word(align),
        Word(item.fontSize * kLineHeight),
        Word(item.fit == TextFit::Shrink     ? 1
             : item.fit == TextFit::Ellipsis ? 2
                                             : 0)};
    commands_.insert(commands_.end(), command, command + kWords);
    ++count;

    // For the comparison with the last frame: the words without the text's address (a new one
    // every frame), the text by its hash, and the pixels the command may touch. Texts may run
    // past their boxes unless they are fitted to them.
    frame.words.insert(frame.words.end(), command, command + kWords);
    frame.words[frame.words.size() - kWords + 22] = 0;
    frame.textHashes.push_back(std::hash<std::string_view>{}(text));
    // Starts inside out so the first corner sets every side; taking all four corners also covers
    // rotated items.
    PixelBox box{1e9f, 1e9f, -1e9f, -1e9f};
    const bool loose = item.kind == DrawItem::Kind::Text && item.fit == TextFit::Overflow;
    // An overflowing text of 100 x 20 with font size 16 is taken to cover -100 to 200 across and
    // -16 to 36 down.
    const Vec2 spread = loose ? Vec2{item.size.x, item.fontSize} : Vec2{0, 0};
    for (const Vec2 corner : {Vec2{-spread.x, -spread.y}, Vec2{item.size.x + spread.x, -spread.y},
                              item.size + spread, Vec2{-spread.x, item.size.y + spread.y}}) {
      const Vec2 p = t.Apply(corner);
      box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
      box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
    }
    if (item.clip) box = box.Intersect({clipA.x, clipA.y, clipB.x, clipB.y});
    frame.boxes.push_back(box.Intersect(design));
  }

  const PixelBox canvas{0, 0, screen_.window.x, screen_.window.y};
  const PixelBox damage = damage_.Compare(frame, canvas);
  // Compare has swapped the frames, so this one's boxes are now in Last(), no longer in the local
  // reference. Box i still belongs to command i because both are appended once per drawn item.
  const auto& boxes = damage_.Last().boxes;
  const std::uint32_t* drawn = commands_.data();
  int drawnCount = count;
  if (!(damage.x0 <= 0 && damage.y0 <= 0 && damage.x1 >= canvas.x1 && damage.y1 >= canvas.y1)) {
    // Only what reaches into the damaged part, in drawing order.
    partial_.clear();
    for (int i = 0; i < count; ++i)
      if (boxes[static_cast<std::size_t>(i)].Intersects(damage))
        partial_.insert(partial_.end(), commands_.begin() + i * kWords,
                        commands_.begin() + (i + 1) * kWords);
    drawn = partial_.data();
    drawnCount = static_cast<int>(partial_.size() / kWords);
  }
  orvanta_canvas_draw(drawn, drawnCount, kWords, kBar[0], kBar[1], kBar[2], x0, y0, x1, y1,
                      static_cast<int>(damage.x0), static_cast<int>(damage.y0),
                      static_cast<int>(damage.x1), static_cast<int>(damage.y1));
  // Only after drawing, since the commands just sent name pictures by number.
  TrimPictures();
  rendered_ = true;
}

std::optional<Image> WebRenderer::Capture() {
  if (!rendered_) return std::nullopt;
  const int width = static_cast<int>(screen_.window.x);
  const int height = static_cast<int>(screen_.window.y);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  if (!orvanta_canvas_read(rgba.data(), width, height)) return std::nullopt;
  Image image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  // Drops alpha: pixel 2 moves from bytes 8-10 to bytes 6-8.
  for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i)
    std::copy_n(&rgba[i * 4], 3, &image.pixels[i * 3]);
  return image;
}

}  // namespace engine::web
