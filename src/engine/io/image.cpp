#include "engine/io/image.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// clang-format off
#include <jpeglib.h>  // after <cstdio>: it uses FILE without declaring it
// clang-format on

namespace engine {

namespace {

// Generous for any picture the game shows, yet a small file claiming a huge picture is refused
// before its pixels are allocated.
constexpr std::uint64_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 25;

bool SizeAllowed(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

// True when the picture's fields agree with its pixel buffer, so encoders never read past it.
bool Encodable(const Image& image) {
  if (image.Empty() || (image.channels != 3 && image.channels != 4)) return false;
  if (!SizeAllowed(static_cast<std::uint64_t>(image.width),
                   static_cast<std::uint64_t>(image.height)))
    return false;
  return image.pixels.size() == static_cast<std::size_t>(image.width) *
                                    static_cast<std::size_t>(image.height) *
                                    static_cast<std::size_t>(image.channels);
}

// --- PNG: libpng's simplified interface keeps its own longjmp handling inside and reports
// failure as a zero result, so no error path of ours can be skipped over.

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) return std::nullopt;
  if (!SizeAllowed(png.width, png.height)) {
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.channels = 4;
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

// --- JPEG: libjpeg's default error handler ends the process, so errors jump back to the
// setjmp below. The jumping functions keep their state in a context owned by the caller and no
// objects with destructors of their own, so a jump skips nothing.

struct JpegError {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
  bool warningsAreErrors = false;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// A warning while decoding means damaged data (a truncated file is "repaired" with grey rows);
// such a picture is refused rather than shown half broken.
void OnJpegMessage(j_common_ptr info, int level) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  if (level < 0 && error->warningsAreErrors) std::longjmp(error->jump, 1);
}

void IgnoreJpegOutput(j_common_ptr) {}

void InstallJpegError(JpegError& error, bool warningsAreErrors) {
  jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.emit_message = OnJpegMessage;
  error.manager.output_message = IgnoreJpegOutput;
  error.warningsAreErrors = warningsAreErrors;
}

struct JpegDecoding {
  jpeg_decompress_struct info{};
  JpegError error{};
};

bool DecodeJpegInto(std::span<const std::uint8_t> bytes, Image& image, JpegDecoding& d) {
  InstallJpegError(d.error, true);
  d.info.err = &d.error.manager;
  if (setjmp(d.error.jump) != 0) {
    jpeg_destroy_decompress(&d.info);
    return false;
  }
  jpeg_create_decompress(&d.info);
  jpeg_mem_src(&d.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.info, TRUE);
  if (!SizeAllowed(d.info.image_width, d.info.image_height)) {
    jpeg_destroy_decompress(&d.info);
    return false;
  }
  d.info.out_color_space = JCS_RGB;  // libjpeg converts grey and YCbCr; CMYK ends in an error
  jpeg_start_decompress(&d.info);
  const std::size_t width = d.info.output_width;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(d.info.output_height);
  image.channels = 4;
  image.pixels.resize(width * d.info.output_height * 4);
  while (d.info.output_scanline < d.info.output_height) {
    std::uint8_t* row = image.pixels.data() + std::size_t{d.info.output_scanline} * width * 4;
    JSAMPROW rows[] = {row};
    jpeg_read_scanlines(&d.info, rows, 1);
    // Widen RGB to RGBA in place, from the right so no source byte is overwritten unread.
    for (std::size_t x = width; x-- > 0;) {
      const std::uint8_t r = row[x * 3], g = row[x * 3 + 1], b = row[x * 3 + 2];
      row[x * 4] = r;
      row[x * 4 + 1] = g;
      row[x * 4 + 2] = b;
      row[x * 4 + 3] = 255;
    }
  }
  jpeg_finish_decompress(&d.info);
  jpeg_destroy_decompress(&d.info);
  return true;
}

struct JpegEncoding {
  jpeg_compress_struct info{};
  JpegError error{};
  unsigned char* buffer = nullptr;  // malloc'ed by libjpeg's memory destination
  unsigned long size = 0;
  std::vector<std::uint8_t> row;  // RGB copy of an RGBA row
};

bool EncodeJpegInto(const Image& image, int quality, JpegEncoding& e) {
  InstallJpegError(e.error, false);
  e.info.err = &e.error.manager;
  if (setjmp(e.error.jump) != 0) {
    jpeg_destroy_compress(&e.info);
    return false;
  }
  jpeg_create_compress(&e.info);
  jpeg_mem_dest(&e.info, &e.buffer, &e.size);
  e.info.image_width = static_cast<JDIMENSION>(image.width);
  e.info.image_height = static_cast<JDIMENSION>(image.height);
  e.info.input_components = 3;
  e.info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&e.info);
  jpeg_set_quality(&e.info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&e.info, TRUE);
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t stride = width * static_cast<std::size_t>(image.channels);
  while (e.info.next_scanline < e.info.image_height) {
    const std::uint8_t* source = image.pixels.data() + std::size_t{e.info.next_scanline} * stride;
    JSAMPROW rows[1];
    if (image.channels == 3) {
      rows[0] = const_cast<std::uint8_t*>(source);  // libjpeg only reads input rows
    } else {
      for (std::size_t x = 0; x < width; ++x) std::copy_n(source + x * 4, 3, &e.row[x * 3]);
      rows[0] = e.row.data();
    }
    jpeg_write_scanlines(&e.info, rows, 1);
  }
  jpeg_finish_compress(&e.info);
  jpeg_destroy_compress(&e.info);
  return true;
}

}  // namespace

std::optional<Image> DecodeImage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0) return DecodePng(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    Image image;
    JpegDecoding decoding;
    if (DecodeJpegInto(bytes, image, decoding)) return image;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality) {
  if (!Encodable(image)) return {};
  JpegEncoding encoding;
  encoding.row.resize(static_cast<std::size_t>(image.width) * 3);
  const bool ok = EncodeJpegInto(image, quality, encoding);
  std::vector<std::uint8_t> out;
  if (ok) out.assign(encoding.buffer, encoding.buffer + encoding.size);
  std::free(encoding.buffer);
  return out;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  if (!Encodable(image)) return {};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr) == 0)
    return {};
  std::vector<std::uint8_t> out(size);
  if (png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr) == 0)
    return {};
  out.resize(size);
  return out;
}

bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  // The bytes go to a fresh file beside the target and replace it by rename, so a reader (or a
  // crash) sees the old file or the new one, never half of one.
  static std::atomic<unsigned> counter{0};
  const std::string temporary =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      ok = false;
    }
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace engine
