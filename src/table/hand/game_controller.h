// The table scene's controller: the table settings the lobby fills in, the shoe, and the one
// resumable sequence that drives every hand from the bet to the settlement, with the player's
// commands that feed it (deal, hit, stand, double down, split, insurance, leave).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/image_view.h"
#include "engine/ui/sound_player.h"
#include "engine/ui/text_view.h"
#include "model/city.h"
#include "model/deck.h"
#include "model/hand_history_check.h"
#include "model/hand_history_record.h"
#include "online/player_view.h"
#include "services/product_info.h"
#include "services/purchase_listener.h"
#include "table/hand/fair_deal.h"
#include "table/hand/game_state.h"
#include "table/hand/hand_journal.h"
#include "table/hand/table_session.h"
#include "widgets/button.h"

namespace VelScene {
class VelCoinPlacement;
}

namespace VelController {

class VelBetController;
class VelDealerController;
class VelGameOverController;
class VelPlayerController;

class VelGameController : public engine::Component, public IPurchaseListener {
 public:
  // --- table settings, written by the lobby before the scene loads; they live in the table
  // scene's session (table_session.h) ---
  static inline SessionField<int, &VelTableSession::deckCount> DeckCount;
  static inline SessionField<int, &VelTableSession::minimumBet> MinimumBet;
  static inline SessionField<int, &VelTableSession::maximumBet> MaximumBet;
  static inline SessionField<VelModel::VelCity, &VelTableSession::city> CurrentCity;
  static inline SessionField<VelModel::VelGameMode, &VelTableSession::gameMode> GameMode;
  // The game's store page in the texts a player shares: the same for every table.
  static inline std::string ShareURL = "https://orvanta.example/blackjack";

  // The state of the hand, in the session: it survives the scene, and every table start resets
  // it.
  static VelModel::VelGameState GameState() { return CurrentTableSession().gameState; }
  static void SetGameState(VelModel::VelGameState state) {
    CurrentTableSession().gameState = state;
  }

  // --- set by the scene (any of them may be missing) ---
  engine::Ref<VelPlayerController> PlayerController;
  engine::Ref<VelPlayerController> SplitPlayerController;
  engine::Ref<VelDealerController> DealerController;
  engine::Ref<VelBetController> BetController;
  engine::Ref<VelGameOverController> GameOverController;
  engine::Ref<VelScene::VelCoinPlacement> CoinPlacement;
  engine::Ref<VelHandJournal> Journal;  // keeps the hand on the table in the player record
  engine::Ref<VelFairDeal> FairDeal;    // each hand's seeds, commitment and revealed secret
  engine::Ref<VelScene::VelButton> ButtonDeal, ButtonDoubleBet, ButtonClearBet, ButtonHit,
      ButtonStand, ButtonDoubleDown, ButtonSplit, ButtonMenu, ButtonNoAds;
  // Sound names played through the controller's own sound player.
  std::string BlackjackClip, WinClip, LoseClip;
  engine::Ref<engine::SoundPlayer> CollectAudio;
  // The five result banners: blackjack, bust, won, lost, push.
  std::vector<engine::Ref<engine::Node>> GameOverPanels;
  engine::Ref<engine::Node> InsurancePanel;
  engine::Ref<VelModel::VelPlayer> PlayerProfile;  // the player's name and picture
  engine::Ref<engine::TextView> PlayerLevel;
  std::vector<engine::Ref<engine::ImageView>> Tables;  // images that show the felt
  engine::Ref<engine::Animator> MenuAnimator;
  // The store popup's labels per product, keyed by product identifier when the scene wakes.
  std::vector<VelModel::VelProductInfo> ProductInfo;
  // The store popup's line for a purchase the game would not start, and why.
  engine::Ref<engine::TextView> StoreNotice;
  engine::Ref<engine::Node> AdUnavailablePanel;
  engine::Ref<engine::Node> MinimumBetPanel;
  // Asks before a hand in progress is left: its stake would be lost.
  engine::Ref<engine::Node> LeavePanel;
  engine::Ref<engine::TextView> LeaveText;
  engine::Ref<engine::TextView> MinimumBetDescription;
  // The panel also tells why a deal was refused: its title says which (kMinimumBetTitle by default).
  engine::Ref<engine::TextView> MinimumBetTitle;
  static constexpr const char* kMinimumBetTitle = "MINIMUM BET";

