// The hand itself: one pass of GameUpdate per state, from the opening deal to the cleared table.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/services/key_value_store.h"
#include "engine/ui/motion.h"
#include "model/player_preferences.h"
#include "model/player_wallet.h"
#include "services/ad_controller.h"
#include "table/chips/bet_controller.h"
#include "table/hand/dealer_controller.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/hand/table_timing.h"

namespace VelController {

using engine::NextFrame;
using engine::Ref;
using engine::Sequence;
using VelModel::VelGameState;
using VelModel::VelPlayerPreferences;
using VelScene::Pause;

namespace {

int ClampToChips(double amount) {
  if (amount <= 0) return 0;
  return amount >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(amount);
}

int HandValue(const VelPlayerController* seat) {
  return seat ? seat->Hand().CardValue() : -1;
}

// How long a result stays at the instant pace when the player does not tap it away.
constexpr double kInstantResultSeconds = 1.0;

// A finger (or the mouse) went down this frame, or a key was pressed: the player moves on.
bool PlayerMovedOn() {
  for (const engine::TouchEvent& touch : engine::Input::Touches())
    if (touch.phase == engine::TouchPhase::Began) return true;
  using engine::Key;
  for (Key key : {Key::Enter, Key::Space, Key::Character, Key::Escape})
    if (engine::Input::KeyDown(key)) return true;
  return false;
}

}  // namespace

Sequence VelGameController::GameUpdate(Self self) {
  while (self) {
    switch (GameState()) {
      case VelGameState::DealCards: co_await DealOpeningCards(self); break;
      case VelGameState::CheckBlackjack: co_await CheckBlackjack(self); break;
      case VelGameState::WaitForDealerInput: co_await DealerTurn(self); break;
      case VelGameState::EvaluateCards:
        self->EvaluateCards();
        co_await NextFrame{};
        break;
      case VelGameState::PlayerHasBlackjack:
      case VelGameState::PlayerBust:
      case VelGameState::PlayerWon:
      case VelGameState::PlayerLost:
      case VelGameState::DealerPush: co_await SettleHand(self); break;
      case VelGameState::SplitResult:
        co_await DisplaySplitResult(self);
        SetGameState(VelGameState::GameOver);
        break;
      case VelGameState::GameOver:
        if (self->OnHandSettled) self->OnHandSettled(*self);
        co_await MoveCardsOut(self);
        co_await ClearTable(self);
        break;
      case VelGameState::WaitForPlayerBets:
      case VelGameState::WaitForPlayerInput:
      case VelGameState::OfferInsurance:
      case VelGameState::WaitForReward:
      default:  // a value outside the states waits too, rather than spinning
        co_await NextFrame{};
        break;
    }
  }
}

Sequence VelGameController::Deal(Ref<VelPlayerController> seat, VelModel::VelCard card) {
  if (seat) co_await seat->ServeCard(card);
}

Sequence VelGameController::DealToDealer(Self self) {
  const VelModel::VelCard card = self->deck->DealCard();
  if (Ref<VelDealerController> dealer = self->DealerController) co_await dealer->ServeCard(card);
}

Sequence VelGameController::DealOpeningCards(Self self) {
  self->insuranceAmount = 0;
  self->boughtInsurance = false;
  co_await Deal(self->PlayerController, self->deck->DealCard());
  co_await DealToDealer(self);
  co_await Deal(self->PlayerController, self->deck->DealCard());
  if (self->PlayerController) self->PlayerController->DisplayBubble();
  co_await DealToDealer(self);  // face down
  SetGameState(VelGameState::CheckBlackjack);
  co_await NextFrame{};
}

Sequence VelGameController::CheckBlackjack(Self self) {
  VelPlayerController* player = self->PlayerController.Get();
  VelDealerController* dealer = self->DealerController.Get();
  if (!player || !dealer) {
    SetGameState(VelGameState::WaitForPlayerInput);
    co_await NextFrame{};
    co_return;
  }
  bool canSplit = player->Hand().CanSplit();
  if (player->Hand().IsBlackjack()) {
    canSplit = false;
    if (dealer->Hand().IsBlackjack()) {
      dealer->RevealClosedCard();
      co_await Pause(0.5);
      SetGameState(VelGameState::DealerPush);
      co_return;
    }
    SetGameState(VelGameState::PlayerHasBlackjack);
  } else if (dealer->Hand().IsFirstCardAce() && self->InsurancePanel &&
             player->Cash() >= player->Bet() / 2) {
    canSplit = false;
    SetGameState(VelGameState::OfferInsurance);
    self->InsurancePanel->SetActive(true);
    if (auto* animator = self->InsurancePanel->GetComponent<engine::Animator>())
      animator->SetTrigger("FadeIn");
  } else {
    SetGameState(VelGameState::WaitForPlayerInput);
  }
  if (canSplit && player->Cash() >= player->Bet() - self->insuranceAmount)
    self->SetSplitInteractable(true);
  co_await NextFrame{};
}

Sequence VelGameController::DealerTurn(Self self) {
  if (Ref<VelDealerController> dealer = self->DealerController) dealer->RevealClosedCard();
  co_await Pause(0.6);
  VelDealerController* dealer = self->DealerController.Get();
  const int d = dealer ? dealer->Hand().CardValue() : -1;
  const int p = HandValue(self->PlayerController.Get());
  const int s = HandValue(self->SplitPlayerController.Get());
  const bool draws = dealer && d <= p && (s == -1 || d <= s) && dealer->CanHit();
  if (!draws) {
    SetGameState(VelGameState::EvaluateCards);
    co_await NextFrame{};
    co_return;
  }
  co_await DealToDealer(self);
  dealer = self->DealerController.Get();
  if (dealer && dealer->Hand().IsBust()) {
    const bool split = self->PlayerController && self->PlayerController->Hand().IsSplit();
    SetGameState(split && (p > 21 || s > 21) ? VelGameState::SplitResult : VelGameState::PlayerWon);
    co_await NextFrame{};
    co_return;
  }
  co_await Pause(0.6);
  co_await NextFrame{};
}

void VelGameController::EvaluateCards() {
  VelPlayerController* player = PlayerController.Get();
  VelDealerController* dealer = DealerController.Get();
  SettleInsurance();
  const int d = dealer ? dealer->Hand().CardValue() : -1;
  const int p = HandValue(player);
  const int s = HandValue(SplitPlayerController.Get());
  VelGameState result;
  if (p > 21 && s > 21)
    result = VelGameState::PlayerBust;
  else if (p > 21 || s > 21)
    result = VelGameState::SplitResult;
  else if (p < d && (s == -1 || s < d))
    result = VelGameState::PlayerLost;
  else if (p == d && (s == -1 || s == d))
    result = VelGameState::DealerPush;
  else if (p > d && (s == -1 || s > d))
    result = VelGameState::PlayerWon;
  else
    result = VelGameState::SplitResult;
  SetGameState(result);
}

// An insurance that won (the dealer holds a natural) pays twice its stake, once. Its stake stays
// counted in the seat's stake either way, so insuranceAmount keeps its value: every later payout
// is worked out on the main stake alone, Bet - insuranceAmount, and a push against the natural
// hands back that main stake, not the insurance a second time.
void VelGameController::SettleInsurance() {
  VelDealerController* dealer = DealerController.Get();
  if (!boughtInsurance || !dealer || !dealer->Hand().IsBlackjack()) return;
  PayOut(ClampToChips(2.0 * insuranceAmount));
  boughtInsurance = false;
  if (BetController) BetController->UpdateBet();
}

// Each result is paid, reported and closed in one batch of writes, so that a crash can never
// keep the payout without the report, nor count the hand twice when it is dealt again.
Sequence VelGameController::SettleHand(Self self) {
  const VelGameState result = GameState();
  VelPlayerController* player = self->PlayerController.Get();
  const int bet = player ? player->Bet() : 0;
  switch (result) {
    case VelGameState::PlayerHasBlackjack: {
      const int cashWon = ClampToChips(std::trunc(2.5 * bet));  // a stake of 15 returns 37
      self->PayOut(cashWon);
      self->ShowCash();
      co_await Pause(0.5);
      self->PlayClip(self->BlackjackClip);
      {
        engine::StoreBatch batch;
        self->ReportResult(true, cashWon, cashWon);
        self->CloseSettledHand();
      }
      break;
    }
    case VelGameState::PlayerWon:
    case VelGameState::DealerPush: {
      const bool push = result == VelGameState::DealerPush;
      const double mainStake = static_cast<double>(bet) - self->insuranceAmount;
      const int payout = ClampToChips(push ? mainStake : 2.0 * mainStake);
      engine::StoreBatch batch;
      self->PayOut(payout);
      self->ShowCash();
      self->PlayClip(self->WinClip);
      // A push counts as a won hand that brought nothing.
      self->ReportResult(true, push ? 0 : payout, push ? 0 : payout);
      self->CloseSettledHand();
      break;
    }
    default: {
      engine::StoreBatch batch;
      // A bust ends the hand before the dealer plays, but a bought insurance is still
      // settled: the dealer shows its hole card, and a natural pays the insurance.
      if (result == VelGameState::PlayerBust && self->boughtInsurance) {
        if (self->DealerController) self->DealerController->RevealClosedCard();
        self->SettleInsurance();
        self->ShowCash();
      }
      self->PlayClip(self->LoseClip);
      self->ReportResult(false, 0, std::nullopt);
      self->CloseSettledHand();
      break;
    }
  }
  co_await DisplayResultBanner(self, result);
  SetGameState(VelGameState::GameOver);
}

Sequence VelGameController::DisplayResultBanner(Self self, VelGameState result) {
  const int index = static_cast<int>(result) - static_cast<int>(VelGameState::PlayerHasBlackjack);
  if (index < 0 || index >= static_cast<int>(self->GameOverPanels.size())) co_return;
  Ref<engine::Node> banner = self->GameOverPanels[static_cast<std::size_t>(index)];
  if (!banner) co_return;
  Ref<engine::Node> parent(banner->Parent());
  if (parent) parent->SetActive(true);
  banner->SetActive(true);
  if (self->OnResultShown) self->OnResultShown(*self, result);
  if (auto* animator = banner->GetComponent<engine::Animator>()) animator->SetTrigger("FlashUp");
  if (VelScene::TableTiming::HoldsResults()) {
    // At the instant pace the result stays until the player taps, or for a moment.
    const double shown = engine::Time::Now();
    engine::WaitUntil tappedOrRead{[shown] {
      return engine::Time::Now() - shown >= kInstantResultSeconds || PlayerMovedOn();
    }};
    co_await tappedOrRead;
  } else {
    co_await Pause(1.2);
  }
  if (banner) banner->SetActive(false);
  if (parent) parent->SetActive(false);
}

// Every hand (the split one too) slides off to the left together, gathering speed, so the
// cards leave the table in one motion rather than stopping part of the way and vanishing.
Sequence VelGameController::MoveCardsOut(Self self) {
  if (self->animating) co_await NextFrame{};
  self->animating = true;
  std::vector<std::pair<Ref<engine::Node>, engine::Vec2>> holders;
  for (VelPlayerController* seat :
       {self->PlayerController.Get(), self->SplitPlayerController.Get()})
    if (seat && seat->HandObject) holders.emplace_back(seat->HandObject, engine::Vec2{});
  if (self->DealerController && self->DealerController->HandObject)
    holders.emplace_back(self->DealerController->HandObject, engine::Vec2{});
  for (auto& [holder, start] : holders) start = holder->Layout().position;
  // Far enough that whatever a hand shows on the table, the totals' badges right of its cards
  // included, is past the left edge at the end.
  const float away = engine::Screen::DesignSize().x;

  const double duration = VelScene::TableTiming::Of(0.6);
  const double begin = engine::Time::Now();
  if (duration > 0 && engine::Motion::Reduced()) {
    // Without motion the hands fade away where they lie.
    for (;;) {
      const float t = static_cast<float>(std::min(1.0, (engine::Time::Now() - begin) / duration));
      for (auto& [holder, start] : holders)
        if (holder) holder->SetAlpha(1.0f - t);
      if (t >= 1.0f) break;
      co_await NextFrame{};
    }
  } else if (duration > 0) {
    for (;;) {
      const float t = static_cast<float>(std::min(1.0, (engine::Time::Now() - begin) / duration));
      const float eased = t * t;  // gathers speed as it goes
      for (auto& [holder, start] : holders)
        if (holder) {
          const engine::Vec2 target{start.x - away - holder->Layout().size.x, start.y};
          holder->Layout().position = engine::Lerp(start, target, eased);
        }
      if (t >= 1.0f) break;
      co_await NextFrame{};
    }
  }
  self->animating = false;
  for (auto& [holder, start] : holders)
    if (holder) {
      holder->Layout().position = start;
      holder->SetAlpha(1.0f);
    }
}

Sequence VelGameController::ClearTable(Self self) {
  VelPlayerController* player = self->PlayerController.Get();
  VelPlayerController* split = self->SplitPlayerController.Get();
  if (player) player->RemoveCards();
  if (self->DealerController) self->DealerController->RemoveCards();
  if (split) split->RemoveCards();
  if (self->BetController) self->BetController->ClearBet();
  self->insuranceAmount = 0;  // the hand is over, its insurance with it
  self->boughtInsurance = false;

  SetGameState(VelGameState::WaitForPlayerBets);
  self->PrepareBet();
  self->currentPlayer = self->PlayerController;
  if (player) player->Hand().SetIsSplit(false);
  if (split) split->Hand().SetIsSplit(false);
  self->playerHandStake = 0;
  self->splitHandStake = 0;

  self->SetBetButtonsActive(true);
  self->SetPlayButtonsVisible(false);

  VelPlayerPreferences::GameDidFinish();
  VelAdController::Instance().DisplayInterstitial(false);

  const int cash = VelModel::VelPlayerWallet::Standard().Cash();
  if (VelPlayerPreferences::HasUnlimitedChips() &&
      cash <= VelPlayerPreferences::IAPCashLowerThreshold())
    self->RewardCash(VelPlayerPreferences::IAPCashReward());
  if (VelModel::VelPlayerWallet::Standard().Cash() < MinimumBet)
    VelPlayerPreferences::PlayerDidEmptyWallet();
  co_await NextFrame{};
}

}  // namespace VelController
