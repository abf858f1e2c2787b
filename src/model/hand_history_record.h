// One settled hand as the hand history keeps it: when and where it was played, the seeds its
// shoe came from, every card of every hand, the player's commands, each hand's result and net,
// and whether it verified when it was written. Stored as one line of text that ends in a
// checksum, so that a damaged or altered line is known for what it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/card.h"
#include "model/city.h"
#include "model/hand_playout.h"

namespace VelModel {

// What the check said when the hand was written.
enum class VelHandVerdict : char {
  Verified = 'V',     // the commitment, the shoe, the cards, the results and the nets hold
  Failed = 'F',       // something does not
  Uncommitted = 'U',  // dealt without a committed shuffle: the cards follow the rules, the
                      // shuffle cannot be checked
};

struct VelHandHistoryRecord {
  std::int64_t time = 0;  // when it was settled, seconds since 1970-01-01 UTC
  VelCity city = VelCity::LasVegas;
  int minimumBet = 0;
  int maximumBet = 0;
  int decks = 1;
  std::uint64_t handNumber = 0;  // the hand's number in the player's seeds; 0 without them
  std::string commitment;        // lowercase hex; empty without a committed shuffle
  std::string secretSeed;        // lowercase hex, revealed once the hand is over
  std::string playerSeed;        // the player's own seed, as set
  int stake = 0;                 // the bet the hand was dealt with
  std::string commands;          // the player's commands in order (see VelHandCommand)
  std::vector<VelPlayedHand> hands;
  std::vector<VelCard> dealer;
  int insurance = 0;
  long long insuranceNet = 0;
  long long net = 0;  // the whole hand, insurance included
  VelHandVerdict verdict = VelHandVerdict::Uncommitted;

  bool Committed() const { return !commitment.empty(); }
  bool operator==(const VelHandHistoryRecord&) const = default;

  std::string ToText() const;
  // None for a text that is damaged, altered without its checksum, or of an unknown form;
  // `why` (when given) then says which.
  static std::optional<VelHandHistoryRecord> FromText(std::string_view text,
                                                      std::string* why = nullptr);
};

// "AS", "TH", "7C": the rank (A, 2-9, T, J, Q, K) and the suit's initial.
std::string CardCode(const VelCard& card);
std::optional<VelCard> CardFromCode(std::string_view code);
// "A♠", "10♥": as a player reads a card.
std::string CardLabel(const VelCard& card);
// "AS 10H KD": as a plain-text line shows cards.
std::string CardsText(const std::vector<VelCard>& cards);

// CRC-32 (the one of zip and PNG) of the bytes.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace VelModel
