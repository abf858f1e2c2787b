/*
 * Feeds the text to nlohmann's event parser, with Builder turning the events into one Value.
 * Scalars go through Put into the innermost open container; a container waits on the stack until
 * it closes and then goes through Put into its parent. What is put while the stack is empty is the
 * result. A handler that returns false stops the parse, and ReadJson then gives nullopt.
 */
#include "wire/json_reader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wire {

namespace {

constexpr std::int64_t kMostExact = std::int64_t{1} << 53;

// Builds values straight from the parser's events: no intermediate document, and the
// depth is checked before each container opens.
class Builder {
 public:
  using json = nlohmann::json;
  explicit Builder(const JsonLimits& limits) : limits_(limits) {}

  bool null() { return Put(Value()); }
  bool boolean(bool b) { return Put(Value(b)); }
  bool number_integer(json::number_integer_t i) {
    // Exactly 2^53 passes; 9007199254740993, one more, is refused because as a double it would
    // become 9007199254740992.
    if (limits_.exactIntegers && (i > kMostExact || i < -kMostExact)) return false;
    return Put(Value(static_cast<double>(i)));
  }
  bool number_unsigned(json::number_unsigned_t u) {
    if (limits_.exactIntegers && u > static_cast<json::number_unsigned_t>(kMostExact)) return false;
    return Put(Value(static_cast<double>(u)));
  }
  bool number_float(json::number_float_t d, const std::string&) { return Put(Value(d)); }
  bool string(std::string& s) { return Put(Value(std::move(s))); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Value(Map())); }
  bool start_array(std::size_t) { return Open(Value(List())); }
  bool key(std::string& k) {
    // Each open container has its own key slot, so a nested object cannot overwrite the key its
    // parent is waiting to use.
    keys_.back() = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  std::optional<Value> Take() {
    if (!done_) return std::nullopt;
    return std::move(result_);
  }

 private:
  bool Count() { return ++values_ <= limits_.maxValues; }

  bool Put(Value v) {
    if (!Count()) return false;
    if (stack_.empty()) {
      result_ = std::move(v);
      done_ = true;
      return true;
    }
    Value& top = stack_.back();
    if (Map* m = top.AsMap()) {
      m->Set(keys_.back(), std::move(v));
    } else {
      top.AsList()->push_back(std::move(v));
    }
    return true;
  }

  bool Open(Value container) {
    // With maxDepth 2, "[[1]]" is read and "[[[1]]]" fails at its third bracket.
    if (!Count() || stack_.size() >= limits_.maxDepth) return false;
    stack_.push_back(std::move(container));
    keys_.emplace_back();
    return true;
  }

  bool Close() {
    Value finished = std::move(stack_.back());
    stack_.pop_back();
    keys_.pop_back();
    // Put counts it again, so the total stays right: "[1,2]" goes 1, 2, 3, back to 2 here, then 3.
    --values_;  // counted when it opened
    return Put(std::move(finished));
  }

  // Held by reference, so the limits must outlive the builder.
  const JsonLimits& limits_;
  std::vector<Value> stack_;
  std::vector<std::string> keys_;
  Value result_;
  std::size_t values_ = 0;
  bool done_ = false;
};

}  // namespace

std::optional<Value> ReadJson(std::string_view text, const JsonLimits& limits) {
  Builder builder(limits);
  bool ok = false;
  try {
    // The final true demands that the whole text be used up, so anything but whitespace after the
    // value fails.
    ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                   nlohmann::json::input_format_t::json, true);
  } catch (const std::exception&) {
    // An exception while building, such as a failed allocation, also ends as nullopt.
    return std::nullopt;
  }
  if (!ok) return std::nullopt;
  return builder.Take();
}

}  // namespace wire
