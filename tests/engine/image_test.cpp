/*
 * Runs pictures through the PNG and JPEG encoders and back through the one decoder, then feeds
 * that decoder damaged, foreign and oversized data. Most pictures come from one generated
 * gradient, so expected pixels can be worked out from their position. PNG must return the same
 * pixels while JPEG only has to stay close, and decoded pictures have four channels whatever went
 * in. Circle cutting, whole-file replacement and the registry of painted pictures are tested as
 * well.
 */
#include "engine/io/image.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/io/pictures.h"

namespace engine {
namespace {

// Width and height must be at least 2, since the ramps divide by width - 1 and height - 1. For
// width 13, column 6 gets red 6 * 255 / 12 = 127. Alpha jumps by 37 from column to column, which
// only suits the lossless format.
Image MakePicture(int width, int height, int channels) {
  Image image{width, height, channels, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Smooth enough for JPEG to keep close, varied enough that a swapped channel shows.
      image.pixels.push_back(static_cast<std::uint8_t>(x * 255 / (width - 1)));
      image.pixels.push_back(static_cast<std::uint8_t>(y * 255 / (height - 1)));
      image.pixels.push_back(static_cast<std::uint8_t>(128 + (x - y) / 2));
      if (channels == 4) image.pixels.push_back(static_cast<std::uint8_t>((x * 37 + y) % 256));
    }
  }
  return image;
}

// The odd, unequal sizes would expose swapped dimensions or a wrong row length.
TEST(ImageTest, PngRoundTripIsExact) {
  const Image rgba = MakePicture(13, 7, 4);
  const auto decoded = DecodeImage(EncodePng(rgba));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 13);
  EXPECT_EQ(decoded->height, 7);
  EXPECT_EQ(decoded->channels, 4);
  EXPECT_EQ(decoded->pixels, rgba.pixels);

  // RGB comes back as RGBA, opaque.
  const Image rgb = MakePicture(5, 3, 3);
  const auto widened = DecodeImage(EncodePng(rgb));
  ASSERT_TRUE(widened.has_value());
  ASSERT_EQ(widened->pixels.size(), 5u * 3 * 4);
  // The source steps by 3 bytes per pixel and the result by 4, so the 45 bytes in become 60 out.
  for (std::size_t i = 0; i < 5 * 3; ++i) {
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_EQ(widened->pixels[i * 4 + c], rgb.pixels[i * 3 + c]);
    EXPECT_EQ(widened->pixels[i * 4 + 3], 255);
  }
}

TEST(ImageTest, ACircleCutKeepsTheRoundMiddleAndClearsTheCorners) {
  const Image rgb = MakePicture(40, 40, 3);
  const Image round = CutToCircle(rgb);
  ASSERT_EQ(round.channels, 4);
  ASSERT_EQ(round.pixels.size(), 40u * 40 * 4);
  auto at = [&](int x, int y, int c) { return round.pixels[(y * 40 + x) * 4 + c]; };
  // The circle has a radius of 20. The middle of pixel (4, 4) is 15.5 from the centre on both
  // axes, about 21.9 away and so outside; (20, 1) is about 18.5 away and inside. Pixels right on
  // the rim are not checked.
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}, {4, 4}})
    EXPECT_EQ(at(x, y, 3), 0);
  for (auto [x, y] : {std::pair{20, 20}, {20, 1}, {1, 20}, {38, 20}}) EXPECT_EQ(at(x, y, 3), 255);
  EXPECT_EQ(at(20, 20, 0), rgb.pixels[(20 * 40 + 20) * 3]);  // the colours are kept
  EXPECT_TRUE(CutToCircle(Image{}).pixels.empty());
}

