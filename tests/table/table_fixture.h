// A live table for tests: the real "GamePlay" scene on a virtual clock, a fresh player record
// with a chosen balance, stacked shoes, and taps on the scene's controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/key_value_store.h"
#include "engine/services/memory_store.h"
#include "model/card.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "model/shoe_order.h"
#include "support/fresh_state.h"
#include "support/run_until.h"
#include "support/suit_cards.h"
#include "table/chips/bet_controller.h"
#include "table/chips/coin_placement.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/fair_deal.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/hand/table_timing.h"
#include "table/scene/placement.h"
#include "table/scene/table_scene.h"

namespace table_test {

using VelModel::VelCard;
using VelModel::VelGameState;

using support::C;
using support::D;
using support::H;
using support::S;

inline std::string StateName(VelGameState s) {
  return VelModel::VelGameStateName(s);
}

// The table the test opens and the player's balance.
struct TableSettings {
  int minimumBet = 100;
  int maximumBet = 10000;
  int decks = 1;
  VelModel::VelCity city = VelModel::VelCity::LasVegas;
  int cash = 1000;

  table::TableSettings Table() const { return {minimumBet, maximumBet, decks, city}; }
};

class TableTest : public ::testing::Test {
 protected:
  using Game = VelController::VelGameController;

  void SetUp() override { VelScene::TableTiming::Fix(1.0); }
  void TearDown() override {
    VelController::VelFairDeal::ClearStack();
    VelScene::TableTiming::Fix(1.0);
    VelScene::TableTiming::UsePace(VelModel::VelTablePace::Normal);
  }

  // Opens the table with the first hand's cards on top of the shoe (player, dealer, player,
  // dealer, then the cards drawn later), and lets it prepare the first bet.
  void Open(const std::vector<VelCard>& firstHand, TableSettings settings = {}) {
    VelModel::VelPlayerPreferences::SetAvailableCash(settings.cash);
    // A stack the shoe cannot deal fails the test; the table still opens, so that the test
    // runs on to its end instead of stopping half-way.
    if (!firstHand.empty()) Stack(firstHand, settings.decks);
    table::BuildGamePlayScene(engine, settings.Table());
    runner.Frame();
    game = engine.FindFirst<Game>();
  }

  // The next hand's cards, for the shuffle at the end of the current hand.
  void StackNextHand(const std::vector<VelCard>& cards) { Stack(cards, Game::DeckCount); }
  static void Stack(const std::vector<VelCard>& cards, int decks) {
    if (VelModel::ShuffleDrawsForNewShoe(decks, cards))
      VelController::VelFairDeal::StackNextDeal(cards);
    else
      ADD_FAILURE() << "the shoe cannot deal that hand";
  }

  // A finger on the control's centre and off again, as a player taps.
  void Tap(VelScene::VelButton* button) {
    ASSERT_NE(button, nullptr);
    runner.Tap(VelScene::ScreenPoint(button->GetNode()));
  }
  void TapNode(engine::Node& node) { runner.Tap(VelScene::ScreenPoint(node)); }

  // True when the state came; a state that never comes fails the test.
  bool RunUntilState(VelGameState state, double seconds = 20.0) {
    return support::RunUntil(
        runner, [&] { return Game::GameState() == state; }, seconds, "state " + StateName(state));
  }
  // Plays on until the next hand's bet is prepared.
  bool FinishHand(double seconds = 30.0) {
    return RunUntilState(VelGameState::WaitForPlayerBets, seconds);
  }
  // Deals and waits for the player's turn (or whatever the blackjack check decided).
  void DealAndWait() {
    Tap(game->ButtonDeal.Get());
    support::RunUntil(
        runner,
        [&] {
          const VelGameState s = Game::GameState();
          return s != VelGameState::DealCards && s != VelGameState::CheckBlackjack;
        },
        10.0, "the end of the deal");
  }

  // Runs until the hand has a result and answers it.
  VelGameState AwaitResult(double seconds = 30.0) {
    support::RunUntil(
        runner,
        [&] {
          const int s = static_cast<int>(Game::GameState());
          return s >= static_cast<int>(VelGameState::PlayerHasBlackjack) &&
                 s <= static_cast<int>(VelGameState::SplitResult);
        },
        seconds, "the hand's result");
    return Game::GameState();
  }
  // Runs until the current player hand may act again (no card of a command in flight).
  void AwaitTurn(double seconds = 10.0) {
    support::RunUntil(
        runner, [&] { return !game->PlayerActionRunning(); }, seconds, "the player's turn");
  }

  VelController::VelPlayerController& Player() { return *game->PlayerController; }
  VelController::VelPlayerController& Split() { return *game->SplitPlayerController; }
  VelController::VelDealerController& Dealer() { return *game->DealerController; }
  VelController::VelBetController& Bets() { return *game->BetController; }
  int Cash() { return VelModel::VelPlayerWallet::Standard().Cash(); }
  int StoredCash() { return VelModel::VelPlayerPreferences::AvailableCash(); }

  support::FreshState fresh{7};
  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
  Game* game = nullptr;
};

}  // namespace table_test
