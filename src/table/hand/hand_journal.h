// The hand on the table, kept in the player record as it happens: the stake the moment it
// leaves the wallet (in the same write), and once dealt the shoe's order, the seeds it was
// shuffled by and every command of the player. A game that is closed or killed loses nothing: on the next start a bet that was
// never dealt goes back to the wallet, and a dealt hand is dealt again from the same shoe on the
// next visit to a table, the player's commands replayed until it stands where it stopped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "model/card.h"
#include "model/city.h"
#include "model/fairness/committed_shoe.h"
#include "table/hand/hand_history_writer.h"

namespace VelModel {
class VelDeck;
}

namespace VelController {

class VelGameController;

// The stored form of the hand on the table.
struct VelHandRecord {
  VelModel::VelCity city = VelModel::VelCity::LasVegas;
  int minimumBet = 5;
  int maximumBet = 10000;
  int decks = 1;
  int stake = 0;  // chips on the table: they have left the wallet
  int paid = 0;   // chips handed back while the hand was not yet settled
  bool dealt = false;
  int stakeAtDeal = 0;                  // the bet the hand was dealt with
  std::vector<VelModel::VelCard> shoe;  // the shoe in dealing order at the deal
  std::string commands;                 // the player's commands, one letter each
  // What the shoe was shuffled by; none in a record of a version before the committed shuffle.
  std::optional<VelModel::VelHandSeeds> seeds;

  std::string ToText() const;
  // The stored form written into out (whose storage is reused) with the shoe and the seeds as
  // ShoeText and SeedsText gave them.
  void WriteText(std::string_view shoeText, std::string_view seedsText, std::string& out) const;
  std::string ShoeText() const;
  std::string SeedsText() const;
  // None for an empty, damaged or foreign text.
  static std::optional<VelHandRecord> FromText(std::string_view text);
};

// The player's commands as the journal writes them.
enum class VelHandCommand : char {
  Hit = 'H',
  Stand = 'S',
  DoubleDown = 'D',
  Split = 'P',
  BuyInsurance = 'B',
  IgnoreInsurance = 'I',
};

class VelHandJournal : public engine::Component {
 public:
  // The stored hand, if any.
  static std::optional<VelHandRecord> Stored();
  // At the start of the game: a stake that was never dealt goes back to the wallet, in the
  // same write that forgets it. A dealt hand stays for the table. Returns the chips returned.
  static int ReturnUndealtStake();
  // Before the table scene is built: a dealt hand is finished at its own table, so its
  // settings become the table's.
  static void TakePendingTable();

  // --- told by the table, each inside the caller's batch of writes ---
  void StakeChanged(int stakeOnTable);
  void Paid(int amount);
  // Not inside a batch of the caller: the deal is stored by itself with the hand's number as the
  // last hand dealt, or not at all (false, and the record stays as it was).
  bool Dealt(const VelModel::VelDeck& deck, int stakeAtDeal,
             const std::optional<VelModel::VelHandSeeds>& seeds);
  // False when the command must not run: while the stored hand is dealt again, only its own
  // commands, given by the journal, are taken.
  bool Commanded(VelHandCommand command);
  // The hand is settled (its reports made) or forfeited: nothing is on the table any more.
  void Closed();
  // The hand is settled: it goes into the hand history (when it keeps one), in the
  // settlement's batch, and closes.
  void Settled(VelSettledHand settled);
  bool KeepsHistory = true;  // a throwaway record of the autoplay keeps none

  // --- resuming a dealt hand ---
  // Called by the table when it starts: when a dealt hand is stored, gives its chips back,
  // deals it again from its shoe and replays its commands. False when there is none to resume.
  bool Resume(VelGameController& game);
  // The stored hand is being dealt again; the player's controls wait until it is where it was.
  bool Resuming() const { return replaying; }
  // A dealt hand is on the table, not yet settled or forfeited.
  bool HandOpen() const { return record.dealt; }

 protected:
  void OnFrame(float dt) override;

 private:
  void Write();
  // Every change of the shoe and seeds goes through here, so their stored form is made once a
  // deal.
  void SetRecord(VelHandRecord newRecord);
  void FinishReplay(const char* outcome);

  VelHandRecord record;
  std::string shoeText;                                 // record.shoe as the stored form spells it
  std::string seedsText = VelHandRecord{}.SeedsText();  // record.seeds as stored
  std::string text;  // the last stored form, kept for its storage
  bool replaying = false;
  std::size_t replayed = 0;            // commands of the record given again so far
  bool issuing = false;                // the journal itself is giving a command
  std::optional<double> timingBefore;  // what had fixed the table's timing before the replay
  engine::Ref<VelGameController> game;
};

}  // namespace VelController
