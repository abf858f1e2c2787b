// Plays stacked hands at the table in a window (or headless) and saves pictures of the moments
// people look at: the bet, the player's turn, a result banner, a split and its result. Then
// plays hands dealt from their committed shoes and shows them in HISTORY, one dealt again.
//
//   table_screens OUT_DIR [--headless] [--size WIDTHxHEIGHT] [--long-name] [--four-colour]
//
// --long-name seats a player whose name and balance are as long as the header has to hold;
// --four-colour deals the four-colour deck.
//
// Under Xvfb: xvfb-run -a -s "-screen 0 1080x1920x24" table_screens /tmp/shots
#include <algorithm>
#include <string>
#include <vector>

#include "art/table_art.h"
#include "engine/core/app_info.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "model/fairness/committed_shoe.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "support/screen_director.h"
#include "support/suit_cards.h"
#include "table/chips/bet_controller.h"
#include "table/chips/coin_placement.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/fair_deal.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/scene/placement.h"
#include "table/scene/table_scene.h"
#include "widgets/history_panel.h"

namespace {

using engine::Sequence;
using engine::WaitSeconds;
using engine::WaitUntil;
using VelController::VelGameController;
using VelModel::VelCard;
using VelModel::VelGameState;

using support::C;
using support::D;
using support::H;
using support::S;

// Taps like a finger and takes the pictures, from inside the running scene.
class Director : public support::ScreenDirector<Director> {
  static bool Is(VelGameState s) { return VelGameController::GameState() == s; }
  // The next hand's cards, for the shuffle at the end of this one.
  static void StackShoe(VelGameController* /*game*/, const std::vector<VelCard>& cards) {
    VelController::VelFairDeal::StackNextDeal(cards);
  }
  // Blackjack points of a card, an ace as 11.
  static int Points(const VelCard& card) {
    return card.Rank() == 1 ? 11 : std::min(card.Rank(), 10);
  }
  // The opening deal takes the shoe's first four cards: player, dealer's up card, player, hole.
  // A hand to stand on: 12 to 20 against a dealer without an ace, so nothing is offered first.
  static bool OpensPlainHand(const std::vector<VelCard>& shoe) {
    const int player = Points(shoe[0]) + Points(shoe[2]);
    return player >= 12 && player <= 20 && shoe[1].Rank() != 1 && shoe[3].Rank() != 1 &&
           shoe[0].Rank() != 1 && shoe[2].Rank() != 1;
  }
  // A pair of twos to nines against a small up card and no ace: the dealer draws a third card.
  static bool OpensPairToSplit(const std::vector<VelCard>& shoe) {
    return shoe[0].Rank() == shoe[2].Rank() && shoe[0].Rank() >= 2 && shoe[0].Rank() <= 9 &&
           Points(shoe[1]) >= 2 && Points(shoe[1]) <= 6 && shoe[3].Rank() != 1;
  }
  // Sets the player's seed (as settings would) to the first of "alex-1", "alex-2", ... whose
  // committed shoe for the coming hand fits.
  static void PickPlayerSeed(VelGameController* game, bool (*fits)(const std::vector<VelCard>&)) {
    VelModel::VelHandSeeds seeds = game->FairDeal->SeedsForDeal();
    for (int k = 1; k < 100000; ++k) {
      seeds.playerSeed = "alex-" + std::to_string(k);
      if (fits(VelModel::CommittedShoe(seeds, VelGameController::DeckCount))) break;
    }
    VelModel::VelPlayerPreferences::SetPlayerSeed(seeds.playerSeed);
  }
  // Until the next hand's bet may be built.
  static Sequence WaitForBets() {
    co_await WaitUntil{[] { return Is(VelGameState::WaitForPlayerBets); }};
    co_await WaitSeconds{0.6};
  }

