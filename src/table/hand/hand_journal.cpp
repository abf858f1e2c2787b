/*
 * Keeps the hand on the table as one line of text in the player's preferences and rewrites it as
 * stakes, payouts, the deal and commands come in. At start-up an undealt bet is refunded from that
 * text, while a dealt hand first lends its settings to the table and is then resumed. Resume gives
 * the chips back, restores the shoe, places the stake and deals; OnFrame then hands the recorded
 * commands to the game controller one at a time, and Commanded confirms each. The cached shoe and
 * seed texts must match the record, so a whole new record is set through SetRecord.
 */
#include "table/hand/hand_journal.h"

#include <charconv>
#include <climits>

#include "engine/core/log.h"
#include "engine/services/key_value_store.h"
#include "model/deck.h"
#include "model/hand_history.h"
#include "model/hex.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "table/chips/bet_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/hand/table_timing.h"
#include "table/scene/table_scene.h"

namespace VelController {

using VelModel::VelCard;
using VelModel::VelGameState;
using VelModel::VelPlayerPreferences;
using VelModel::VelPlayerWallet;

namespace {

// "H2|city|min|max|decks|stake|paid|dealt|stakeAtDeal|shoe|commands|secret|playerSeed|hand";
// a card is two characters, the suit's digit and the rank as a letter from 'a' (ace) to 'm'
// (king); the secret seed and the player's seed in hex (a player's seed may hold any character),
// the hand number in decimal, all three empty before the deal. "H1" records, written before the
// committed shuffle, end at the commands and are still read.
constexpr std::string_view kVersion = "H2";
constexpr std::string_view kVersionWithoutSeeds = "H1";

// Splits at each bar and keeps empty fields, so "a||b" gives three and an empty text gives one.
// FromText depends on this, since it tells the versions apart by field count. The views point into
// text, which must outlive them.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t bar = text.find('|', start);
    fields.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

// The whole field has to be a number: "", "12x" and a value too large for int are all refused. out
// may already be changed when the result is false, so the caller must discard it.
bool ReadInt(std::string_view text, int& out, int lowest) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= lowest;
}

// Sums are formed in long long and clipped here, so INT_MAX + 5 becomes INT_MAX instead of
// wrapping to a negative amount.
int Saturated(long long value) {
  return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

// These letters must stay in step with VelHandCommand: FromText admits only them, and OnFrame
// casts them straight to the enum.
bool IsCommand(char c) {
  for (char known : {'H', 'S', 'D', 'P', 'B', 'I'})
    if (c == known) return true;
  return false;
}

// Moves chips between the wallet and the table outside the stake arithmetic: the stake of a
// hand taken back (positive) or payouts made before a crash given back (negative).
void AdjustWallet(int chips) {
  VelPlayerWallet& wallet = VelPlayerWallet::Standard();
  if (chips > 0) {
    wallet.AddCash(chips);
  } else if (chips < 0) {
    // The one caller passes stake minus paid, both zero or more, so chips is never INT_MIN and the
    // negation cannot overflow.
    wallet.PlaceBet(-chips);
    wallet.PayBet(1);
  }
}

}  // namespace

// --- the stored form --------------------------------------------------------------------------

std::string VelHandRecord::ShoeText() const {
  std::string text;
  text.reserve(shoe.size() * 2);
  for (const VelCard& card : shoe) {
    text += static_cast<char>('0' + static_cast<int>(card.Suit()));
    // Ranks start at 1, so a card of suit 2 and rank 10 is written "2j"; FromText reverses the
    // same arithmetic.
    text += static_cast<char>('a' + card.Rank() - 1);
  }
  return text;
}

void VelHandRecord::WriteText(std::string_view shoeText, std::string_view seedsText,
                              std::string& out) const {
  out.assign(kVersion);
  // The order here is the order in which FromText reads fields 1 to 8; changing one without the
  // other misreads stored hands.
  for (int n : {static_cast<int>(city), minimumBet, maximumBet, decks, stake, paid, dealt ? 1 : 0,
                stakeAtDeal}) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out += '|';
    out.append(digits, end);
  }
  out += '|';
  out += shoeText;
  out += '|';
  out += commands;
  out += '|';
  out += seedsText;
}

std::string VelHandRecord::SeedsText() const {
  // Two bars, with the one WriteText puts in front, make three empty fields, so a record without
  // seeds still has the 14 fields that FromText expects.
  if (!seeds) return "||";
  std::string text = VelModel::ToHex(seeds->secret);
  text += '|';
  text += VelModel::HexOf(seeds->playerSeed);
  text += '|';
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, seeds->handNumber).ptr);
  return text;
}

