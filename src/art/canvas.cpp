/*
 * A software rasteriser that paints shapes with smooth edges into a float RGBA canvas whose
 * colours are premultiplied by alpha. Path turns curves into short straight lines as they are
 * added, and Fill and Stroke work on the resulting point lists. Simpler shapes skip the path and
 * give FillCoverage a function that computes how much of a pixel is covered, mostly from a signed
 * distance. Either way a pixel ends in Canvas::Blend with the paint's colour at its centre and its
 * coverage. ToImage finally converts the canvas to 8-bit pixels with straight alpha.
 */
#include "art/canvas.h"

#include <numbers>

namespace art {

namespace {

// Fill samples each pixel row at this many heights. Coverage is exact across a sample line but
// moves in steps of 1/16 down the row, so a larger number gives smoother flat slopes at more cost.
constexpr int kSubScanlines = 16;

// One side of a contour, stored top to bottom. dir keeps the direction lost by that ordering: 1 if
// the contour ran down along it, -1 if it ran up, negated when Fill turns the contour round.
struct Edge {
  float x0, y0, x1, y1;  // y0 < y1
  int dir;
};

// The shoelace formula. With y pointing down, a contour that runs clockwise on screen has a
// positive area: (0,0), (1,0), (1,1), (0,1) gives 1. A repeated closing point adds nothing.
float SignedArea(const std::vector<Vec2>& c) {
  float a = 0;
  for (std::size_t i = 0, n = c.size(); i < n; ++i) {
    const Vec2 p = c[i], q = c[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  // The projection onto the line is clamped to the segment's ends, which is what makes strokes
  // round at their ends and joints. A segment of length zero takes t = 0 and so measures the
  // distance to a.
  const float t = len2 > 0 ? Clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0.0f;
  return (ap - ab * t).Length();
}

}  // namespace

// Negative sizes become zero, and the canvas starts fully transparent. px_ is sized from width_
// and height_, so both must be declared before it in the class.
Canvas::Canvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      px_(static_cast<std::size_t>(width_) * height_ * 4, 0.0f) {}

// Returns straight colour, undoing the premultiplication. Pixels outside the canvas and pixels
// without alpha come back as transparent black, the latter to avoid dividing by zero.
Rgba Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Each target pixel takes the average of a shrink by shrink block of the source. Source columns
// and rows that do not fill a block are dropped: 101 pixels at a shrink of 2 give 50. Parts
// outside this canvas are skipped.
void Canvas::Draw(const Canvas& other, int x, int y, int shrink) {
  shrink = std::max(1, shrink);
  const int w = other.width_ / shrink, h = other.height_ / shrink;
  const float n = static_cast<float>(shrink * shrink);
  for (int j = 0; j < h; ++j) {
    const int ty = y + j;
    if (ty < 0 || ty >= height_) continue;
    for (int i = 0; i < w; ++i) {
      const int tx = x + i;
      if (tx < 0 || tx >= width_) continue;
      float s[4] = {0, 0, 0, 0};
      for (int v = 0; v < shrink; ++v)
        for (int u = 0; u < shrink; ++u) {
          const float* p = &other.px_[(static_cast<std::size_t>(j * shrink + v) * other.width_ +
                                       (i * shrink + u)) *
                                      4];
          for (int k = 0; k < 4; ++k) s[k] += p[k];
        }
      float* d = &px_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
      // Source-over for premultiplied colours: a block with an average alpha of 0.25 leaves 0.75
      // of what was there. Averaging premultiplied values also keeps transparent source pixels
      // from tinting the edges.
      const float keep = 1 - s[3] / n;
      for (int k = 0; k < 4; ++k) d[k] = s[k] / n + d[k] * keep;
    }
  }
}

// Converts the image to a premultiplied canvas and draws that. Only four-channel images have their
// alpha read; others count as opaque, and at least three channels are needed.
void Canvas::Draw(const engine::Image& image, int x, int y, int shrink) {
  Canvas c(image.width, image.height);
  const int ch = image.channels;
  for (int j = 0; j < image.height; ++j)
    for (int i = 0; i < image.width; ++i) {
      const std::uint8_t* s = &image.pixels[(static_cast<std::size_t>(j) * image.width + i) * ch];
      const float a = ch == 4 ? s[3] / 255.0f : 1.0f;
      float* d = &c.px_[(static_cast<std::size_t>(j) * image.width + i) * 4];
      d[0] = s[0] / 255.0f * a;
      d[1] = s[1] / 255.0f * a;
      d[2] = s[2] / 255.0f * a;
      d[3] = a;
    }
  Draw(c, x, y, shrink);
}

engine::Image Canvas::ToImage() const {
  engine::Image img;
  img.width = width_;
  img.height = height_;
  img.channels = 4;
  img.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i) {
    const float* p = &px_[i * 4];
    const float a = Clamp01(p[3]);
    std::uint8_t* d = &img.pixels[i * 4];
    if (a <= 0) {
      d[0] = d[1] = d[2] = d[3] = 0;
      continue;
    }
    // Divides by alpha and scales to bytes in one factor: a stored 0.25 at alpha 0.5 gives 0.25 *
    // 510 = 127.5, rounded to 128. The clamp comes before the added 0.5, so the cast never sees
    // more than 255.5.
    const float scale = 255.0f / a;
    for (int k = 0; k < 3; ++k)
      d[k] = static_cast<std::uint8_t>(std::clamp(p[k] * scale, 0.0f, 255.0f) + 0.5f);
    d[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
  }
  return img;
}

// The point is projected onto the line from p0 to p1, so the colour is constant across it and
// stays a before p0 and b after p1. The floor on len2 keeps coinciding points from dividing by
// zero.
Paint Linear(Vec2 p0, Rgba a, Vec2 p1, Rgba b) {
  const Vec2 d = p1 - p0;
  const float len2 = std::max(1e-6f, d.x * d.x + d.y * d.y);
  return [=](float x, float y) {
    return Mix(a, b, Clamp01(((x - p0.x) * d.x + (y - p0.y) * d.y) / len2));
  };
}

// Blends from a at the centre to b at distance r and beyond. r is a divisor and must be above
// zero.
Paint Radial(Vec2 centre, float r, Rgba a, Rgba b) {
  return [=](float x, float y) {
    return Mix(a, b, Clamp01(Vec2{x - centre.x, y - centre.y}.Length() / r));
  };
}

// --- Path

Path& Path::MoveTo(Vec2 p) {
  contours_.push_back({Map(p)});
  // last_ keeps the caller's point while the contour gets the mapped one. Curves start from last_,
  // so their points go through Map only once, in LineTo.
  last_ = p;
  return *this;
}

Path& Path::LineTo(Vec2 p) {
  // A path may begin with LineTo; Arc relies on this when it is the first call.
  if (contours_.empty()) return MoveTo(p);
  contours_.back().push_back(Map(p));
  last_ = p;
  return *this;
}

Path& Path::QuadTo(Vec2 c, Vec2 p) {
  const Vec2 p0 = last_;
  // The length is measured after mapping, so the number of pieces follows the drawn size: 40 units
  // at a tolerance_ of 2 give 20 pieces. The control polygon is never shorter than the curve,
  // which errs towards more pieces.
  const float len = (Map(c) - Map(p0)).Length() + (Map(p) - Map(c)).Length();
  const int n = std::clamp(static_cast<int>(len / tolerance_), 2, 64);
  // Starts at 1 because the curve's first point is already in the contour. p0 was copied above
  // since each LineTo overwrites last_.
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, u = 1 - t;
    LineTo(p0 * (u * u) + c * (2 * u * t) + p * (t * t));
  }
  return *this;
}

Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
  const Vec2 p0 = last_;
  const float len =
      (Map(c1) - Map(p0)).Length() + (Map(c2) - Map(c1)).Length() + (Map(p) - Map(c2)).Length();
  const int n = std::clamp(static_cast<int>(len / tolerance_), 3, 96);
  // The same walk as in QuadTo, with the cubic Bernstein weights.
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, u = 1 - t;
    LineTo(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
  }
  return *this;
}

Path& Path::Close() {
  // Fill joins the last point to the first by itself, but Stroke draws only the segments listed,
  // so an outline needs the repeated point. No new contour is begun: a LineTo after Close
  // continues this one, and a separate shape needs MoveTo.
  if (!contours_.empty() && contours_.back().size() > 1)
    contours_.back().push_back(contours_.back().front());
  return *this;
}

Path& Path::Ellipse(Vec2 c, float rx, float ry) {
  const float size = (Map(c + Vec2{rx, ry}) - Map(c)).Length();
  // 6.3 is about two pi, so this is the circumference divided by the tolerance: a size of 50 at a
  // tolerance_ of 2 gives 157 pieces. The size is taken to the corner of the bounding box, a
  // little more than the radius.
  const int n = std::clamp(static_cast<int>(size * 6.3f / tolerance_), 12, 256);
  for (int i = 0; i < n; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * i / n;
    const Vec2 p = c + Vec2{rx * std::cos(a), ry * std::sin(a)};
    if (i == 0)
      MoveTo(p);
    else
      LineTo(p);
  }
  return Close();
}

Path& Path::Polygon(std::initializer_list<Vec2> points) {
  bool first = true;
  for (Vec2 p : points) {
    if (first)
      MoveTo(p);
    else
      LineTo(p);
    first = false;
  }
  return Close();
}

Path& Path::Star(Vec2 c, float outer, float inner) {
  constexpr float kPi = std::numbers::pi_v<float>;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, alternating between the two radii. With y pointing down, -pi/2
    // puts the first outer point straight up.
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float r = i % 2 == 0 ? outer : inner;
    const Vec2 p = c + Vec2{r * std::cos(a), r * std::sin(a)};
    if (i == 0)
      MoveTo(p);
    else
      LineTo(p);
  }
  return Close();
}

