// `--history [N]` and `--verify-history`: the hand history read from the player's record (the
// store installed), printed or checked hand by hand.
#pragma once

#include <string>

namespace app {

// Hands `--history` prints when it is given no number.
inline constexpr int kHistoryHandsShown = 20;

// The newest `count` hands, newest first, one line each. Returns the exit code.
int PrintHandHistory(int count, std::string& out);
// Checks every kept hand, oldest first: every hand that does not verify and every damaged
// entry is named, then a summary. 0 when every hand holds, 1 when one does not (the first of
// them is named again last).
int VerifyHandHistory(std::string& out);

}  // namespace app
