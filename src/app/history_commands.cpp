/*
 * Answers the two history commands by appending text to the caller's string and returning an exit
 * code. Both take their entries from VelHandHistory::Newest; printing keeps that order, while
 * verifying walks it backwards and sorts each hand into verified, uncommitted or failed.
 */
#include "app/history_commands.h"

#include <vector>

#include "model/hand_history.h"
#include "model/hand_history_check.h"
#include "model/hand_history_text.h"

namespace app {

using VelModel::VelHandHistory;

int PrintHandHistory(int count, std::string& out) {
  const std::vector<VelHandHistory::Entry> entries = VelHandHistory::Newest(count);
  if (entries.empty()) {
    out += "No hands played yet.\n";
    return 0;
  }
  // Uses the number of entries found, which may be smaller than the count asked for.
  out += "The last " + std::to_string(entries.size()) + " hand" + (entries.size() == 1 ? "" : "s") +
         ", newest first:\n";
  for (const VelHandHistory::Entry& entry : entries) out += VelModel::HistoryLine(entry) + "\n";
  return 0;
}

int VerifyHandHistory(std::string& out) {
  std::vector<VelHandHistory::Entry> entries = VelHandHistory::Newest();
  int verified = 0, uncommitted = 0, failed = 0;
  std::string first;
  // Newest first becomes oldest first here, so the first failure kept for the last line is the
  // oldest one.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const VelHandHistory::Entry& entry = *it;
    const std::string name = "hand #" + std::to_string(entry.number);
    std::string problem;
    if (!entry.record) {
      problem = "its record is damaged or was altered (" + entry.problem + ")";
    } else {
      problem = VelModel::CheckHandRecord(*entry.record).problem;
      if (problem.empty()) {
        // The conditional picks which of the two counters is raised. Each hand lands in exactly
        // one of three, so 10 hands may be 7 verified, 2 uncommitted and 1 failed.
        ++(entry.record->Committed() ? verified : uncommitted);
        continue;
      }
    }
    ++failed;
    const std::string when =
        entry.record ? " (" + VelModel::HistoryTime(entry.record->time) + ")" : "";
    out += name + when + " does not verify: " + problem + "\n";
    if (first.empty()) first = name + when;
  }
  const int total = static_cast<int>(entries.size());
  out += std::to_string(total) + " hand" + (total == 1 ? "" : "s") +
         " checked: " + std::to_string(verified) + " verified";
  if (uncommitted > 0)
    out += ", " + std::to_string(uncommitted) +
           " dealt without a commitment (their cards, results and nets follow the rules; their "
           "shuffle cannot be checked)";
  if (failed > 0) out += ", " + std::to_string(failed) + " that do not verify";
  out += ".\n";
  // Uncommitted hands do not affect the exit code, and an empty history also returns 0.
  if (failed == 0) return 0;
  out += "The first hand that does not verify: " + first + ".\n";
  return 1;
}

}  // namespace app
