/*
 * Turns taps on tray chips and prepared amounts into the stake held by the player seat, and keeps
 * chips, bubble, cash text and buttons in step with it. The seat's Bet() is the amount that
 * counts; the chip lists only depict it. While bets are open, chips arrive through PlaceBet and
 * leave through ClearCoin or RemoveBet. During a hand, UpdateBet compares the seat's stake with
 * the chips shown and adds what is lacking, and Restack lays them out. Tray chips have to be
 * registered first, because PlaceBet looks up the tray chip of the value it is given.
 */
#include "table/chips/bet_controller.h"

#include <algorithm>
#include <climits>

#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "model/number_format.h"
#include "model/player_preferences.h"
#include "table/chips/coin.h"
#include "table/chips/stake_stacks.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/hand/seat_support.h"
#include "table/hand/table_timing.h"
#include "table/scene/card_and_chip_flight.h"
#include "table/scene/placement.h"
#include "table/scene/table_header.h"

namespace VelController {

using engine::Node;
using engine::Ref;
using VelModel::VelCoin;
using VelModel::VelCoinValue;
using VelModel::VelGameState;

namespace {
// Base time, passed through TableTiming::Of before use. Restack also waits twice this long before
// it settles chips that were still in flight.
constexpr float kPlaceFlightSeconds = 0.1f;

bool Betting() {
  return VelGameController::GameState() == VelGameState::WaitForPlayerBets;
}
}  // namespace

void VelBetController::OnWake() {
  audioSource = GetNode().GetComponent<engine::SoundPlayer>();
}

void VelBetController::OnStart() {
  BubbleAnimator();
}

engine::Animator* VelBetController::BubbleAnimator() {
  // A failed lookup is not remembered, so a bubble without an animator at start is looked up again
  // at the next use.
  if (!bubbleAnimator && BubbleText)
    bubbleAnimator = VelScene::BubbleAnimatorOf(&BubbleText->GetNode());
  return bubbleAnimator.Get();
}

void VelBetController::SetCash() {
  if (CashField && PlayerController)
    CashField->SetText(VelModel::FormatN0(PlayerController->Cash()));
}

void VelBetController::UpdateButtons() {
  if (!PlayerController) return;
  const int bet = PlayerController->Bet();
  // At the table's maximum (no chip of the city fits on top) x2 could add nothing: it dims like
  // every other control that cannot act, instead of looking live and doing nothing.
  int smallest = 0;
  // The search does not rely on the order of the values; 0 stands for none seen yet.
  for (VelCoinValue value : VelCoin::CoinValuesForCity(VelGameController::CurrentCity))
    if (smallest == 0 || VelModel::ChipWorth(value) < smallest)
      smallest = VelModel::ChipWorth(value);
  // With a maximum of 500 and a smallest chip of 5, a bet of 495 still has room and a bet of 500
  // has none. The sum is widened so that it cannot overflow int.
  const bool room = static_cast<long long>(bet) + smallest <= VelGameController::MaximumBet;
  if (ButtonDoubleBet)
    ButtonDoubleBet->SetIsInteractable(bet > 0 && PlayerController->Cash() >= bet && room);
  if (ButtonClearBet) ButtonClearBet->SetIsInteractable(bet > 0);
}

void VelBetController::DisableBetButtons() {
  if (ButtonDoubleBet) ButtonDoubleBet->SetIsInteractable(false);
  if (ButtonClearBet) ButtonClearBet->SetIsInteractable(false);
}

void VelBetController::OpenNoChipsPopup() {
  if (!MenuAnimator) return;
  MenuAnimator->SetTrigger("ShowNoCoins");
  // Clears a hide request that is still pending, which could otherwise close the popup again.
  MenuAnimator->ResetTrigger("HideNoCoins");
}

void VelBetController::PlayChipSound() const {
  if (audioSource && VelModel::VelPlayerPreferences::SoundEnabled()) audioSource->Play();
}

void VelBetController::PlaceBet(VelCoinValue coinValue, bool animate) {
  if (!PlayerController || !Betting()) return;
  const int worth = VelModel::ChipWorth(coinValue);
  const int before = PlayerController->Bet();
  // A chip that would pass the maximum is dropped without a note or sound, before the wallet is
  // looked at.
  if (static_cast<long long>(before) + worth > VelGameController::MaximumBet) return;

  const auto registered = registeredCoins.find(coinValue);
  const int cash = PlayerController->Cash();
  // Chips already bet count here because they can be taken back. With 120 in cash, 0 bet and a
  // minimum of 50, tapping a 200 chip shows the note; with 20 in cash it falls through to the
  // popup.
  if (cash < worth && ChipNote &&
      static_cast<long long>(cash) + before >= VelGameController::MinimumBet) {
    // Not out of chips, only short of this one: the chip says so.
    table::ShowPopNote(*ChipNote, VelModel::FormatN0(worth) + " IS MORE THAN YOUR " +
                                      VelModel::FormatN0(cash) + " CHIPS");
    return;
  }
  // A value without a live tray chip ends here too, so the entry can be dereferenced below as the
  // start of the flight.
  if (cash < worth || registered == registeredCoins.end() || !registered->second) {
    OpenNoChipsPopup();
    return;
  }

  // The stake is taken first: a chip is only ever shown for chips that left the wallet.
  if (!PlayerController->PlaceBet(worth)) return;
  SetCash();
  if (BubbleText) BubbleText->SetText(std::to_string(PlayerController->Bet()));
  // The bet from before this chip decides: the first chip makes the bubble pop up, later ones only
  // flash it.
  if (auto* bubble = BubbleAnimator())
    bubble->SetTrigger(before == 0 ? "BubblePop" : "BubbleFlash");

  Node* chip = MakeChip(coinValue, VelScene::ScreenPoint(*registered->second));
  if (chip) {
    if (auto* button = chip->GetComponent<engine::Button>())
      button->AddClickAction([self = Ref<VelBetController>(this), ref = Ref<Node>(chip)] {
        if (self && ref) self->ClearCoin(ref.Get());
      });
    // A chip of the stake is read by what a tap on it does.
    if (auto* name = chip->GetComponent<engine::AccessibleName>())
      name->SetName("Take back chip " + VelModel::FormatN0(worth));
    betCoins.emplace_back(chip);
    auto* animator = chip->GetComponent<engine::Animator>();
    if (animate && animator) animator->SetBool("PlaceBet", true);
  }

  PlayChipSound();

  // The chips lie in stacks by denomination rather than scattered, so the stake reads at a
  // glance and stays inside the circle.
  if (chip) Restack(animate);
  UpdateButtons();
}

Node* VelBetController::MakeChip(VelCoinValue value, engine::Vec2 screenStart) {
  if (!CoinPrefab) return nullptr;
  std::unique_ptr<Node> built = CoinPrefab();
  if (!built) return nullptr;
  // The value is set before the chip goes live, so that its first frame shows its picture.
  if (auto* coin = built->GetComponent<VelCoin>()) coin->SetValue(value);
  // The chip becomes a child before its position is worked out, since AnchoredPositionFor is given
  // the node itself to convert the screen point for.
  Node* chip = &GetNode().AddChild(std::move(built));
  chip->Layout().rotation = 0.0f;
  chip->Layout().scale = {1.0f, 1.0f};
  chip->Layout().position = VelScene::AnchoredPositionFor(*chip, screenStart);
  return chip;
}

namespace {

// An empty ref or a node without a coin counts as Five. Worth skips empty refs itself, so they add
// nothing to its sum.
VelCoinValue ValueOf(const Ref<Node>& chip) {
  const auto* coin = chip ? chip->GetComponent<VelCoin>() : nullptr;
  return coin ? coin->Value() : VelCoinValue::Five;
}

long long Worth(const std::vector<Ref<Node>>& chips) {
  long long sum = 0;
  for (const auto& chip : chips)
    if (chip) sum += VelModel::ChipWorth(ValueOf(chip));
  return sum;
}

}  // namespace

void VelBetController::Restack(bool animate) {
  bool settleLater = false;
  auto place = [&](std::vector<Ref<Node>>& chips, engine::Vec2 offset) {
    // Empty refs go first, so that every chip left can be dereferenced and chip i matches spot i.
    std::erase_if(chips, [](const Ref<Node>& c) { return !c; });
    std::vector<VelCoinValue> values;
    for (const auto& chip : chips) values.push_back(ValueOf(chip));
    const std::vector<engine::Vec2> spots = VelScene::StackSpots(values);
    for (std::size_t i = 0; i < chips.size(); ++i) {
      Node& chip = *chips[i];
      const engine::Vec2 spot = spots[i] + offset;
      // Chips already in place are left alone, so adding one chip does not fly the whole stack
      // again.
      if (chip.Layout().position == spot) continue;
      if (VelScene::IsFlying(chip)) {
        // One flight at a time per chip: this one is put in its place when it lands.
        settleLater = true;
      } else if (animate && VelScene::HasMover(chip)) {
        VelScene::SetFlightDuration(
            chip, static_cast<float>(VelScene::TableTiming::Of(kPlaceFlightSeconds)));
        StartSequence(VelScene::FlyTo(Ref<Node>(&chip), spot));
      } else {
        chip.Layout().position = spot;
      }
    }
  };
  // The bet and the added chips share one set of stacks. This is a joined copy, so dropping empty
  // refs from it leaves betCoins and addedCoins as they are, while insuranceCoins is trimmed
  // itself.
  std::vector<Ref<Node>> stake = betCoins;
  stake.insert(stake.end(), addedCoins.begin(), addedCoins.end());
  place(stake, {0, 0});
  place(insuranceCoins, VelScene::kInsuranceSpot);
  // The later pass sets positions directly. If a chip is still flying by then, that pass queues
  // another one.
  if (settleLater)
    CallLater("Restack", VelScene::TableTiming::Of(kPlaceFlightSeconds * 2),
              [this] { Restack(false); });
}

void VelBetController::ShowAddedStake() {
  if (!PlayerController) return;
  const int insurance = Game ? Game->InsuranceAmount() : 0;
  // Insurance that has been paid out leaves its chips where they were until the table clears.
  const long long insuranceShown = std::max<long long>(insurance, Worth(insuranceCoins));
  // Bet() includes the insurance. With Bet() at 250, insurance 50 and bet chips worth 100, the
  // stake is 200: chips for 100 go onto the bet and chips for 50 onto the insurance spot.
  const long long stake = PlayerController->Bet() - insuranceShown;
  const std::vector<VelCoinValue> city = VelCoin::CoinValuesForCity(VelGameController::CurrentCity);
  auto add = [&](std::vector<Ref<Node>>& into, long long missing) {
    // Chips are only added here; a stake that shrank leaves those on show untouched.
    if (missing <= 0) return;
    for (VelCoinValue value :
         VelScene::ChipsFor(static_cast<int>(std::min<long long>(missing, INT_MAX)), city)) {
      // The chip starts from its tray chip, or from this node when that value has none registered.
      const auto tray = registeredCoins.find(value);
      const engine::Vec2 start = tray != registeredCoins.end() && tray->second
                                     ? VelScene::ScreenPoint(*tray->second)
                                     : VelScene::ScreenPoint(GetNode());
      if (Node* chip = MakeChip(value, start)) into.emplace_back(chip);
    }
  };
  add(addedCoins, stake - Worth(betCoins) - Worth(addedCoins));
  add(insuranceCoins, insuranceShown - Worth(insuranceCoins));
  Restack(true);
}

void VelBetController::PlaceBet(int bet) {
  if (bet < 5 || !Betting()) return;
  std::vector<VelCoinValue> values = VelCoin::CoinValuesForCity(VelGameController::CurrentCity);
  // Largest first, so the first value that fits is also the largest. With chips of 1000, 200, 50
  // and 5, a bet of 260 becomes 200, 50, 5 and 5.
  std::sort(values.begin(), values.end(), [](VelCoinValue a, VelCoinValue b) {
    return VelModel::ChipWorth(a) > VelModel::ChipWorth(b);
  });
  int remaining = bet;
  while (remaining > 0) {
    const auto fit = std::find_if(values.begin(), values.end(), [&](VelCoinValue v) {
      return VelModel::ChipWorth(v) <= remaining;
    });
    // What is smaller than the smallest chip is left out: with 50 as the smallest, 70 places one
    // 50 and drops 20, while 30 places nothing and dims the buttons.
    if (fit == values.end()) {
      if (remaining == bet) DisableBetButtons();
      break;
    }
    PlaceBet(*fit, false);
    // Counted down even when PlaceBet refused the chip, so the loop is sure to end.
    remaining -= VelModel::ChipWorth(*fit);
  }
}

void VelBetController::PlaceDoubleBet() {
  // The current bet is passed by value, so the chips added on the way do not raise the amount
  // still to be placed.
  if (PlayerController) PlaceBet(PlayerController->Bet());
}

void VelBetController::ClearCoin(Node* chip) {
  if (betCoins.empty() || !Betting()) return;
  // Matched by node, not by value, so the very chip that was tapped goes. A chip outside betCoins
  // only leads to a button refresh.
  const auto it = std::find_if(betCoins.begin(), betCoins.end(),
                               [&](const Ref<Node>& c) { return c.Get() == chip; });
  if (it != betCoins.end() && chip) {
    if (auto* coin = chip->GetComponent<VelCoin>(); coin && PlayerController) {
      PlayerController->RemoveBet(VelModel::ChipWorth(coin->Value()));
      SetCash();
    }
    // Off the list before Restack, so that the chips left close the gap.
    betCoins.erase(it);
    chip->Destroy();
    PlayChipSound();
    Restack(true);
    if (!betCoins.empty())
      UpdateBet();
    else if (auto* bubble = BubbleAnimator())
      bubble->SetTrigger("BubbleDefault");
  }
  UpdateButtons();
}

void VelBetController::RemoveBet() {
  // Only between hands: during a hand the stake is in play and may not come back.
  if (!Betting()) return;
  if (PlayerController && PlayerController->Bet() > 0) {
    // The refund has to come before ClearBet, which wipes the stake without paying anything back.
    PlayerController->RemoveBet(PlayerController->Bet());
    SetCash();
  }
  ClearBet();
}

// Has no betting check, unlike RemoveBet, so it also clears the table after a hand.
void VelBetController::ClearBet() {
  if (PlayerController) PlayerController->ClearBet();
  if (auto* bubble = BubbleAnimator()) bubble->SetTrigger("BubbleDefault");
  for (auto* chips : {&betCoins, &addedCoins, &insuranceCoins}) {
    for (auto& chip : *chips)
      if (chip) chip->Destroy();
    chips->clear();
  }
  DisableBetButtons();
}

void VelBetController::UpdateBet() {
  SetCash();
  // The bubble shows the stake the hand plays for; the insurance has a stack and caption of its
  // own beside it.
  const int insurance = Game ? Game->InsuranceAmount() : 0;
  if (BubbleText && PlayerController)
    BubbleText->SetText(std::to_string(PlayerController->Bet() - insurance));
  if (auto* bubble = BubbleAnimator()) bubble->SetTrigger("BubbleFlash");
  // While bets are open PlaceBet has already made a chip for each stake it took, so only a running
  // hand needs chips added.
  if (!Betting()) ShowAddedStake();
}

void VelBetController::RegisterCoin(Node* chip, VelCoinValue value) {
  // A second chip registered for the same value replaces the first.
  if (chip) registeredCoins[value] = Ref<Node>(chip);
}

void VelBetController::DeregisterCoin(VelCoinValue value) {
  registeredCoins.erase(value);
}

}  // namespace VelController
