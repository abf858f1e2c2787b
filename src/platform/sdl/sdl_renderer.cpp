/*
 * Draws a DrawList through an SDL renderer and can hand back the finished frame as an image.
 * Render aims at a window-sized frame texture where the renderer supports that, otherwise at the
 * window itself, paints the pictures that lack a texture on several threads, then draws the items
 * in list order. Shapes and text lines end up as triangles in window pixels, limited by a clip
 * within the design area. Picture textures are cached with the version they were made from, so a
 * changed picture is uploaded again. Capture depends on an earlier Render that reached its end.
 */
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>
#include <thread>

#include "engine/core/log.h"
#include "engine/io/pictures.h"
#include "platform/sdl/fill_shape.h"

namespace engine::sdl {

namespace {

std::uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  // Capping at 1 first keeps the sum at 255.5 or less, which still fits a byte once truncated; 0.5
  // gives 127.5 + 0.5 = 128.
  return static_cast<std::uint8_t>(std::min(v, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Window pixels from x0, y0 up to but not including x1, y1. Intersecting two rectangles that lie
// apart gives crossed edges rather than an error, so Empty is what tells whether anything is left.
struct PixelRect {
  int x0, y0, x1, y1;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  PixelRect Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  SDL_Rect Sdl() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

// Edges are rounded on both sides, so clip rectangles that touch in design space touch in pixels.
int RoundToPixel(float v) {
  // The clamp keeps the rounded value, and later the difference of two edges, well inside int.
  return static_cast<int>(std::lround(std::clamp(v, -1e7f, 1e7f)));
}

// The window pixels an item may draw on: the design area, cut by the item's clip. Nothing is
// drawn on the bars, so content sliding in from off the design space stays hidden.
PixelRect ClipOf(const DrawItem& item, const PixelRect& designArea, const Affine& designToWindow) {
  if (!item.clip) return designArea;
  // The mapping to the window is a uniform scale and a shift without rotation, so two opposite
  // corners describe the whole clip.
  const Vec2 a = designToWindow.Apply({item.clip->x0, item.clip->y0});
  const Vec2 b = designToWindow.Apply({item.clip->x1, item.clip->y1});
  return designArea.Intersect(
      {RoundToPixel(a.x), RoundToPixel(a.y), RoundToPixel(b.x), RoundToPixel(b.y)});
}

// Window pixels per local unit, the geometric mean when the two axes are scaled differently.
float PixelsPerUnit(const Affine& t) {
  // The determinant is the factor by which areas grow: scales of 2 and 8 give sqrt(16) = 4.
  // Rotation leaves it unchanged, and the absolute value covers mirrored items.
  return std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

SDL_Vertex Vertex(Vec2 position, SDL_Color color, Vec2 uv) {
  return {{position.x, position.y}, color, {uv.x, uv.y}};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const ScreenMapping& screen)
    : renderer_(renderer), screen_(screen), texts_(renderer) {
  useFrameTexture_ = SDL_RenderTargetSupported(renderer) == SDL_TRUE;
}

// Makes the frame texture the render target, recreating it when the window's size changed. If
// creating or selecting it fails, the texture is given up for the rest of this renderer's life and
// the target stays the window, which Render selected beforehand.
void SdlRenderer::PrepareFrame(int width, int height) {
  if (useFrameTexture_ && (!frame_ || frameWidth_ != width || frameHeight_ != height)) {
    frame_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   width, height));
    frameWidth_ = width;
    frameHeight_ = height;
    // Without blending, the final copy replaces the window's pixels whatever alpha the frame
    // holds.
    if (frame_) SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
  }
  if (useFrameTexture_ && (!frame_ || SDL_SetRenderTarget(renderer_, frame_.get()) != 0)) {
    Log::Warning(std::string("Frames are drawn straight to the window and read back each time: ") +
                 SDL_GetError());
    useFrameTexture_ = false;
    frame_.reset();
  }
}

void SdlRenderer::Render(const DrawList& items) {
  // SDL reports the output size of the current target, so the window has to be selected before its
  // size is asked for.
  SDL_SetRenderTarget(renderer_, nullptr);
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0)
    return;
  PrepareFrame(width, height);

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, 255);
  // The whole target gets the bar colour, then the design area is filled with black; what stays
  // uncovered is the bars.
  SDL_RenderClear(renderer_);

  const float scale = screen_.Scale();
  const Vec2 offset = screen_.Offset();
  // The edges are rounded, not the width: an offset of 10.4 with 100 units at scale 1.5 spans 10
  // to 160. Cutting with the window's size keeps the area on the target.
  const PixelRect designArea = PixelRect{RoundToPixel(offset.x), RoundToPixel(offset.y),
                                         RoundToPixel(offset.x + screen_.design.x * scale),
                                         RoundToPixel(offset.y + screen_.design.y * scale)}
                                   .Intersect({0, 0, width, height});
  const SDL_Rect designRect = designArea.Sdl();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderFillRect(renderer_, &designRect);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  // The scale applies first, then the shift: at scale 2 and offset 5, design x = 10 lands on 25.
  const Affine designToWindow = Affine::Translate(offset) * Affine::Scale({scale, scale});
  // The pictures of this frame without a texture yet are painted first, side by side.
  std::vector<const std::string*> fresh;
  // Items clipped away entirely are left out here as in the drawing loop below, so nothing is
  // painted for them. The list holds pointers to the names, and comparing addresses drops a
  // picture that several items share.
  for (const DrawItem& item : items)
    if (item.kind == DrawItem::Kind::Picture && !ClipOf(item, designArea, designToWindow).Empty())
      if (const std::string& path = PictureName(item.picture);
          !HasTexture(item.picture, path) &&
          std::find(fresh.begin(), fresh.end(), &path) == fresh.end())
        fresh.push_back(&path);
  PaintTogether(fresh);
  std::optional<PixelRect> currentClip;
  for (const DrawItem& item : items) {
    const PixelRect clip = ClipOf(item, designArea, designToWindow);
    if (clip.Empty()) continue;
    // Neighbouring items often share a clip, so SDL is told only when it differs from the last one
    // set.
    if (!currentClip || currentClip->x0 != clip.x0 || currentClip->y0 != clip.y0 ||
        currentClip->x1 != clip.x1 || currentClip->y1 != clip.y1) {
      const SDL_Rect r = clip.Sdl();
      SDL_RenderSetClipRect(renderer_, &r);
      currentClip = clip;
    }

    const Affine toWindow = designToWindow * item.transform;
    switch (item.kind) {
      case DrawItem::Kind::Solid: DrawShape(item, toWindow, nullptr); break;
      case DrawItem::Kind::Picture:
        // A null texture means a plain coloured shape to DrawShape, so a picture without a texture
        // must be skipped here or it would appear as a solid block.
        if (SDL_Texture* texture = PictureFor(item.picture)) DrawShape(item, toWindow, texture);
        break;
      case DrawItem::Kind::Text: DrawText(item, items.Text(item), toWindow); break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);

  // The window's content is not dependable after presenting. The frame texture keeps its pixels
  // for a later Capture; without it the frame has to be read back now, before the present.
  if (useFrameTexture_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_.get(), nullptr, nullptr);
  } else {
    lastFrame_ = ReadBack();
  }
  SDL_RenderPresent(renderer_);
  rendered_ = true;
}

// Also true for a picture remembered as having no texture, so a failed one is not painted again
// until its version changes.
bool SdlRenderer::HasTexture(PictureId picture, const std::string& path) {
  const PictureTexture* cached = pictures_.Find(picture);
  return cached && cached->version == Pictures::Version(path);
}

// Fills the cache of Pictures in parallel and returns when all helpers are done. The SDL renderer
// is not touched here, as it belongs to one thread. A single picture is left to PictureFor, which
// gets it itself.
void SdlRenderer::PaintTogether(const std::vector<const std::string*>& paths) {
  if (paths.size() < 2) return;
  // Painted pictures stay with Pictures until their textures are made in the drawing.
  const auto threads = static_cast<std::size_t>(
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxPaintThreads));
  std::atomic<std::size_t> next{0};
  auto paint = [&] {
    // The atomic counter hands each index to one thread; a thread stops when its index is past the
    // end.
    for (std::size_t i; (i = next.fetch_add(1)) < paths.size();) Pictures::Get(*paths[i]);
  };
  std::vector<std::thread> helpers;
  // Counting starts at 1 because the calling thread paints too: 3 paths with 4 threads allowed
  // start 2 helpers.
  for (std::size_t t = 1; t < std::min(threads, paths.size()); ++t) helpers.emplace_back(paint);
  paint();
  // The helpers use this function's locals by reference, so they must be joined before it returns.
  for (std::thread& helper : helpers) helper.join();
}

// Returns the cached texture for the picture's current version, or makes one. The cache keeps
// ownership, and the result is null when no texture could be made.
SDL_Texture* SdlRenderer::PictureFor(PictureId picture) {
  const std::string& path = PictureName(picture);
  const unsigned version = Pictures::Version(path);
  if (PictureTexture* cached = pictures_.Find(picture); cached && cached->version == version)
    return cached->texture.get();

  // A picture that cannot become a texture is remembered as such until it changes, rather than
  // retried every frame.
  PictureTexture made;
  made.version = version;
  // The base cost makes entries without a texture count as well; a 256 by 256 picture costs 64 +
  // 262144 = 262208.
  std::size_t cost = 64;
  const auto image = Pictures::Get(path);
  std::vector<std::uint8_t> expanded;
  if (const std::uint8_t* rgba = image ? RgbaPixels(*image, expanded) : nullptr) {
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, matching the four-byte
    // pixels uploaded below.
    made.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, image->width, image->height));
    if (made.texture &&
        SDL_UpdateTexture(made.texture.get(), nullptr, rgba, image->width * 4) == 0) {
      SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(made.texture.get(), SDL_ScaleModeLinear);
      cost += static_cast<std::size_t>(image->width) * image->height * 4;
      // The texture is the copy that is drawn; the painted pixels need not stay twice.
      Pictures::ReleasePainted(path);
    } else {
      Log::Warning("Picture " + path + " could not be made a texture: " + SDL_GetError());
      made.texture.reset();
    }
  }
  return pictures_.Put(picture, std::move(made), cost).texture.get();
}