Path& Path::Arc(Vec2 c, float r, float a0, float a1) {
  const float size = (Map(c + Vec2{r, 0}) - Map(c)).Length();
  const int n = std::clamp(static_cast<int>(std::abs(a1 - a0) * size / tolerance_), 2, 512);
  // Both ends are included. The arc is added with LineTo, so a straight line joins it to the
  // contour in progress; an a1 below a0 runs it the other way.
  for (int i = 0; i <= n; ++i) {
    const float a = a0 + (a1 - a0) * i / n;
    LineTo(c + Vec2{r * std::cos(a), r * std::sin(a)});
  }
  return *this;
}

// --- Filling

void Fill(Canvas& canvas, const Path& path, const Paint& paint, FillRule rule) {
  // A scanline fill. The contours become a list of edges sorted by their top; each pixel row keeps
  // the edges that touch it, crosses them with its sample lines, and adds the covered spans to a
  // coverage value per pixel.
  std::vector<Edge> edges;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& contour : path.Contours()) {
    if (contour.size() < 3) continue;
    // Under Union every contour is made to run the same way, so where two overlap their windings
    // add up instead of cancelling to a hole. Negating the edge direction does this without
    // reversing the points.
    const int flip = (rule == FillRule::Union && SignedArea(contour) < 0) ? -1 : 1;
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
      const Vec2 a = contour[i], b = contour[(i + 1) % n];
      minX = std::min(minX, a.x);
      maxX = std::max(maxX, a.x);
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, a.y);
      // A horizontal edge never crosses a sample line and would divide by zero below. It has
      // already counted towards the bounds.
      if (a.y == b.y) continue;
      if (a.y < b.y)
        edges.push_back({a.x, a.y, b.x, b.y, flip});
      else
        edges.push_back({b.x, b.y, a.x, a.y, -flip});
    }
  }
  if (edges.empty()) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int x1 = std::min(canvas.Width(), static_cast<int>(std::ceil(maxX)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(canvas.Height(), static_cast<int>(std::ceil(maxY)) + 1);
  if (x0 >= x1 || y0 >= y1) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });

  const int w = x1 - x0;
  // A span clamped to the right border ends at index w, one past the last pixel, hence the extra
  // room.
  std::vector<float> cover(w + 2), run(w + 2);
  std::vector<const Edge*> active;
  std::vector<std::pair<float, int>> crossings;
  std::size_t next = 0;
  const float weight = 1.0f / kSubScanlines;
  for (int y = y0; y < y1; ++y) {
    // active points into edges, which must not change after the sort above.
    std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
    while (next < edges.size() && edges[next].y0 < y + 1) {
      // An edge that ends above the first visible row is passed over here, so shapes cut off by
      // the top of the canvas work.
      if (edges[next].y1 > y) active.push_back(&edges[next]);
      ++next;
    }
    if (active.empty()) continue;
    std::fill(cover.begin(), cover.end(), 0.0f);
    std::fill(run.begin(), run.end(), 0.0f);
    for (int s = 0; s < kSubScanlines; ++s) {
      const float sy = y + (s + 0.5f) * weight;
      crossings.clear();
      // The lower end is excluded, so a corner shared by two edges is crossed once and not twice.
      for (const Edge* e : active)
        if (e->y0 <= sy && sy < e->y1)
          crossings.emplace_back(e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->dir);
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        // crossings[i] and the next one bound a span. Even-odd fills every other span; otherwise a
        // span is filled while the directions summed so far are not zero.
        const bool inside = rule == FillRule::EvenOdd ? (i % 2 == 0) : winding != 0;
        if (!inside) continue;
        // Clamped only after the crossing has counted in the winding, so an edge left of the
        // canvas still opens its span.
        const float xa = std::clamp(crossings[i].first - x0, 0.0f, static_cast<float>(w));
        const float xb = std::clamp(crossings[i + 1].first - x0, 0.0f, static_cast<float>(w));
        if (xb <= xa) continue;
        const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
        if (ia == ib) {
          cover[ia] += (xb - xa) * weight;
        } else {
          // For a span from 1.25 to 4.5, pixel 1 gets 0.75 and pixel 4 gets 0.5, while run adds at
          // 2 and subtracts at 4 to cover pixels 2 and 3 in full, all times the weight. If the end
          // pixels are neighbours, the two run entries cancel.
          cover[ia] += (ia + 1 - xa) * weight;
          run[ia + 1] += weight;  // whole pixels ia+1 .. ib-1, as a running sum
          run[ib] -= weight;
          cover[ib] += (xb - ib) * weight;
        }
      }
    }
    float sum = 0;
    for (int i = 0; i < w; ++i) {
      sum += run[i];
      const float c = cover[i] + sum;
      // The threshold also drops the rounding residue the running sum can leave after a span.
      if (c > 0.001f) {
        const float px = x0 + i + 0.5f, py = y + 0.5f;
        canvas.Blend(x0 + i, y, paint(px, py), c);
      }
    }
  }
}

