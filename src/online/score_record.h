// One score record as exchanged with the leaderboard service: a member-ordered key/value map
// with typed access to the members the service knows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "wire/value.h"

namespace online {

class ScoreRecord {
 public:
  ScoreRecord() = default;
  explicit ScoreRecord(wire::Map members) : members_(std::move(members)) {}
  virtual ~ScoreRecord() = default;
  ScoreRecord(const ScoreRecord&) = default;
  ScoreRecord& operator=(const ScoreRecord&) = default;
  ScoreRecord(ScoreRecord&&) = default;
  ScoreRecord& operator=(ScoreRecord&&) = default;

  // Missing members read as "", 0, the 1970 epoch or an empty map. Texts are the value's
  // text form; the 64-bit reads parse that text as a decimal integer, 0 when it does not.
  std::string playername() const { return Text("playername"); }
  void SetPlayername(std::string_view name) { Set("playername", wire::Value(name)); }
  std::string playerid() const { return Text("playerid"); }
  void SetPlayerid(std::string_view id) { Set("playerid", wire::Value(id)); }
  std::int64_t points() const { return Integer("points"); }
  void SetPoints(std::int64_t points) {
    Set("points", wire::Value(static_cast<long long>(points)));
  }
  std::string source() const { return Text("source"); }
  void SetSource(std::string_view source) { Set("source", wire::Value(source)); }
  std::int64_t rank() const { return Integer("rank"); }
  void SetRank(std::int64_t rank) { Set("rank", wire::Value(static_cast<long long>(rank))); }
  std::string table() const { return Text("table"); }
  void SetTable(std::string_view table) { Set("table", wire::Value(table)); }
  wire::Date date() const;
  void SetDate(wire::Date date);
  // A copy: changing it changes nothing until it is given back through SetFields.
  wire::Map fields() const;
  void SetFields(wire::Map fields) { Set("fields", wire::Value(std::move(fields))); }

  const wire::Value* Get(std::string_view key) const { return members_.Find(key); }
  // Replaces the value of an existing key, or adds the key.
  void Set(std::string_view key, wire::Value value) { members_.Set(key, std::move(value)); }
  bool Remove(std::string_view key) { return members_.Remove(key); }

  const wire::Map& Members() const { return members_; }
  wire::Map& Members() { return members_; }

 private:
  std::string Text(std::string_view key) const;
  std::int64_t Integer(std::string_view key) const;

  wire::Map members_;
};

}  // namespace online
