// A kept hand in words: the lines `--history` prints and the panel shows, and the text a
// player shares.
#pragma once

#include <cstdint>
#include <string>

#include "model/hand_history.h"
#include "model/hand_history_record.h"

namespace VelModel {

// "2027-01-03 04:12", in the local time zone.
std::string HistoryTime(std::int64_t time);
// "verified", "NOT VERIFIED", "no commitment".
const char* VerdictText(VelHandVerdict verdict);
// "London 100-20,000, 6 decks".
std::string HistoryTable(const VelHandHistoryRecord& record);
// Cards with their total: "10♥ 6♠ 5♣ (21)" with symbols, "10H 6S 5C (21)" without.
std::string HistoryCards(const std::vector<VelCard>& cards, bool symbols);
// Each of the player's hands with its result and net: "10H 6S 5C (21) Won +100".
std::string HistoryHands(const VelHandHistoryRecord& record, bool symbols);
// One line of `--history`: number, time, table, hands, dealer, net and verdict; a damaged entry
// says so.
std::string HistoryLine(const VelHandHistory::Entry& entry);
// The hand as a player shares it: a few lines anyone can read, with the seeds to check it.
std::string HandShareText(const VelHandHistoryRecord& record);

}  // namespace VelModel