std::string VelHandRecord::ToText() const {
  std::string text;
  WriteText(ShoeText(), SeedsText(), text);
  return text;
}

// All or nothing: one bad field gives no record, so a half-read hand never reaches the wallet or
// the table.
std::optional<VelHandRecord> VelHandRecord::FromText(std::string_view text) {
  const std::vector<std::string_view> f = Fields(text);
  // Version and field count must agree: 14 fields for the form with seeds, 11 for the one without.
  // A text cut short before its last bar fails here.
  const bool withSeeds = f.size() == 14 && f[0] == kVersion;
  if (!withSeeds && !(f.size() == 11 && f[0] == kVersionWithoutSeeds)) return std::nullopt;
  VelHandRecord r;
  int city = 0;
  int dealt = 0;
  if (!ReadInt(f[1], city, 0) || city > static_cast<int>(VelModel::VelCity::MonteCarlo) ||
      !ReadInt(f[2], r.minimumBet, 1) || !ReadInt(f[3], r.maximumBet, 1) ||
      !ReadInt(f[4], r.decks, 1) || !ReadInt(f[5], r.stake, 0) || !ReadInt(f[6], r.paid, 0) ||
      !ReadInt(f[7], dealt, 0) || dealt > 1 || !ReadInt(f[8], r.stakeAtDeal, 0) ||
      f[9].size() % 2 != 0)
    return std::nullopt;
  r.city = static_cast<VelModel::VelCity>(city);
  r.dealt = dealt == 1;
  for (std::size_t i = 0; i < f[9].size(); i += 2) {
    const int suit = f[9][i] - '0';
    const int rank = f[9][i + 1] - 'a' + 1;
    // "2j" gives suit 2 and rank 10; the ranges are checked before the cast, so no card is built
    // from a stray character.
    if (suit < 0 || suit > 3 || rank < 1 || rank > VelCard::CardsPerSuit) return std::nullopt;
    r.shoe.emplace_back(static_cast<VelModel::VelCardSuit>(suit), rank);
  }
  for (char c : f[10])
    if (!IsCommand(c)) return std::nullopt;
  r.commands = std::string(f[10]);
  // Three empty fields mean no seeds. If just some are empty the block is entered, and an empty
  // hand number, for one, makes the record unreadable.
  if (withSeeds && !(f[11].empty() && f[12].empty() && f[13].empty())) {
    const std::optional<VelModel::VelSeed> secret = VelModel::SeedFromHex(f[11]);
    std::optional<std::string> playerSeed = VelModel::BytesOfHex(f[12]);
    VelModel::VelHandSeeds seeds;
    const auto [end, ec] =
        std::from_chars(f[13].data(), f[13].data() + f[13].size(), seeds.handNumber);
    if (!secret || !playerSeed || ec != std::errc() || end != f[13].data() + f[13].size())
      return std::nullopt;
    seeds.secret = *secret;
    seeds.playerSeed = std::move(*playerSeed);
    r.seeds = std::move(seeds);
  }
  return r;
}

// --- start of the game ------------------------------------------------------------------------

std::optional<VelHandRecord> VelHandJournal::Stored() {
  const std::string text = VelPlayerPreferences::HandOnTable();
  if (text.empty()) return std::nullopt;
  std::optional<VelHandRecord> record = VelHandRecord::FromText(text);
  // Kept as it is: it may be readable by a later version, and forgetting it forgets chips.
  if (!record)
    engine::Log::Error("The stored hand on the table is unreadable; leaving it as it is");
  return record;
}

// A bet of 50 that was never dealt adds 50 to the wallet, clears the stored text and returns 50; a
// second call finds nothing and returns 0. A dealt hand also gives 0 and is left alone.
int VelHandJournal::ReturnUndealtStake() {
  const std::optional<VelHandRecord> record = Stored();
  if (!record || record->dealt) return 0;
  {
    // The credit and the clearing share a batch, because a stored credit beside a stake still on
    // record would be paid again at the next start.
    engine::StoreBatch batch;
    VelPlayerWallet::Standard().AddCash(record->stake);
    VelPlayerPreferences::SetHandOnTable("");
  }
  if (record->stake > 0)
    engine::Log::Info("Returned a bet of " + std::to_string(record->stake) +
                      " chips that was never dealt to the wallet");
  return record->stake;
}

// Has to run before Resume, which deals the hand again only where the city and both limits equal
// the record's, and otherwise just returns the chips.
void VelHandJournal::TakePendingTable() {
  const std::optional<VelHandRecord> record = Stored();
  if (!record || !record->dealt) return;
  table::UseTableSettings({.minimumBet = record->minimumBet,
                           .maximumBet = record->maximumBet,
                           .decks = record->decks,
                           .city = record->city});
}