  // --- the player's commands ---
  void DealCards();
  // What the table says when a deal cannot be recorded: no hand is dealt that cannot be stored.
  static constexpr const char* kDeviceFullText =
      "Your device is full \u2014 free some space to keep playing.";
  void PlayerDidHit();
  void PlayerDidStand();
  void PlayerDidDoubleDown();
  void PlayerDidSplit();
  void BuyInsurance();
  void IgnoreInsurance();
  // The LOBBY control (and the back key): leaves between hands; during a hand it asks first, since
  // the stake on the table would be lost (asked again, it stays).
  void QuitGame();
  // The answers to that question.
  void LeaveTable();
  void StayAtTable();
  // A dealt hand still has chips on the table (leaving would forfeit them).
  bool HandInProgress() const;
  void PlayerDidPlaceBet() {}

  // --- chips at the table ---
  void DisplayNoChipsPanel();
  void WatchVideo();
  void BuyProduct(int product);
  void RewardCash(int cash);
  void DisplayGameOverScreen();
  void HideGameOverScreen();

  // --- purchase listener ---
  void OnProductsInitialized(const std::vector<VelModel::VelStoreListing>& products) override;
  void OnPurchaseSuccess(VelModel::VelStoreProduct product,
                         const VelModel::VelProduct& record) override;
  void OnPurchaseFailed(VelModel::VelStoreProduct product) override;
  void OnPurchaseRefused(VelModel::VelStoreProduct product, const std::string& reason) override;
  void OnProductsDescription(
      const std::map<std::string, VelModel::VelProductDescription>& descriptions) override;
  std::shared_ptr<const engine::LifeToken> ListenerLife() const override { return Life(); }

  // --- what the hand looks like now (the seats hold the rest) ---
  VelModel::VelDeck& Deck() { return *deck; }
  VelPlayerController* CurrentPlayer() const { return currentPlayer.Get(); }
  bool BoughtInsurance() const { return boughtInsurance; }
  int InsuranceAmount() const { return insuranceAmount; }
  bool Animating() const { return animating; }
  // A player command's card sequence is still running; further commands wait for it.
  bool PlayerActionRunning() const { return playerAction.Running(); }
  // A hand left on the table by an earlier run is being dealt again; it takes no taps.
  bool Resuming() const { return Journal && Journal->Resuming(); }
  // Told once per hand, when it is settled and before the table is cleared: the seats still
  // hold the hand's cards and stakes. The autoplay keeps its books with it.
  std::function<void(const VelGameController&)> OnHandSettled;
  // Told when the hand's result comes on screen (its banner, or the split hands' words), after
  // it was paid: what a screen reader announces.
  std::function<void(const VelGameController&, VelModel::VelGameState)> OnResultShown;

  // --- a kept hand dealt again (hand_replay.cpp) ---
  // Deals a hand of the hand history again on the table's own animations, between hands: its
  // cards fly to the seats in the order they were dealt, the split and the hole card turn as
  // they did, and its results show; no chip moves. False (nothing happens) while a hand is on
  // the table or a replay runs, or when the record's cards do not make a hand.
  bool ReplayHand(const VelModel::VelHandHistoryRecord& record);
  bool Replaying() const { return replay.Running(); }
  // The hand being dealt again; null when none is.
  const VelModel::VelHandHistoryRecord* ReplayedHand() const {
    return replay.Running() && replayed ? &*replayed : nullptr;
  }
  // A hand to deal again once the next table opens (the menu's history asks for it).
  static void ReplayAtNextTable(const VelModel::VelHandHistoryRecord& record) {
    replayAtStart = record;
  }
  engine::Ref<engine::TextView> ReplayCaption;  // says which hand is being dealt again