// JPEG stores no alpha, so a four-channel picture comes back opaque whatever its alpha was. Only
// the three colours are compared.
TEST(ImageTest, JpegRoundTripIsClose) {
  for (const int channels : {3, 4}) {
    SCOPED_TRACE(channels);
    const Image picture = MakePicture(48, 32, channels);
    const std::vector<std::uint8_t> jpeg = EncodeJpeg(picture, 95);
    const auto decoded = DecodeImage(jpeg);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 48);
    EXPECT_EQ(decoded->height, 32);
    ASSERT_EQ(decoded->channels, 4);
    ASSERT_EQ(decoded->pixels.size(), 48u * 32 * 4);
    long totalError = 0;
    int worst = 0;
    for (std::size_t i = 0; i < 48 * 32; ++i) {
      EXPECT_EQ(decoded->pixels[i * 4 + 3], 255);
      for (std::size_t c = 0; c < 3; ++c) {
        const int error = std::abs(decoded->pixels[i * 4 + c] -
                                   picture.pixels[i * static_cast<std::size_t>(channels) + c]);
        totalError += error;
        worst = std::max(worst, error);
      }
    }
    // Two limits work together: the average over 4608 samples catches a general shift, such as
    // swapped channels, and the worst single error catches local damage.
    EXPECT_LT(static_cast<double>(totalError) / (48 * 32 * 3), 3.0);
    EXPECT_LT(worst, 40);
  }
  // A lower quality gives a smaller file.
  const Image picture = MakePicture(48, 32, 3);
  EXPECT_LT(EncodeJpeg(picture, 20).size(), EncodeJpeg(picture, 95).size());
}

TEST(ImageTest, DamagedOrForeignBytesDecodeToNothing) {
  const std::vector<std::uint8_t> png = EncodePng(MakePicture(16, 16, 4));
  const std::vector<std::uint8_t> jpeg = EncodeJpeg(MakePicture(16, 16, 3), 90);
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpeg.empty());

  EXPECT_FALSE(DecodeImage({}).has_value());
  const std::vector<std::uint8_t> text = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  EXPECT_FALSE(DecodeImage(text).has_value());

  // Every cut that loses picture data (PNG keeps its last 12 bytes for the end marker).
  for (std::size_t length = 0; length + 12 < png.size(); ++length) {
    EXPECT_FALSE(DecodeImage(std::span(png).first(length)).has_value()) << "PNG cut at " << length;
  }
  // A JPEG ends with a two-byte end marker. The loop stops before the cut that would lose only
  // that marker, because the picture data is then still complete.
  for (std::size_t length = 0; length + 2 < jpeg.size(); ++length) {
    EXPECT_FALSE(DecodeImage(std::span(jpeg).first(length)).has_value())
        << "JPEG cut at " << length;
  }

  // Right signature, garbage after it.
  std::vector<std::uint8_t> fakePng(png.begin(), png.begin() + 8);
  // The start-of-image marker and the first byte of the next one. The bytes added below are the
  // low 8 bits of i * 73, a fixed pattern, so a failure can be repeated.
  std::vector<std::uint8_t> fakeJpeg = {0xFF, 0xD8, 0xFF};
  for (int i = 0; i < 200; ++i) {
    fakePng.push_back(static_cast<std::uint8_t>(i * 73));
    fakeJpeg.push_back(static_cast<std::uint8_t>(i * 73));
  }
  EXPECT_FALSE(DecodeImage(fakePng).has_value());
  EXPECT_FALSE(DecodeImage(fakeJpeg).has_value());
}

// The bitwise CRC-32 that PNG uses. 0u - (crc & 1u) is all ones when the low bit is set and zero
// otherwise, so the polynomial is mixed in without a branch.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Writes the highest byte first, as both formats store their sizes: 100000 in 4 bytes is 00 01 86
// A0, and 60000 in 2 bytes is EA 60.
void PutBigEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

