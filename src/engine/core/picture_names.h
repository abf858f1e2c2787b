// Picture paths as small numbers: each path a drawn element names gets one id for the life of the
// process, so a frame's draw list carries ids instead of copies of the paths, and renderers key
// their caches by them. Paths are a fixed, small set (the art and the downloaded avatars), so the
// table only grows as far as the pictures a game ever shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using PictureId = std::uint32_t;
constexpr PictureId kNoPicture = 0;  // the empty path

// The id of a path, the same for every call with the same path (kNoPicture for ""). Safe from
// any thread.
PictureId InternPicture(std::string_view path);
// The path of an id InternPicture handed out ("" for kNoPicture or an id never handed out).
const std::string& PictureName(PictureId id);

}  // namespace engine
