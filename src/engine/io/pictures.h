// Pictures by resource path ("Cards/Cards_hearts_1"): drawn by code on first use and cached, or
// put in at run time (downloaded pictures).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/io/image.h"

namespace engine {

using PicturePainter = std::function<Image()>;

class Pictures {
 public:
  static void Register(const std::string& path, PicturePainter painter);
  static void Put(const std::string& path, Image image);
  static bool Exists(const std::string& path);
  // The picture, painted now if needed; nullptr (and one warning) for an unknown path.
  static std::shared_ptr<const Image> Get(const std::string& path);
  // Lets go of a painted picture's pixels once a renderer holds its own copy; the next Get
  // paints it again. Pictures put in at run time have no painter and are kept.
  static void ReleasePainted(const std::string& path);
  // Bumped whenever a picture is put or replaced, so renderers refresh their copies.
  static unsigned Version(const std::string& path);
};

}  // namespace engine