// A few bytes can claim a picture of billions of pixels; it is refused before any allocation.
TEST(ImageTest, HugeClaimedSizesAreRefused) {
  std::vector<std::uint8_t> png = EncodePng(MakePicture(2, 2, 4));
  // IHDR: length(4) type(4) at offset 8, width and height at 16 and 20, CRC after 13 data bytes.
  PutBigEndian(&png[16], 100000, 4);
  PutBigEndian(&png[20], 100000, 4);
  // The checksum covers the 4 type bytes and 13 data bytes from offset 12, and is stored at 16 +
  // 13 = 29. Without renewing it, the file could be refused for a bad checksum and the size limit
  // would go untested.
  PutBigEndian(&png[29], Crc32(&png[12], 17), 4);
  EXPECT_FALSE(DecodeImage(png).has_value());

  std::vector<std::uint8_t> jpeg = EncodeJpeg(MakePicture(2, 2, 3), 90);
  // Searches for the baseline frame header, starting after the two-byte start marker. Marker,
  // length and precision take 5 bytes, so height is at +5 and width at +7; the bound of 9 keeps
  // both inside the buffer.
  std::size_t frame = 2;
  while (frame + 9 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0)) ++frame;
  // Stops here if no such header was found, since the writes below would land in the wrong place.
  ASSERT_LT(frame + 9, jpeg.size());
  PutBigEndian(&jpeg[frame + 5], 60000, 2);  // height
  PutBigEndian(&jpeg[frame + 7], 60000, 2);  // width
  EXPECT_FALSE(DecodeImage(jpeg).has_value());
}

TEST(ImageTest, EncodersRefusePicturesWhoseBufferDoesNotMatch) {
  Image shortBuffer = MakePicture(8, 8, 4);
  // One byte short of the 256 that 8 x 8 x 4 needs, the smallest possible mismatch.
  shortBuffer.pixels.resize(8 * 8 * 4 - 1);
  Image badChannels = MakePicture(8, 8, 4);
  badChannels.channels = 2;
  Image empty;
  for (const Image* image : {&shortBuffer, &badChannels, &empty}) {
    EXPECT_TRUE(EncodePng(*image).empty());
    EXPECT_TRUE(EncodeJpeg(*image).empty());
  }
}

// The second content is much shorter than the first, so writing over the old file without cutting
// it would leave a tail and fail the comparison.
TEST(ImageTest, WriteFileReplacesTheFileWhole) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvanta-image-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string path = (folder / "score.jpeg").string();
  const std::vector<std::uint8_t> first(100000, 1);
  const std::vector<std::uint8_t> second = {9, 8, 7};

  ASSERT_TRUE(WriteFile(path, first));
  ASSERT_TRUE(WriteFile(path, second));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> read{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  EXPECT_EQ(read, second);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind

  // The parent folder is not created on the way; the write just reports failure.
  EXPECT_FALSE(WriteFile((folder / "missing" / "x.png").string(), second));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine

// The painter holds a reference to the local counter, so it may only run while this test does. The
// registry is shared by the process, hence names no other test here uses.
TEST(PicturesTest, AReleasedPaintedPictureIsPaintedAgainAndAPutOneIsKept) {
  int paints = 0;
  engine::Pictures::Register("Test/Released", [&paints] {
    ++paints;
    engine::Image image;
    image.width = image.height = 1;
    image.channels = 3;
    image.pixels = {1, 2, 3};
    return image;
  });
  const unsigned version = engine::Pictures::Version("Test/Released");
  ASSERT_NE(engine::Pictures::Get("Test/Released"), nullptr);
  // Drops the pixels but not the painter, so the next Get paints again and the count reaches 2.
  // The version stays the same because the picture itself has not changed.
  engine::Pictures::ReleasePainted("Test/Released");
  const auto again = engine::Pictures::Get("Test/Released");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->pixels, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(engine::Pictures::Version("Test/Released"), version) << "renderers keep their copy";

  engine::Image put;
  put.width = put.height = 1;
  put.channels = 3;
  put.pixels = {9, 9, 9};
  engine::Pictures::Put("Test/Put", put);
  // A picture that was put has no painter to bring it back, so releasing must leave it alone.
  engine::Pictures::ReleasePainted("Test/Put");
  ASSERT_NE(engine::Pictures::Get("Test/Put"), nullptr);
}