// --- recording --------------------------------------------------------------------------------

void VelHandJournal::Write() {
  // A dealt hand is stored even with a stake of 0, which is the state Resume writes after its
  // refund; only an undealt hand without chips clears the text.
  if (record.stake == 0 && !record.dealt) {
    VelPlayerPreferences::SetHandOnTable("");
    return;
  }
  record.WriteText(shoeText, seedsText, text);
  VelPlayerPreferences::SetHandOnTable(text);
}

// The texts are made from the record just moved in, so the move comes first. Write reuses them,
// which spares spelling out the shoe at each stake change or command.
void VelHandJournal::SetRecord(VelHandRecord newRecord) {
  record = std::move(newRecord);
  shoeText = record.ShoeText();
  seedsText = record.SeedsText();
}

void VelHandJournal::StakeChanged(int stakeOnTable) {
  // The settings follow the current table only until the deal; after it they stay those the hand
  // was dealt under, as Resume compares against them.
  if (!record.dealt) {
    record.city = VelGameController::CurrentCity;
    record.minimumBet = VelGameController::MinimumBet;
    record.maximumBet = VelGameController::MaximumBet;
    record.decks = VelGameController::DeckCount;
  }
  record.stake = stakeOnTable;
  Write();
}

void VelHandJournal::Paid(int amount) {
  // Payouts before the deal belong to no recorded hand and are ignored, as are amounts of zero or
  // less.
  if (!record.dealt || amount <= 0) return;
  record.paid = Saturated(static_cast<long long>(record.paid) + amount);
  Write();
}

bool VelHandJournal::Dealt(const VelModel::VelDeck& deck, int stakeAtDeal,
                           const std::optional<VelModel::VelHandSeeds>& seeds) {
  if (replaying) return true;  // the record already holds this deal
  // Kept for the failure path: if the commit fails, the old record and its cached texts come back
  // together, and a later Write does not store a deal that was refused.
  VelHandRecord before = record;
  VelHandRecord dealtRecord = record;
  dealtRecord.dealt = true;
  dealtRecord.stakeAtDeal = stakeAtDeal;
  dealtRecord.shoe = deck.Cards();
  dealtRecord.commands.clear();
  dealtRecord.paid = 0;
  dealtRecord.seeds = seeds;
  SetRecord(std::move(dealtRecord));
  engine::StoreBatch batch(engine::OnStoreFailure::Drop);
  Write();
  if (seeds) VelPlayerPreferences::SetHandNumber(seeds->handNumber);
  if (batch.Commit()) return true;
  SetRecord(std::move(before));
  return false;
}

// The letter is stored before true is returned, so the record is ahead of the table's action. In a
// replay nothing is appended; the count moves instead. With "HS" and one command replayed, only S
// from the journal itself is taken, and an H or a press by the player is refused.
bool VelHandJournal::Commanded(VelHandCommand command) {
  const char letter = static_cast<char>(command);
  if (replaying) {
    // While the hand is dealt again only its own commands are given, in their order.
    if (!issuing || replayed >= record.commands.size() || record.commands[replayed] != letter)
      return false;
    ++replayed;
    return true;
  }
  if (!record.dealt) return true;
  record.commands += letter;
  Write();
  return true;
}

void VelHandJournal::Closed() {
  // Must come before the record is emptied: it trims and logs the old hand and gives the table its
  // timing back. The empty record then makes Write clear the stored text.
  if (replaying) FinishReplay("closed");
  SetRecord(VelHandRecord{});
  Write();
}

void VelHandJournal::Settled(VelSettledHand settled) {
  if (record.dealt && KeepsHistory) {
    // The journal's own total replaces whatever the caller put in paid. The history entry is made
    // before Closed, which empties the record it is built from.
    settled.paid = record.paid;
    VelModel::VelHandHistory::Add(MakeHistoryRecord(record, settled));
  }
  Closed();
}

// --- resuming ---------------------------------------------------------------------------------

