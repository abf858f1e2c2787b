// Small generic pairs; TupleInt carries a hand's two totals.
#pragma once

// Pairs two values, value-initialized by default and compared member by member; the integer
// version adds the smaller and the larger.
template <typename T1, typename T2>
struct Tuple {
  T1 first{};
  T2 second{};

  constexpr Tuple() = default;
  constexpr Tuple(T1 firstValue, T2 secondValue) : first(firstValue), second(secondValue) {}

  friend constexpr bool operator==(const Tuple&, const Tuple&) = default;
};

struct TupleInt : Tuple<int, int> {
  using Tuple<int, int>::Tuple;

  static constexpr TupleInt zero() { return TupleInt(0, 0); }
  // The order of the members does not matter: (7, 17) and (17, 7) both give 7 here and 17 from
  // Max.
  static constexpr int Min(const TupleInt& t) { return t.first < t.second ? t.first : t.second; }
  static constexpr int Max(const TupleInt& t) { return t.first < t.second ? t.second : t.first; }
};
