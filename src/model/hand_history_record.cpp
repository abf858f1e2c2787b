/*
 * Turns a settled hand into one line of text and back, and holds the card notations and the
 * checksum that line needs. Reading undoes writing in a fixed order: the checksum is compared
 * first, then the fields are counted, then each is parsed by its position, and the first failure
 * yields a reason instead of a record. The writer's field order, the reader's indices and the
 * field count must therefore change together. The verdict is carried as stored; whether the hand
 * follows the rules is not judged here.
 */
#include "model/hand_history_record.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "model/hex.h"

namespace VelModel {

namespace {

// "R1|time|city|min|max|decks|hand number|commitment|secret seed|player seed (hex of its
// bytes)|stake|commands|hands|dealer|insurance:net|net|verdict|crc"; the hands are
// "cards,stake,result,net" joined by ';', cards in CardCode form one after the other, and the
// checksum is the CRC-32 of everything before it, as 8 hex digits.
constexpr std::string_view kVersion = "R1";
// Counts the version and the checksum too. The reader cuts the checksum off before splitting, so
// it expects 17 parts.
constexpr std::size_t kFields = 18;
constexpr std::string_view kRanks = "A23456789TJQK";
constexpr std::string_view kSuits = "CHSD";  // in the order of VelCardSuit

// Empty parts are kept: "a||b" gives three and an empty text gives one. The parts are views, valid
// only as long as the text behind them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The whole text must be the number: "12x", an empty field or a value too large for T is refused.
// On "12x" the 12 has already been stored in `out`, so callers must drop the target after a
// failure.
template <class T>
bool ReadNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Lower case only, as the writer produces. An empty text passes, which lets a hand without a
// commitment be read.
bool IsHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return text.size() % 2 == 0;
}

std::string CardRun(const std::vector<VelCard>& cards) {
  std::string text;
  for (const VelCard& card : cards) text += CardCode(card);
  return text;
}

// Appends to `cards`, and an empty run succeeds without adding one. Cards read before a bad code
// stay in the vector.
bool ReadCardRun(std::string_view text, std::vector<VelCard>& cards) {
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const std::optional<VelCard> card = CardFromCode(text.substr(i, 2));
    if (!card) return false;
    cards.push_back(*card);
  }
  return true;
}

// Checks the letters but not whether their order makes sense; no commands at all is accepted, as a
// dealt natural needs none.
bool IsCommandText(std::string_view text) {
  return text.find_first_not_of("HSDPBI") == std::string_view::npos;
}

std::optional<VelHandHistoryRecord> Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::string CardCode(const VelCard& card) {
  const int rank = card.Rank();
  const int suit = static_cast<int>(card.Suit());
  if (rank < 1 || rank > 13 || suit < 0 || suit > 3) return "??";
  return {kRanks[static_cast<std::size_t>(rank - 1)], kSuits[static_cast<std::size_t>(suit)]};
}

// The position in each table is the value: "TH" finds T at 9, so rank 10, and H at 1, so the suit
// numbered 1. Reordering either table would change the meaning of lines already stored.
std::optional<VelCard> CardFromCode(std::string_view code) {
  if (code.size() != 2) return std::nullopt;
  const std::size_t rank = kRanks.find(code[0]);
  const std::size_t suit = kSuits.find(code[1]);
  if (rank == std::string_view::npos || suit == std::string_view::npos) return std::nullopt;
  return VelCard(static_cast<VelCardSuit>(suit), static_cast<int>(rank) + 1);
}

std::string CardLabel(const VelCard& card) {
  static constexpr std::array<const char*, 4> kSymbols = {"\u2663", "\u2665", "\u2660", "\u2666"};
  const int rank = card.Rank();
  const int suit = static_cast<int>(card.Suit());
  if (rank < 1 || rank > 13 || suit < 0 || suit > 3) return "?";
  const std::string face = rank == 10 ? "10" : std::string(1, kRanks[std::size_t(rank - 1)]);
  return face + kSymbols[static_cast<std::size_t>(suit)];
}

std::string CardsText(const std::vector<VelCard>& cards) {
  std::string text;
  for (const VelCard& card : cards) {
    if (!text.empty()) text += ' ';
    const std::string code = CardCode(card);
    text += code[0] == 'T' ? "10" + code.substr(1) : code;
  }
  return text;
}