void SdlRenderer::DrawShape(const DrawItem& item, const Affine& toWindow, SDL_Texture* texture) {
  const SDL_Color color = ToSdl(item.color);
  if (color.a == 0) return;
  const auto pieces =
      FillShape(item.size, item.cornerRadius, item.fill, item.fillMethod, PixelsPerUnit(toWindow));
  if (pieces.empty()) return;  // also every item without area
  vertices_.clear();
  indices_.clear();
  // Texture coordinates come from the position within the full item, so a partly filled picture is
  // cut off, not squeezed: in a 200 by 100 item the point (50, 100) maps to (0.25, 1).
  const Vec2 toUv{1.0f / item.size.x, 1.0f / item.size.y};
  for (const Polygon& piece : pieces) {
    const int base = static_cast<int>(vertices_.size());
    for (const Vec2& p : piece) vertices_.push_back(Vertex(toWindow.Apply(p), color, p * toUv));
    // Each piece becomes a fan around its first point, which relies on pieces being convex: five
    // points give the triangles 0 1 2, 0 2 3 and 0 3 4.
    for (int i = 1; i + 1 < static_cast<int>(piece.size()); ++i) {
      indices_.push_back(base);
      indices_.push_back(base + i);
      indices_.push_back(base + i + 1);
    }
  }
  if (indices_.empty()) return;
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

void SdlRenderer::DrawText(const DrawItem& item, std::string_view text, const Affine& toWindow) {
  const SDL_Color color = ToSdl(item.color);
  // Written as a negated comparison so that a NaN font size is turned away too.
  if (text.empty() || color.a == 0 || !(item.fontSize > 0)) return;
  // The font is rendered at the size the text has on screen, so it stays sharp in any window.
  const float onScreen = item.fontSize * PixelsPerUnit(toWindow);
  if (!std::isfinite(onScreen) || onScreen < 1.0f) return;
  // Text larger than kMaxPixels is rendered at that size and stretched by toPixels for the rest.
  const int pixels = std::min(TextTextures::kMaxPixels, static_cast<int>(std::lround(onScreen)));
  const auto metrics = texts_.FontMetrics(pixels, item.bold);
  if (!metrics) return;

  // Layout runs in texture pixels; `toPixels` takes them to the window.
  const float texelsPerUnit = static_cast<float>(pixels) / item.fontSize;
  // Font size 20 at 1.51 pixels per unit renders at 30 pixels, or 1.5 texels per unit, leaving a
  // scale of about 1.007 here, close enough to 1 to snap.
  const Affine toPixels = toWindow * Affine::Scale({1 / texelsPerUnit, 1 / texelsPerUnit});
  // Upright and (nearly) unscaled text is put on whole pixels, one texel to a pixel: crisp.
  const bool snap = std::fabs(toPixels.b) < 1e-3f && std::fabs(toPixels.c) < 1e-3f &&
                    std::fabs(toPixels.a - 1) < 0.05f && std::fabs(toPixels.d - 1) < 0.05f;
  const Vec2 box = item.size * texelsPerUnit;
  if (item.fit != TextFit::Overflow)
    if (std::optional<FittedText> fitted = Fitted(item, text, pixels, texelsPerUnit)) {
      // The fitted item has its fit set to Overflow, so this goes one level deep. Starting over is
      // needed because a shrunk font changes the pixel size and all measures above.
      DrawText(fitted->item, fitted->text, toWindow);
      return;
    }

  std::vector<std::string_view> lines;
  for (std::string_view rest = text;;) {
    const auto cut = rest.find('\n');
    std::string_view line = rest.substr(0, cut);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  const int lineCount = static_cast<int>(lines.size());
  // The last line adds its height, the others their line skip: height 30, skip 36 and three lines
  // make 102, so a box of 150 starts at 24. A block taller than the box gets a negative top and
  // sticks out equally above and below.
  const float blockHeight =
      static_cast<float>(metrics->height + (lineCount - 1) * metrics->lineSkip);
  const float top = (box.y - blockHeight) * 0.5f;

  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Empty lines draw nothing but keep their place, since y follows from the index.
    if (lines[i].empty()) continue;
    const TextTextures::Line* line = texts_.Get(std::string(lines[i]), pixels, item.bold);
    if (!line) continue;
    const float w = static_cast<float>(line->width), h = static_cast<float>(line->height);
    float x = 0;
    if (item.align == TextAlign::Center) x = (box.x - w) * 0.5f;
    if (item.align == TextAlign::Right) x = box.x - w;
    const float y = top + static_cast<float>(static_cast<int>(i) * metrics->lineSkip);
    Vec2 corners[4];
    if (snap) {
      const Vec2 origin = toPixels.Apply({x, y});
      const Vec2 o{std::round(origin.x), std::round(origin.y)};
      // The corners use the texture's own size and ignore the small leftover scale, otherwise
      // texels would not fall on whole pixels.
      corners[0] = o, corners[1] = o + Vec2{w, 0}, corners[2] = o + Vec2{w, h},
      corners[3] = o + Vec2{0, h};
    } else {
      corners[0] = toPixels.Apply({x, y}), corners[1] = toPixels.Apply({x + w, y}),
      corners[2] = toPixels.Apply({x + w, y + h}), corners[3] = toPixels.Apply({x, y + h});
    }
    const SDL_Vertex quad[4] = {
        Vertex(corners[0], color, {0, 0}), Vertex(corners[1], color, {1, 0}),
        Vertex(corners[2], color, {1, 1}), Vertex(corners[3], color, {0, 1})};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, line->texture.get(), quad, 4, kQuad, 6);
  }
}

