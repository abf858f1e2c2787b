// Paints the browser build's icons into a folder (scripts/web.sh runs it): the home-screen
// icons of 192 and 512 pixels, the maskable one, the apple-touch-icon and the favicon.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "art/app_icon.h"
#include "engine/io/image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvanta_web_icons FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  struct Icon {
    const char* file;
    int size;
    bool maskable;
  };
  // The phone's own home screen rounds the apple-touch-icon, so it fills its square.
  constexpr Icon kIcons[] = {{"icon-192.png", 192, false},
                             {"icon-512.png", 512, false},
                             {"icon-maskable-512.png", 512, true},
                             {"apple-touch-icon.png", 180, true},
                             {"favicon.png", 48, false}};
  for (const Icon& icon : kIcons) {
    const auto png = engine::EncodePng(art::PaintAppIcon(icon.size, icon.maskable));
    std::ofstream out(folder / icon.file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (png.empty() || !out) {
      std::fprintf(stderr, "orvanta_web_icons: could not write %s\n", (folder / icon.file).c_str());
      return 1;
    }
  }
  return 0;
}