// The table is built on the first call and shared by later ones. The text "123456789" gives
// cbf43926, a quick test after any change here.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string VelHandHistoryRecord::ToText() const {
  std::string text(kVersion);
  auto field = [&text](std::string_view value) {
    text += '|';
    text += value;
  };
  field(std::to_string(time));
  field(std::to_string(static_cast<int>(city)));
  field(std::to_string(minimumBet));
  field(std::to_string(maximumBet));
  field(std::to_string(decks));
  field(std::to_string(handNumber));
  field(commitment);
  field(secretSeed);
  // Written as hex because a seed holding '|' or a line break would otherwise split the record.
  field(HexOf(playerSeed));
  field(std::to_string(stake));
  field(commands);
  std::string handsText;
  for (const VelPlayedHand& hand : hands) {
    if (!handsText.empty()) handsText += ';';
    handsText += CardRun(hand.cards) + ',' + std::to_string(hand.stake) + ',' +
                 VelHandOutcomeName(hand.outcome) + ',' + std::to_string(hand.net);
  }
  field(handsText);
  field(CardRun(dealer));
  field(std::to_string(insurance) + ':' + std::to_string(insuranceNet));
  field(std::to_string(net));
  field(std::string(1, static_cast<char>(verdict)));
  // The last bar goes in before the checksum is taken, so the checksum covers it; the reader sums
  // the same stretch, up to and including that bar.
  text += '|';
  char crc[9];
  // Padded with zeros because the reader insists on exactly eight digits; the ninth char of the
  // buffer is the terminating null.
  std::snprintf(crc, sizeof crc, "%08x", Crc32(text));
  text += crc;
  return text;
}

std::optional<VelHandHistoryRecord> VelHandHistoryRecord::FromText(std::string_view text,
                                                                   std::string* why) {
  const std::size_t last = text.rfind('|');
  if (last == std::string_view::npos || text.substr(0, kVersion.size() + 1) != "R1|")
    return Refuse(why, "not a hand record");
  std::uint32_t crc = 0;
  const std::string_view crcText = text.substr(last + 1);
  const auto [end, ec] = std::from_chars(crcText.data(), crcText.data() + crcText.size(), crc, 16);
  if (crcText.size() != 8 || ec != std::errc() || end != crcText.data() + crcText.size() ||
      crc != Crc32(text.substr(0, last + 1)))
    return Refuse(why, "its checksum does not match: the record is damaged or was altered");
  const std::vector<std::string_view> f = Split(text.substr(0, last), '|');
  if (f.size() != kFields - 1) return Refuse(why, "it has the wrong number of fields");

  VelHandHistoryRecord r;
  int city = 0;
  // The city is read as an int and its range checked before the cast, so no value past the last
  // city enters the enum. Other numbers, apart from the deck count, need only fit their type; the
  // hand number is unsigned, so a minus sign is refused.
  if (!ReadNumber(f[1], r.time) || !ReadNumber(f[2], city) || city < 0 ||
      city > static_cast<int>(VelCity::MonteCarlo) || !ReadNumber(f[3], r.minimumBet) ||
      !ReadNumber(f[4], r.maximumBet) || !ReadNumber(f[5], r.decks) || r.decks < 1 || r.decks > 8 ||
      !ReadNumber(f[6], r.handNumber) || !IsHex(f[7]) || !IsHex(f[8]) || !IsHex(f[9]) ||
      !ReadNumber(f[10], r.stake) || !IsCommandText(f[11]))
    return Refuse(why, "a field of its table, seeds, stake or commands is unreadable");
  r.city = static_cast<VelCity>(city);
  r.commitment = std::string(f[7]);
  r.secretSeed = std::string(f[8]);
  // IsHex has already accepted this field, so the conversion succeeds and the fallback is not
  // used.
  r.playerSeed = BytesOfHex(f[9]).value_or(std::string());
  r.commands = std::string(f[11]);
  // An empty hands field splits into one empty part, which lacks the four values of a hand, so a
  // record without hands is refused.
  for (std::string_view handText : Split(f[12], ';')) {
    const std::vector<std::string_view> h = Split(handText, ',');
    VelPlayedHand hand;
    std::optional<VelHandOutcome> outcome;
    if (h.size() != 4 || !ReadCardRun(h[0], hand.cards) || !ReadNumber(h[1], hand.stake) ||
        !(outcome = VelHandOutcomeByName(h[2])) || !ReadNumber(h[3], hand.net))
      return Refuse(why, "one of its hands is unreadable");
    hand.outcome = *outcome;
    r.hands.push_back(std::move(hand));
  }
  const std::vector<std::string_view> insurance = Split(f[14], ':');
  if (!ReadCardRun(f[13], r.dealer) || insurance.size() != 2 ||
      !ReadNumber(insurance[0], r.insurance) || !ReadNumber(insurance[1], r.insuranceNet) ||
      !ReadNumber(f[15], r.net) || f[16].size() != 1)
    return Refuse(why, "its dealer's cards, insurance or net is unreadable");
  const char verdict = f[16][0];
  // The letters are the enum's own values, so after this test the cast below gives a real verdict.
  // A new verdict must be added here as well.
  if (verdict != 'V' && verdict != 'F' && verdict != 'U')
    return Refuse(why, "its verdict is unreadable");
  r.verdict = static_cast<VelHandVerdict>(verdict);
  return r;
}

}  // namespace VelModel
