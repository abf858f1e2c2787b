/*
 * Keeps hands in a ring of slots addressed by a running count of hands added. The count modulo
 * kHandsKept is the slot for the next hand, and reading walks back from the count to recover both
 * slots and hand numbers. An unreadable entry is returned with its problem instead of ending the
 * walk.
 */
#include "model/hand_history.h"

#include <algorithm>
#include <climits>

#include "engine/services/key_value_store.h"
#include "model/player_preferences.h"

namespace VelModel {

void VelHandHistory::Add(const VelHandHistoryRecord& record) {
  const int count = VelPlayerPreferences::HandHistoryCount();
  engine::StoreBatch batch;  // the entry and the count together, or neither
  // At count 500 the 501st hand goes to slot 0, over hand 1.
  VelPlayerPreferences::SetHandHistoryEntry(count % kHandsKept, record.ToText());
  // Capped before adding, so the count stops at INT_MAX instead of overflowing.
  VelPlayerPreferences::SetHandHistoryCount(std::min(count, INT_MAX - 1) + 1);
}

int VelHandHistory::HandsKept() {
  return std::min(VelPlayerPreferences::HandHistoryCount(), kHandsKept);
}

std::vector<VelHandHistory::Entry> VelHandHistory::Newest(int count) {
  const int total = VelPlayerPreferences::HandHistoryCount();
  const int kept = HandsKept();
  const int wanted = count < 0 ? kept : std::min(count, kept);
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(wanted));
  for (int i = 0; i < wanted; ++i) {
    // With total 502, the newest hand has index 501, slot 1 and number 502.
    const int index = total - 1 - i;
    Entry entry;
    entry.number = index + 1;
    const std::string text = VelPlayerPreferences::HandHistoryEntry(index % kHandsKept);
    if (text.empty())
      entry.problem = "the record is missing";
    else
      entry.record = VelHandHistoryRecord::FromText(text, &entry.problem);
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace VelModel
