// What a step of the service gives back: its value, or a Failure saying why there is none.
// The payload parsers, the stores, start-up and the operator's commands all answer this way.
// A failure's code is the wire error a client is answered with; its text says what failed,
// in words for the operator (a store has already logged the database's own words).
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "wire/error_codes.h"

namespace server {

struct Failure {
  std::int32_t code = wire::kGeneralError;
  std::string text;
};

// Expected<> is a success without a value.
template <class T = void>
class [[nodiscard]] Expected {
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  Expected() requires std::is_void_v<T>
  = default;
  Expected(Value value) requires(!std::is_void_v<T>) : state_(std::move(value)) {}
  Expected(Failure failure) : state_(std::move(failure)) {}
  // From an Expected of a type that converts, such as a derived class's pointer.
  template <class U>
  requires(!std::is_same_v<U, T> && std::is_convertible_v<U, Value>) Expected(Expected<U> other)
      : state_(other ? Storage(std::in_place_index<0>, std::move(*other))
                     : Storage(std::in_place_index<1>, std::move(other).failure())) {}

  explicit operator bool() const { return state_.index() == 0; }

  Value& operator*() & { return std::get<0>(state_); }
  const Value& operator*() const& { return std::get<0>(state_); }
  Value&& operator*() && { return std::get<0>(std::move(state_)); }
  Value* operator->() { return &std::get<0>(state_); }
  const Value* operator->() const { return &std::get<0>(state_); }

  const Failure& failure() const& { return std::get<1>(state_); }
  Failure&& failure() && { return std::get<1>(std::move(state_)); }

 private:
  using Storage = std::variant<Value, Failure>;
  Storage state_;
};

}  // namespace server