void Stroke(Canvas& canvas, const std::vector<std::vector<Vec2>>& lines, float width,
            const Paint& paint) {
  // Works from the distance of each pixel centre to the nearest segment, first collecting coverage
  // for the whole stroke and then painting it once.
  const float hw = width / 2;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& line : lines)
    for (Vec2 p : line) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  // Still the starting values: there were no points at all.
  if (minX > maxX) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(minX - hw - 1)));
  const int x1 = std::min(canvas.Width(), static_cast<int>(std::ceil(maxX + hw + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(minY - hw - 1)));
  const int y1 = std::min(canvas.Height(), static_cast<int>(std::ceil(maxY + hw + 1)));
  if (x0 >= x1 || y0 >= y1) return;
  const int w = x1 - x0;
  // Coverage is the maximum over segments, so joints and overlaps are not painted twice.
  std::vector<float> cover(static_cast<std::size_t>(w) * (y1 - y0), 0.0f);
  for (const auto& line : lines) {
    // A single point is a dot: one segment of length zero.
    const std::size_t segments = line.size() > 1 ? line.size() - 1 : line.size();
    for (std::size_t i = 0; i < segments; ++i) {
      const Vec2 a = line[i], b = line[std::min(i + 1, line.size() - 1)];
      const int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - hw - 1)));
      const int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + hw + 1)));
      const int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - hw - 1)));
      const int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + hw + 1)));
      for (int y = sy0; y < sy1; ++y)
        for (int x = sx0; x < sx1; ++x) {
          // For a width of 3 coverage is full up to 1 pixel from the segment, half at 1.5 and zero
          // from 2 on, which the extra pixel in the bounds takes in.
          const float c = Clamp01(hw + 0.5f - SegmentDistance({x + 0.5f, y + 0.5f}, a, b));
          float& cell = cover[static_cast<std::size_t>(y - y0) * w + (x - x0)];
          cell = std::max(cell, c);
        }
    }
  }
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float c = cover[static_cast<std::size_t>(y - y0) * w + (x - x0)];
      if (c > 0.001f) canvas.Blend(x, y, paint(x + 0.5f, y + 0.5f), c);
    }
}