bool VelHandJournal::Resume(VelGameController& table) {
  std::optional<VelHandRecord> stored = Stored();
  if (!stored || !stored->dealt) return false;
  SetRecord(std::move(*stored));
  // Everything the hand had on the table goes back to the wallet, and what it had been paid
  // comes out again; dealing it again from there takes and pays the same chips.
  {
    engine::StoreBatch batch;
    // With 100 staked and 40 paid, 60 goes back to the wallet; with 150 paid, 50 is taken out.
    // Stake and paid are zeroed in the same batch, so an interruption afterwards cannot repeat the
    // adjustment.
    AdjustWallet(Saturated(static_cast<long long>(record.stake) - record.paid));
    record.stake = 0;
    record.paid = 0;
    Write();
  }
  VelPlayerController* seat = table.PlayerController.Get();
  const bool sameTable = record.city == VelGameController::CurrentCity &&
                         record.minimumBet == VelGameController::MinimumBet &&
                         record.maximumBet == VelGameController::MaximumBet;
  // Restore stands last in the condition, so the deck is not touched unless there is a seat and
  // the table matches.
  if (!seat || !sameTable || !table.Deck().Restore(record.shoe)) {
    engine::Log::Warning(
        "The stored hand cannot be dealt again here; its chips are back in the wallet");
    Closed();
    return false;
  }

  // The hand is the one whose commitment was shown before it was dealt.
  if (record.seeds && table.FairDeal) table.FairDeal->Dealt(*record.seeds);
  game = engine::Ref<VelGameController>(&table);
  // Set before the bet and the deal: Dealt then keeps the stored record instead of replacing it,
  // and Commanded turns away input that is not the journal's.
  replaying = true;
  replayed = 0;
  // The earlier timing is saved before it is fixed at zero; FinishReplay puts it back, also on the
  // failure path below, which reaches it through Closed.
  timingBefore = VelScene::TableTiming::Fixed();
  VelScene::TableTiming::Fix(0.0);
  if (table.BetController) table.BetController->PlaceBet(record.stakeAtDeal);
  // Chips the city's denominations do not make up are staked without pictures.
  if (seat->Bet() < record.stakeAtDeal) seat->PlaceBet(record.stakeAtDeal - seat->Bet());
  if (seat->Bet() != record.stakeAtDeal) {
    engine::Log::Warning(
        "The stored hand's stake cannot be placed again; its chips are back in the wallet");
    if (table.BetController) table.BetController->RemoveBet();
    Closed();
    return false;
  }
  engine::Log::Info("Resuming the hand left on the table: " + std::to_string(record.stakeAtDeal) +
                    " chips, " + std::to_string(record.commands.size()) + " commands");
  // Only starts the deal; the commands follow from OnFrame once the table asks for input.
  table.DealCards();
  return true;
}

void VelHandJournal::OnFrame(float /*dt*/) {
  if (!replaying) return;
  if (!game) {
    FinishReplay("stopped: the table is gone");
    return;
  }
  // Tested before the game state, so a hand whose commands have all been given counts as resumed
  // even if it has already ended.
  if (replayed >= record.commands.size()) {
    FinishReplay("resumed");
    return;
  }
  const VelGameState state = VelGameController::GameState();
  if (state == VelGameState::WaitForPlayerBets) {
    FinishReplay("stopped: the hand ended before its commands");
    return;
  }
  // A command is given only while the table waits for one and no action is running; until then the
  // frame passes and the same command is tried later.
  if ((state != VelGameState::WaitForPlayerInput && state != VelGameState::OfferInsurance) ||
      game->PlayerActionRunning())
    return;
  // Commanded raises replayed when it accepts, so an unchanged count after the call means a
  // refusal. issuing is true only around the call, which keeps other input out between frames.
  const std::size_t before = replayed;
  issuing = true;
  switch (static_cast<VelHandCommand>(record.commands[replayed])) {
    case VelHandCommand::Hit: game->PlayerDidHit(); break;
    case VelHandCommand::Stand: game->PlayerDidStand(); break;
    case VelHandCommand::DoubleDown: game->PlayerDidDoubleDown(); break;
    case VelHandCommand::Split: game->PlayerDidSplit(); break;
    case VelHandCommand::BuyInsurance: game->BuyInsurance(); break;
    case VelHandCommand::IgnoreInsurance: game->IgnoreInsurance(); break;
  }
  issuing = false;
  // A command the table no longer takes: the player goes on from here.
  if (replayed == before) FinishReplay("stopped: a command was refused");
}

// With "HHS" recorded and one command replayed, the record becomes "H", and new commands are
// appended after it. The min keeps resize from lengthening the string with null characters.
void VelHandJournal::FinishReplay(const char* outcome) {
  replaying = false;
  VelScene::TableTiming::Fix(timingBefore);
  // Commands not given again are dropped, so that the record shows the hand as it now stands.
  record.commands.resize(std::min(replayed, record.commands.size()));
  if (record.dealt) Write();
  engine::Log::Info(std::string("Hand on the table ") + outcome);
}

}  // namespace VelController
