#include "table/scene/table_panels.h"

#include <string>

#include "engine/ui/animator.h"
#include "engine/ui/image_view.h"
#include "model/number_format.h"
#include "table/chips/bet_controller.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/hand_ledger.h"
#include "table/hand/player_controller.h"
#include "table/scene/scene_looks.h"
#include "table/top_up/top_up_panels.h"
#include "widgets/scene_kit.h"

namespace table {

using engine::Color;
using engine::Node;
using engine::Ref;
using engine::Vec2;
using VelController::VelGameController;
using VelController::VelPlayerController;
using namespace VelScene;

namespace {

constexpr float kBannerY = 314;       // between the dealer's cards and the player's
constexpr float kInsuranceTop = 400;  // height of the lower part the insurance offer dims

// Tells the insurance offer what it costs, each time it opens.
class InsuranceCost : public engine::Component {
 public:
  Ref<VelPlayerController> Seat;
  Ref<engine::TextView> Text;

 protected:
  void OnEnabled() override {
    if (Seat && Text)
      Text->SetText("Insurance costs " + VelModel::FormatN0(Seat->Bet() / 2) +
                    " chips. It pays if the dealer holds blackjack.");
  }
};

// Takes the leave question away once the hand it warns of is over (the dealer's turn runs on
// under it): its stake is no longer at risk.
class LeaveQuestion : public engine::Component {
 public:
  Ref<VelGameController> Game;

 protected:
  void OnFrame(float /*dt*/) override {
    if (Game && !Game->HandInProgress()) Game->StayAtTable();
  }
};

// Writes what the hand brought on a result banner each time it shows, and under it what the
// insurance brought when there was one.
class BannerAmount : public engine::Component {
 public:
  Ref<engine::TextView> Text;
  Ref<engine::TextView> Insurance;  // its parent is the plate shown only with a text
  Ref<HandLedger> Ledger;
  Ref<VelGameController> Game;
  VelModel::VelGameState Result = VelModel::VelGameState::PlayerWon;

 protected:
  void OnEnabled() override {
    if (!Text || !Ledger || !Game) return;
    const bool dealerBust = Game->DealerController && Game->DealerController->Hand().IsBust();
    HandLedger::Net net = Ledger->NetThisHand();
    // A kept hand dealt again shows what it brought then.
    if (const VelModel::VelHandHistoryRecord* replayed = Game->ReplayedHand())
      net = {.main = replayed->hands.front().net,
             .insurance = replayed->insuranceNet,
             .insured = replayed->insurance > 0};
    Text->SetText(BannerText(Result, dealerBust, net.main));
    if (!Insurance) return;
    Insurance->SetText(InsuranceText(net));
    if (Node* plate = Insurance->GetNode().Parent()) plate->SetActive(net.insured);
  }
};

// A full-screen dimmed layer that holds a panel and keeps taps off the table beneath.
Node& MakeModal(Node& root, const std::string& name) {
  Node& modal = Place(root, name, {0, 0}, root.Layout().size);
  modal.SetSpan(engine::Span::Screen);  // dims and blocks the whole screen, bars and all
  auto& scrim = modal.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0.45f});
  scrim.SetBlocksTouches(true);
  modal.SetActive(false);
  return modal;
}

engine::TextView& PanelText(Node& panel, const std::string& name, const std::string& text,
                            Vec2 centre, Vec2 size, float fontSize) {
  return Place(panel, name, centre, size)
      .AddComponent<TaggedTextView>(text, fontSize, TableColors::Cream);
}

void AddFadeStates(Node& node) {
  auto& animator = node.AddComponent<engine::Animator>();
  animator.AddState(engine::TweenState("FadeIn", 0.25f, {engine::AlphaTween(0, 1)}));
  animator.AddState(engine::TweenState("FadeOut", 0.25f, {engine::AlphaTween(1, 0)}));
  animator.SetDefaultState("FadeIn");
  animator.AddTrigger("FadeIn", "FadeIn");
  animator.AddTrigger("FadeOut", "FadeOut");
}

Node& MakeResultBanner(Node& parent, const std::string& name, const std::string& text, Color tint) {
  // A gold frame around a plate of the result's colour.
  Node& banner = Place(parent, name, {0, kBannerY - 480}, {428, 92});
  banner.AddComponent<engine::ImageView>(std::string(), TableColors::Gold).SetCornerRadius(26);
  Node& plate = Place(banner, "Plate", {0, 0}, {416, 80});
  plate.AddComponent<engine::ImageView>(std::string(), tint).SetCornerRadius(21);
  Node& shine = Place(plate, "Shine", {0, -20}, {396, 30});
  shine.AddComponent<engine::ImageView>(std::string(), Color{1, 1, 1, 0.12f}).SetCornerRadius(15);
  Label(banner, "Text", text, {0, 2}, {396, 70}, 44, TableColors::Cream, true)
      .SetFit(engine::TextFit::Shrink);
  // The insurance's own line, on a dark plate under the banner.
  Node& insurance = Place(banner, "InsurancePlate", {0, 70}, {270, 38});
  insurance.AddComponent<engine::ImageView>(std::string(), Color{0, 0, 0, 0.55f})
      .SetCornerRadius(19);
  Label(insurance, "Insurance", "", {0, 1}, {250, 32}, 22, TableColors::Gold, true)
      .SetFit(engine::TextFit::Shrink);
  insurance.SetActive(false);
  auto& animator = banner.AddComponent<engine::Animator>();
  animator.AddState(engine::TweenState("Hidden", 0.0f, {engine::AlphaTween(0, 0)}));
  animator.AddState(engine::TweenState(
      "FlashUp", 0.3f,
      {engine::AlphaTween(0, 1), engine::ScaleTween({0.4f, 0.4f}, {1, 1}, engine::Ease::OutBack)},
      "Shown"));
  animator.AddState(engine::TweenState("Shown", 0.0f, {engine::AlphaTween(1, 1)}));
  animator.SetDefaultState("Hidden");
  animator.AddTrigger("FlashUp", "FlashUp");
  banner.SetActive(false);
  return banner;
}