void FillCoverage(Canvas& canvas, int x0, int y0, int x1, int y1,
                  const std::function<float(float x, float y)>& cover, const Paint& paint) {
  // The bounds are clipped to the canvas, with x1 and y1 exclusive, so callers may pass rectangles
  // that reach outside it. The paint is asked only for pixels that have coverage.
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(canvas.Width(), x1);
  y1 = std::min(canvas.Height(), y1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float c = cover(px, py);
      if (c > 0.001f) canvas.Blend(x, y, paint(px, py), c);
    }
}

// Signed distance to the outline, negative inside. For a square from 0 to 10 with radius 2, the
// point (12, 5) has qx = 4 and qy = -3, giving 4 + 0 - 2 = 2; the centre gives 0 - 3 - 2 = -5.
float RoundRectDistance(Vec2 p, Vec2 min, Vec2 max, float radius) {
  const Vec2 centre = (min + max) * 0.5f;
  const Vec2 half = (max - min) * 0.5f;
  const float qx = std::abs(p.x - centre.x) - (half.x - radius);
  const float qy = std::abs(p.y - centre.y) - (half.y - radius);
  const float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

void FillRoundRect(Canvas& canvas, Vec2 min, Vec2 max, float radius, const Paint& paint,
                   float soft) {
  // soft is the width of the fade, centred on the outline; below one pixel the edge would turn
  // jagged. The padding leaves room for the outer half of it.
  soft = std::max(soft, 1.0f);
  const int pad = static_cast<int>(std::ceil(soft)) + 1;
  FillCoverage(
      canvas, static_cast<int>(std::floor(min.x)) - pad, static_cast<int>(std::floor(min.y)) - pad,
      static_cast<int>(std::ceil(max.x)) + pad, static_cast<int>(std::ceil(max.y)) + pad,
      [&](float x, float y) {
        return Clamp01(0.5f - RoundRectDistance({x, y}, min, max, radius) / soft);
      },
      paint);
}

void StrokeRoundRect(Canvas& canvas, Vec2 min, Vec2 max, float radius, float width,
                     const Paint& paint) {
  FillCoverage(
      canvas, static_cast<int>(std::floor(min.x)) - 1, static_cast<int>(std::floor(min.y)) - 1,
      static_cast<int>(std::ceil(max.x)) + 1, static_cast<int>(std::ceil(max.y)) + 1,
      [&](float x, float y) {
        const float d = RoundRectDistance({x, y}, min, max, radius);
        // The stroke lies inside the rectangle. For a width of 2 coverage is half on the outline,
        // full 1 pixel in and half again 2 pixels in.
        return Clamp01(0.5f - d) * Clamp01(0.5f + d + width);
      },
      paint);
}

void FillCircle(Canvas& canvas, Vec2 c, float r, const Paint& paint, float soft) {
  soft = std::max(soft, 1.0f);
  const int pad = static_cast<int>(std::ceil(soft)) + 1;
  FillCoverage(
      canvas, static_cast<int>(std::floor(c.x - r)) - pad,
      static_cast<int>(std::floor(c.y - r)) - pad, static_cast<int>(std::ceil(c.x + r)) + pad,
      static_cast<int>(std::ceil(c.y + r)) + pad,
      [&](float x, float y) {
        // Half coverage falls on r itself: with r = 60 and soft = 4 the circle is full up to 58
        // and gone at 62.
        return Clamp01(0.5f - (Vec2{x - c.x, y - c.y}.Length() - r) / soft);
      },
      paint);
}

void FillRing(Canvas& canvas, Vec2 c, float r0, float r1, const Paint& paint, float a0, float a1) {
  // Angles count only when a0 is below a1; equal or reversed ones give the whole ring.
  const bool sector = a0 < a1;
  constexpr float kTau = 2 * std::numbers::pi_v<float>;
  // Bounds: the whole circle, or for a sector its end points and the quarter points it spans.
  Vec2 lo = c - Vec2{r1, r1}, hi = c + Vec2{r1, r1};
  if (sector && a1 - a0 < kTau) {
    lo = {1e9f, 1e9f};
    hi = {-1e9f, -1e9f};
    const auto take = [&](float a) {
      for (float r : {r0, r1}) {
        const Vec2 p = c + Vec2{r * std::cos(a), r * std::sin(a)};
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
    };
    take(a0);
    take(a1);
    // A circle reaches its extreme x or y at the quarter turns, so these complete the bounds. A
    // sector from 45 to 100 degrees adds the one at 90.
    for (float q = std::ceil(a0 / (kTau / 4)) * (kTau / 4); q < a1; q += kTau / 4) take(q);
  }
  FillCoverage(
      canvas, static_cast<int>(std::floor(lo.x)) - 1, static_cast<int>(std::floor(lo.y)) - 1,
      static_cast<int>(std::ceil(hi.x)) + 2, static_cast<int>(std::ceil(hi.y)) + 2,
      [&](float x, float y) {
        const float d = Vec2{x - c.x, y - c.y}.Length();
        float cov = Clamp01(0.5f + d - r0) * Clamp01(0.5f + r1 - d);
        if (sector && cov > 0) {
          float a = std::atan2(y - c.y, x - c.x) - a0;
          // atan2 returns -pi to pi; wrapping the angle into one turn from a0 lets it be compared
          // with the span wherever the sector starts.
          a -= kTau * std::floor(a / kTau);
          const float span = a1 - a0;
          // Distance to the nearer straight end, in pixels along the arc.
          const float inside = a <= span ? std::min(a, span - a) : -std::min(a - span, kTau - a);
          // Multiplying by d turns the angle into pixels, so the straight ends fade over one pixel
          // at any radius.
          cov *= Clamp01(0.5f + inside * d);
        }
        return cov;
      },
      paint);
}

}  // namespace art