namespace {

// Every line of a text, without the line breaks.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = text.find('\n', start);
    lines.emplace_back(
        text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
    if (cut == std::string_view::npos) return lines;
    start = cut + 1;
  }
}

// Drops the last UTF-8 character.
void PopCharacter(std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so bytes are removed up to and including the
  // first of another form: from 61 C3 A9 both A9 and C3 go, leaving 61.
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) return;
  }
}

}  // namespace

// Gives a copy of the item and text that fits the width, or nothing when the widest line already
// fits. Shrink lowers the font size for the whole text; otherwise the lines that are too wide are
// cut and end in kEllipsis.
std::optional<SdlRenderer::FittedText> SdlRenderer::Fitted(const DrawItem& item,
                                                           std::string_view text, int pixels,
                                                           float texelsPerUnit) {
  const float room = item.size.x * texelsPerUnit;
  const std::vector<std::string> lines = SplitLines(text);
  int widest = 0;
  for (const std::string& line : lines)
    if (auto w = texts_.LineWidth(line, pixels, item.bold)) widest = std::max(widest, *w);
  // The test for zero also protects the division by widest below.
  if (static_cast<float>(widest) <= room || widest <= 0) return std::nullopt;

  FittedText fitted{item, {}};
  fitted.item.fit = TextFit::Overflow;
  if (item.fit == TextFit::Shrink) {
    // The 2% margin allows for glyph widths that do not scale exactly with the font size: room
    // 200, widest 250 and size 20 give 15.68.
    fitted.item.fontSize = item.fontSize * room / static_cast<float>(widest) * 0.98f;
    fitted.text = text;
    return fitted;
  }
  static const std::string kEllipsis = "\xE2\x80\xA6";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    auto width = [&](const std::string& s) {
      return texts_.LineWidth(s, pixels, item.bold).value_or(0);
    };
    if (static_cast<float>(width(line)) > room) {
      // The ellipsis is measured along with the line. In a very narrow box the loop ends with an
      // empty line, and the ellipsis stands alone even if it is too wide.
      while (!line.empty() && static_cast<float>(width(line + kEllipsis)) > room)
        PopCharacter(line);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      line += kEllipsis;
    }
    if (i > 0) fitted.text += '\n';
    fitted.text += line;
  }
  return fitted;
}

// Reads the frame as tightly packed RGB rows, from the frame texture or, without one, from the
// window, which must not have been presented yet.
std::optional<Image> SdlRenderer::ReadBack() {
  int width = frameWidth_, height = frameHeight_;
  if (useFrameTexture_) {
    if (!frame_ || SDL_SetRenderTarget(renderer_, frame_.get()) != 0) return std::nullopt;
  } else if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    return std::nullopt;
  }
  Image image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24,
                                       image.pixels.data(), width * 3) == 0;
  // The window becomes the target again whether or not the read succeeded.
  if (useFrameTexture_) SDL_SetRenderTarget(renderer_, nullptr);
  if (!ok) {
    Log::Warning(std::string("The frame could not be read back: ") + SDL_GetError());
    return std::nullopt;
  }
  return image;
}

std::optional<Image> SdlRenderer::Capture() {
  if (!rendered_) return std::nullopt;
  // Without a frame texture this is the copy Render took before presenting, empty if that read
  // failed.
  if (!useFrameTexture_) return lastFrame_;
  return ReadBack();
}

}  // namespace engine::sdl