std::function<void()> Closer(Node& node) {
  return [ref = Ref<Node>(&node)] {
    if (ref) ref->SetActive(false);
  };
}

}  // namespace

void BuildTablePanels(Node& root, VelGameController& game, VelPlayerController& seat,
                      VelController::VelBetController& bets) {
  // --- result banners, in the order of the banner index ---
  Node& banners = Place(root, "ResultBanners", {0, 0}, root.Layout().size);
  game.GameOverPanels = {
      &MakeResultBanner(banners, "Blackjack", "BLACKJACK!", TableColors::Amber),
      &MakeResultBanner(banners, "Bust", "BUST", TableColors::Red),
      &MakeResultBanner(banners, "Won", "YOU WIN", TableColors::Green),
      &MakeResultBanner(banners, "Lost", "YOU LOSE", TableColors::Slate),
      &MakeResultBanner(banners, "Push", "PUSH", TableColors::Blue),
  };
  banners.SetActive(false);
  if (auto* ledger = root.GetComponent<HandLedger>())
    for (std::size_t i = 0; i < game.GameOverPanels.size(); ++i) {
      Node& banner = *game.GameOverPanels[i];
      auto& amount = banner.AddComponent<BannerAmount>();
      amount.Text = banner.Find("Text")->GetComponent<engine::TextView>();
      amount.Insurance = banner.Find("InsurancePlate/Insurance")->GetComponent<engine::TextView>();
      amount.Ledger = ledger;
      amount.Game = &game;
      amount.Result = static_cast<VelModel::VelGameState>(
          static_cast<int>(VelModel::VelGameState::PlayerHasBlackjack) + static_cast<int>(i));
    }

  // --- insurance: over the lower table, so that both hands stay in sight while deciding ---
  Node& insurance = MakeModal(root, "InsurancePanel");
  // Only the stage's lower part: a dim over the whole screen would centre the offer on the
  // player's cards.
  insurance.SetSpan(engine::Span::None);
  insurance.Layout().size = {root.Layout().size.x, kInsuranceTop};
  insurance.Layout().anchor = {0.5f, 1.0f};
  insurance.Layout().pivot = {0.5f, 1.0f};
  Node& offer = MakePanel(insurance, "Panel", {0, 14}, {440, 214}, "INSURANCE?");
  auto& cost = insurance.AddComponent<InsuranceCost>();
  cost.Seat = &seat;
  cost.Text = &PanelText(offer, "Text", "", {0, -18}, {390, 56}, 17);
  MakeButton(offer, "ButtonBuyInsurance", "BUY", {-100, 58}, {160, 50}, TableColors::Green,
             [&game] { game.BuyInsurance(); });
  MakeButton(offer, "ButtonIgnoreInsurance", "NO THANKS", {100, 58}, {160, 50}, TableColors::Slate,
             [&game] { game.IgnoreInsurance(); });
  AddFadeStates(insurance);
  game.InsurancePanel = &insurance;

  // --- the minimum bet ---
  Node& minimum = MakeModal(root, "MinimumBetPanel");
  Node& minimumPanel =
      MakePanel(minimum, "Panel", {0, 0}, {440, 240}, VelGameController::kMinimumBetTitle);
  game.MinimumBetTitle = minimumPanel.Find("Title")->GetComponent<engine::TextView>();
  game.MinimumBetDescription = &PanelText(minimumPanel, "Description", "", {0, -8}, {380, 70}, 19);
  MakeButton(minimumPanel, "ButtonOk", "OK", {0, 76}, {150, 52}, TableColors::Gold,
             Closer(minimum));
  game.MinimumBetPanel = &minimum;

  // --- no video available ---
  Node& noVideo = MakeModal(root, "AdUnavailablePanel");
  Node& noVideoPanel = MakePanel(noVideo, "Panel", {0, 0}, {420, 220}, "NO VIDEO");
  PanelText(noVideoPanel, "Text", "No video is available right now. Please try again later.",
            {0, -10}, {360, 60}, 18);
  MakeButton(noVideoPanel, "ButtonOk", "OK", {0, 66}, {150, 52}, TableColors::Gold,
             Closer(noVideo));
  game.AdUnavailablePanel = &noVideo;

  // --- leaving during a hand forfeits its stake: asked first ---
  Node& leave = MakeModal(root, "LeavePanel");
  Node& leavePanel = MakePanel(leave, "Panel", {0, 0}, {440, 240}, "HAND IN PLAY");
  game.LeaveText = &PanelText(leavePanel, "Text", "", {0, -14}, {390, 70}, 19);
  MakeButton(leavePanel, "ButtonStay", "STAY", {-100, 70}, {160, 52}, TableColors::Green,
             [&game] { game.StayAtTable(); });
  MakeButton(leavePanel, "ButtonLeave", "LEAVE", {100, 70}, {160, 52}, TableColors::Red,
             [&game] { game.LeaveTable(); });
  leave.AddComponent<LeaveQuestion>().Game = &game;
  game.LeavePanel = &leave;

  // --- the no-chips popup, the chip store and the out-of-chips screen ---
  BuildTopUpPanels(root, game, bets);
}

}  // namespace table
