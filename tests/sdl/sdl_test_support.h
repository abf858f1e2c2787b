// Shared pieces of the SDL backend tests: SDL on drivers that need no display or sound card,
// reading pixels of captured frames, and laying out a scene in design coordinates.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/node.h"
#include "engine/io/image.h"

namespace sdltest {

// Before any SDL initialisation. Drawing is in software by default: the same pixels on every
// machine, and no GPU driver loaded (the GL drivers' own leftovers cannot be told apart in leak
// reports once SDL has unloaded them). Anything already set wins, so the same tests run on a
// real display and renderer too (SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=opengl under xvfb-run).
inline void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(const engine::Image& image, float x, float y) {
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) return {-1, -1, -1};
  const std::uint8_t* p =
      &image.pixels[(static_cast<std::size_t>(iy) * image.width + ix) * image.channels];
  return {p[0], p[1], p[2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline std::string Show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A child whose rectangle has its top-left corner at `topLeft` of the parent's rectangle.
inline engine::Node& Place(engine::Node& parent, engine::Vec2 topLeft, engine::Vec2 size) {
  engine::Node& n = parent.CreateChild("item");
  n.Layout().anchor = {0, 0};
  n.Layout().pivot = {0, 0};
  n.Layout().position = topLeft;
  n.Layout().size = size;
  return n;
}

// A root covering the whole design space, so children are placed in design coordinates.
inline engine::Node& DesignRoot(engine::Engine& engine) {
  engine::Node& root = engine.CreateRoot("root");
  root.Layout().anchor = {0, 0};
  root.Layout().pivot = {0, 0};
  root.Layout().size = engine.GetScreen().design;
  return root;
}

}  // namespace sdltest
