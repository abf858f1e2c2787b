// MD5 (RFC 1321) in portable C++, so that the request signature is the same code on every
// platform the game runs on, the browser included.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace wire {

class Md5 {
 public:
  Md5();
  void Update(std::string_view bytes);
  std::array<std::uint8_t, 16> Finish();

 private:
  void Block(const std::uint8_t* block);
  std::uint32_t state_[4];
  std::uint64_t length_ = 0;  // bytes seen
  std::uint8_t buffer_[64];
  std::size_t buffered_ = 0;
};

}  // namespace wire
