/*
 * Decides whether an installed version text is older than a published number. Parts checks and
 * splits the text, and its part count then selects a decimal or a part-by-part comparison; text
 * that cannot be read gives false.
 */
#include "config/version_compare.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/io/number_text.h"

namespace VelModel {

namespace {

// The dot-separated whole-number parts of a version text, or nullopt when it is not one.
std::optional<std::vector<std::uint64_t>> Parts(std::string_view text) {
  std::vector<std::uint64_t> parts;
  for (;;) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    // The empty check rejects "", "1." and "1..2", since each leaves a part with no digits.
    if (part.empty() ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    std::uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Digits alone can still overflow 64 bits, which from_chars reports as an error.
    if (ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    parts.push_back(value);
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

}  // namespace

bool IsOlderThanPublished(std::string_view installedVersion, float publishedVersion) {
  const auto installed = Parts(installedVersion);
  if (!installed) return false;
  // The part count changes the result: against 1.9, "1.10" is the decimal 1.1 and older, while
  // "1.10.0" compares 10 with 9 and is not.
  if (installed->size() <= 2) {
    const std::optional<float> value = engine::ParseFloat(installedVersion);
    return value && *value < publishedVersion;
  }
  // The shortest fixed-point text that reads back as the same float: 1.1f is "1.1", not
  // "1.10000002384".
  const auto published = Parts(engine::ShortestFixedText(publishedVersion));
  if (!published) return false;
  const std::size_t count = std::max(installed->size(), published->size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t a = i < installed->size() ? (*installed)[i] : 0;
    const std::uint64_t b = i < published->size() ? (*published)[i] : 0;
    if (a != b) return a < b;
  }
  return false;
}

}  // namespace VelModel