 public:
  static Sequence Script(Director* self) {
    VelGameController* game = engine::Engine::Current().FindFirst<VelGameController>();
    engine::Node& root = game->GetNode();
    co_await WaitSeconds{1.0};
    co_await Tap(game->CoinPlacement->Coins()[1].Get());  // one more chip of 50
    co_await Tap(game->CoinPlacement->Coins()[1].Get());
    co_await WaitSeconds{0.8};
    self->Shot("01_bet.png");

    co_await Tap(&game->ButtonDeal->GetNode());
    co_await WaitUntil{[] { return Is(VelGameState::WaitForPlayerInput); }};
    co_await WaitSeconds{0.9};
    self->Shot("02_player_turn.png");
    co_await Tap(VelScene::FindNamed(root, "ButtonHints"));
    co_await WaitSeconds{0.6};
    self->Shot("18_best_play_hint.png");
    co_await Tap(VelScene::FindNamed(root, "ButtonHints"));
    co_await Tap(&game->ButtonMenu->GetNode());  // leaving mid-hand asks first
    co_await WaitSeconds{0.3};
    self->Shot("20_leave_mid_hand.png");
    co_await Tap(VelScene::FindNamed(root, "ButtonStay"));

    co_await Tap(&game->ButtonHit->GetNode());
    co_await WaitUntil{[] { return Is(VelGameState::PlayerWon); }};
    co_await WaitSeconds{0.5};
    self->Shot("03_result_banner.png");

    // The second hand: a pair of eights, split.
    StackShoe(game, {H(8), S(6), D(8), C(10), H(3), S(10), D(10), C(2)});
    co_await WaitForBets();
    co_await Tap(&game->ButtonDeal->GetNode());
    co_await WaitUntil{[] { return Is(VelGameState::WaitForPlayerInput); }};
    co_await WaitSeconds{0.6};
    co_await Tap(&game->ButtonSplit->GetNode());
    co_await WaitUntil{[game] { return !game->PlayerActionRunning(); }};
    co_await WaitSeconds{0.4};
    self->Shot("04_after_split.png");

    co_await Tap(&game->ButtonDoubleDown->GetNode());  // 8 + 3 doubled: one card
    co_await WaitUntil{[game] { return !game->PlayerActionRunning(); }};
    co_await WaitSeconds{0.3};
    self->Shot("05_second_split_hand.png");
    co_await Tap(&game->ButtonStand->GetNode());
    co_await WaitUntil{[] { return Is(VelGameState::SplitResult); }};
    co_await WaitSeconds{0.6};
    self->Shot("06_split_result.png");
    co_await WaitUntil{[] { return Is(VelGameState::GameOver); }};
    co_await WaitSeconds{0.3};
    self->Shot("07_clearing_after_split.png");

    // The third hand: an ace up, insurance bought, then a double.
    StackShoe(game, {H(6), S(1), D(5), C(7), H(13), S(2)});
    co_await WaitForBets();
    co_await Tap(game->CoinPlacement->Coins()[2].Get());  // 300 in all
    co_await WaitSeconds{0.3};
    co_await Tap(&game->ButtonDeal->GetNode());
    co_await WaitUntil{[] { return Is(VelGameState::OfferInsurance); }};
    co_await WaitSeconds{0.6};
    self->Shot("09_insurance.png");
    co_await Tap(VelScene::FindNamed(*game->InsurancePanel, "ButtonBuyInsurance"));
    co_await WaitUntil{[] { return Is(VelGameState::WaitForPlayerInput); }};
    co_await Tap(&game->ButtonDoubleDown->GetNode());
    co_await WaitSeconds{0.7};
    self->Shot("10_stake_after_insurance_and_double.png");
    co_await WaitUntil{
        [] { return VelGameController::GameState() >= VelGameState::PlayerHasBlackjack; }};
    co_await WaitSeconds{0.4};
    self->Shot("11_dealer_plays_out.png");

    // The fourth hand: the last stake again, and a natural that also raises the level.
    StackShoe(game, {H(1), S(9), D(13), C(8)});
    co_await WaitForBets();
    self->Shot("08_rebet_offered.png");
    co_await Tap(VelScene::FindNamed(root, "ButtonRebet"));
    co_await WaitSeconds{0.4};
    self->Shot("12_after_rebet.png");
    co_await Tap(&game->ButtonDeal->GetNode());
    VelModel::VelPlayerPreferences::SetPlayerLevel(VelModel::VelPlayerPreferences::PlayerLevel() +
                                                   1);
    co_await WaitUntil{[] { return Is(VelGameState::PlayerHasBlackjack); }};
    co_await WaitSeconds{0.9};
    self->Shot("13_blackjack.png");
    co_await WaitUntil{[] { return Is(VelGameState::GameOver); }};
    co_await WaitSeconds{0.5};
    self->Shot("14_level_up.png");

    // The fifth hand: the dealer busts.
    StackShoe(game, {H(10), S(6), D(8), C(10), D(10)});
    co_await WaitForBets();
    co_await Tap(&game->ButtonDeal->GetNode());
    co_await WaitUntil{[] { return Is(VelGameState::WaitForPlayerInput); }};
    co_await WaitSeconds{0.6};
    co_await Tap(&game->ButtonStand->GetNode());
    co_await WaitUntil{[] { return Is(VelGameState::PlayerWon); }};
    co_await WaitSeconds{0.5};
    self->Shot("15_dealer_busts.png");

    // Sound off, no bet at all: the minimum-bet panel.
    co_await WaitUntil{[] { return Is(VelGameState::WaitForPlayerBets); }};
    co_await WaitSeconds{0.6};
    co_await Tap(VelScene::FindNamed(root, "ButtonSound"));
    co_await Tap(&game->ButtonClearBet->GetNode());
    co_await WaitSeconds{0.3};
    self->Shot("16_sound_off_no_bet.png");
    co_await Tap(&game->ButtonDeal->GetNode());
    co_await WaitSeconds{0.4};
    self->Shot("17_minimum_bet.png");

    // The rules, from the dealer's line on the felt.
    if (engine::Node* panel = VelScene::FindNamed(root, "MinimumBetPanel")) panel->SetActive(false);
    co_await Tap(VelScene::FindNamed(root, "DealerRule"));
    co_await WaitSeconds{0.6};
    self->Shot("19_how_to_play.png");
    co_await Tap(VelScene::FindNamed(*VelScene::FindNamed(root, "HowToPlay"), "ButtonClose"));
    co_await WaitSeconds{0.5};
    // Fewer chips than the largest: it is dimmed, and a tap on it says why. The wallet follows
    // the stored balance; the header is written as the table writes it after a change.
    VelModel::VelPlayerPreferences::SetAvailableCash(600);
    if (game->BetController && game->BetController->CashField)
      game->BetController->CashField->SetText(VelModel::FormatN0(600));
    co_await Tap(game->CoinPlacement->Coins()[3].Get());
    co_await WaitSeconds{0.4};
    self->Shot("21_chip_not_covered.png");

    // HISTORY holds hands as a player has them: dealt from their committed shoes. The stacked
    // hands above are not what their seeds shuffle, so they are dropped, and the hands shown are
    // picked through the player's seed instead: two played out, then a pair split.
    VelModel::VelPlayerPreferences::SetHandHistoryCount(0);
    co_await Tap(game->CoinPlacement->Coins()[1].Get());
    co_await Tap(game->CoinPlacement->Coins()[1].Get());
    for (int hand = 0; hand < 2; ++hand) {
      PickPlayerSeed(game, OpensPlainHand);
      co_await Tap(&game->ButtonDeal->GetNode());
      co_await WaitUntil{[] { return Is(VelGameState::WaitForPlayerInput); }};
      co_await WaitSeconds{0.4};
      co_await Tap(&game->ButtonStand->GetNode());
      co_await WaitForBets();
    }
    PickPlayerSeed(game, OpensPairToSplit);
    co_await Tap(&game->ButtonDeal->GetNode());
    co_await WaitUntil{[] { return Is(VelGameState::WaitForPlayerInput); }};
    co_await WaitSeconds{0.4};
    co_await Tap(&game->ButtonSplit->GetNode());
    for (int hand = 0; hand < 2; ++hand) {
      co_await WaitUntil{[game] { return !game->PlayerActionRunning(); }};
      co_await WaitSeconds{0.3};
      co_await Tap(&game->ButtonStand->GetNode());
    }
    co_await WaitForBets();

    // The hands in HISTORY; the split one shown whole, then dealt again.
    co_await Tap(VelScene::FindNamed(root, "ButtonHistory"));
    co_await WaitSeconds{0.4};
    self->Shot("22_history.png");
    engine::Node* layer = VelScene::FindNamed(root, "HistoryLayer");
    auto* history = layer ? layer->GetComponent<VelScene::VelHistoryPanel>() : nullptr;
    int splitRow = 0;
    for (int row = 0; history && row < VelScene::VelHistoryPanel::kRowsPerPage; ++row)
      if (history->RowText(row).find(" | ") != std::string::npos) splitRow = row;
    if (history) co_await Tap(&history->Rows[static_cast<std::size_t>(splitRow)]->GetNode());
    co_await WaitSeconds{0.4};
    self->Shot("23_history_hand.png");
    if (history) co_await Tap(&history->ReplayButton->GetNode());
    co_await WaitUntil{[game] { return !game->SplitPlayerController->Hand().IsEmpty(); }};
    co_await WaitSeconds{1.2};
    self->Shot("24_replay.png");
    co_await WaitUntil{[game] { return game->DealerController->Hand().CardCount() >= 3; }};
    co_await WaitSeconds{1.6};
    self->Shot("25_replay_result.png");
    engine::AppInfo::Quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const auto options = support::StartScreenTool(argc, argv, "table_screens");
  if (!options) return 2;
  engine::Random::Seed(5);
  VelModel::VelPlayerPreferences::SetAvailableCash(options->longName ? 12345678 : 5000);
  VelModel::VelPlayerPreferences::SetName(options->longName ? "Maximiliano Fitzgerald-Okonkwo"
                                                            : "Alex");
  VelModel::VelPlayerPreferences::SetFourColourDeck(options->fourColour);
  art::RegisterTableArt();

  VelGameController::MinimumBet = 100;
  VelGameController::MaximumBet = 10000;
  engine::Engine engine;
  table::RegisterGamePlayScene(engine);
  // The first hand: ten and six against a nine, then a five.
  VelController::VelFairDeal::StackNextDeal({H(10), S(9), D(6), C(8), H(5)});
  engine.LoadScene(table::kGamePlayScene);
  engine.CreateRoot("Director").AddComponent<Director>().folder = options->folder;

  return support::RunScreenTool(engine, *options, 60 * 90);
}
