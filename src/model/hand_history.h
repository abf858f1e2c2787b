// The hand history: the last hands settled, kept in the player's record one entry a hand in a
// ring of slots, so that writing a hand costs one entry and a damaged entry costs one hand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/hand_history_record.h"

namespace VelModel {

class VelHandHistory {
 public:
  static constexpr int kHandsKept = 500;

  struct Entry {
    int number = 0;  // the hand's place in the history, from 1 for the first hand ever kept
    std::optional<VelHandHistoryRecord> record;  // none: the stored entry is damaged
    std::string problem;                         // why it could not be read
  };

  // Writes the hand into the caller's batch of writes (the settlement's); the oldest of the
  // kept hands makes room for it.
  static void Add(const VelHandHistoryRecord& record);
  // The hands kept, newest first; at most `count` of them (all when count is negative).
  static std::vector<Entry> Newest(int count = -1);
  static int HandsKept();
};

}  // namespace VelModel
