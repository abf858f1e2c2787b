/*
 * Puts a stored hand into words, building larger texts from smaller ones: cards with their total
 * go into hands, and these with the time, table and verdict into the history line or the shared
 * text. Totals are worked out again from the cards, while results, nets and the verdict are shown
 * as recorded.
 */
#include "model/hand_history_text.h"

#include <ctime>

#include "model/hand.h"
#include "model/number_format.h"

namespace VelModel {

namespace {

std::string Total(const std::vector<VelCard>& cards) {
  VelHand hand;
  for (const VelCard& card : cards) hand.AddCard(card);
  return std::to_string(hand.CardValue());
}

}  // namespace

std::string HistoryTime(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  // A time whose year does not fit the calendar structure gives no local time and shows as "?".
  if (!localtime_r(&t, &local)) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

const char* VerdictText(VelHandVerdict verdict) {
  switch (verdict) {
    case VelHandVerdict::Verified: return "verified";
    case VelHandVerdict::Failed: return "NOT VERIFIED";
    case VelHandVerdict::Uncommitted: return "no commitment";
  }
  return "";
}

std::string HistoryTable(const VelHandHistoryRecord& record) {
  return VelCitySpokenName(VelCityName(record.city)) + " " + FormatN0(record.minimumBet) + "-" +
         FormatN0(record.maximumBet) + ", " + std::to_string(record.decks) +
         (record.decks == 1 ? " deck" : " decks");
}

std::string HistoryCards(const std::vector<VelCard>& cards, bool symbols) {
  std::string text;
  for (const VelCard& card : cards) {
    if (!text.empty()) text += ' ';
    // CardsText takes a list, so each card is passed as a list of one; both notations then share
    // the spacing above.
    text += symbols ? CardLabel(card) : CardsText({card});
  }
  return text + " (" + Total(cards) + ")";
}

std::string HistoryHands(const VelHandHistoryRecord& record, bool symbols) {
  std::string text;
  for (const VelPlayedHand& hand : record.hands) {
    if (!text.empty()) text += "; ";
    text += HistoryCards(hand.cards, symbols) + " " + VelHandOutcomeName(hand.outcome) + " " +
            FormatSignedN0(hand.net);
  }
  // Shown only when insurance was bought: a stake of 50 reads "+50" or "-50".
  if (record.insurance > 0) text += "; insurance " + FormatSignedN0(record.insuranceNet);
  return text;
}

std::string HistoryLine(const VelHandHistory::Entry& entry) {
  const std::string number = "#" + std::to_string(entry.number);
  // A damaged entry has a number and a problem but no record, so it must return before the record
  // is dereferenced below.
  if (!entry.record) return number + "  DAMAGED: " + entry.problem;
  const VelHandHistoryRecord& r = *entry.record;
  return number + "  " + HistoryTime(r.time) + "  " + HistoryTable(r) + "  bet " +
         FormatN0(r.stake) + "  you " + HistoryHands(r, false) + "  dealer " +
         HistoryCards(r.dealer, false) + "  net " + FormatSignedN0(r.net) + "  " +
         VerdictText(r.verdict);
}

std::string HandShareText(const VelHandHistoryRecord& r) {
  std::string text =
      "My hand of Orvanta blackjack, " + HistoryTime(r.time) + " at " + HistoryTable(r) + ":\n";
  text += "Bet " + FormatN0(r.stake) + ". Me: " + HistoryHands(r, true) + ".\n";
  text += "Dealer: " + HistoryCards(r.dealer, true) + ". Net " + FormatSignedN0(r.net) + ".\n";
  // Without a commitment there is nothing to check the seeds against, so they are left out. The
  // player's seed appears as its own characters, not as hex.
  if (r.Committed()) {
    text += "Hand " + std::to_string(r.handNumber) + ", commitment " + r.commitment +
            ", secret seed " + r.secretSeed + ", my seed \"" + r.playerSeed +
            "\": " + VerdictText(r.verdict) + ".\n";
  }
  return text;
}

}  // namespace VelModel