  // The stake of one hand of a split (the seat's share of the player seat's stake); 0 when
  // the hands are not split.
  int SplitHandStake(const VelPlayerController* seat) const;

 protected:
  void OnWake() override;
  void OnStart() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPaused(bool paused) override;

 private:
  using Self = engine::Ref<VelGameController>;

  // The hand, one pass per state (game_update.cpp).
  static engine::Sequence GameUpdate(Self self);
  static engine::Sequence DealOpeningCards(Self self);
  static engine::Sequence CheckBlackjack(Self self);
  static engine::Sequence DealerTurn(Self self);
  void EvaluateCards();
  static engine::Sequence SettleHand(Self self);
  static engine::Sequence DisplayResultBanner(Self self, VelModel::VelGameState result);
  static engine::Sequence MoveCardsOut(Self self);
  static engine::Sequence ClearTable(Self self);
  static engine::Sequence Deal(engine::Ref<VelPlayerController> seat, VelModel::VelCard card);
  static engine::Sequence DealToDealer(Self self);

  // The player's options (player_options.cpp).
  static engine::Sequence HitSequence(Self self);
  static engine::Sequence DoubleDown(Self self);
  static engine::Sequence SplitCards(Self self);
  static engine::Sequence SwitchPlayer(Self self);
  static engine::Sequence StandSplitHand(Self self);
  static engine::Sequence ProcessInsurance(Self self);
  static engine::Sequence DisplaySplitResult(Self self);
  bool StartPlayerAction(engine::Sequence action);

  // Reports of a settled hand and the chips at the table (game_controller.cpp, chip_top_up.cpp).
  void ReportResult(bool hasWon, int chipsWon, std::optional<int> playerDidWin);
  // A payout of the hand in progress, written with the hand's record.
  void PayOut(int amount);
  // The hand is settled or given up: the record of the table forgets it.
  void CloseHand();
  // The same for a hand played to its result, which the hand history keeps.
  void CloseSettledHand();
  bool Commanded(VelHandCommand command) { return !Journal || Journal->Commanded(command); }
  void SettleInsurance();
  static bool WinFits(int bet);
  // Shuffles the hand's shoe by its seeds and stores the deal before a card moves: false (and
  // nothing dealt) when it cannot be stored.
  bool RecordDeal(int bet);
  void ShowRefusal(const std::string& title, const std::string& text);
  static std::string MinimumBetText();
  void PlayClip(const std::string& clip) const;
  void ShowCash();
  void PrepareBet();
  void ShowThemeFelt();
  void ShowPlayerProfile();
  void SetPlayButtonsVisible(bool show);
  void SetBetButtonsActive(bool active);
  void SetSplitInteractable(bool on);
  void RewardVideoAdDidClose();

  std::unique_ptr<VelModel::VelDeck> deck;
  bool animating = false;
  engine::Ref<VelPlayerController> currentPlayer;
  engine::Ref<engine::SoundPlayer> audioSource;
  bool boughtInsurance = false;
  int insuranceAmount = 0;
  std::map<std::string, VelModel::VelProductInfo> purchasableProducts;
  // Split stakes per hand: the player seat's hand and the split seat's hand.
  int playerHandStake = 0;
  int splitHandStake = 0;
  engine::SequenceHandle playerAction;
  static engine::Sequence ReplaySequence(Self self, std::vector<VelModel::VelDealtCard> deal);
  engine::SequenceHandle replay;
  std::optional<VelModel::VelHandHistoryRecord> replayed;
  static inline std::optional<VelModel::VelHandHistoryRecord> replayAtStart;
};

}  // namespace VelController
