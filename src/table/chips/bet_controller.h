// Bet building between hands: chips dropped on the bet area from the tray, chips taken back,
// the table's prepared bet turned into chips, double bet and clear bet, and the bet and cash
// texts. The amount itself is the player seat's stake.
#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/sound_player.h"
#include "engine/ui/text_view.h"
#include "table/chips/coin_value.h"
#include "table/scene/node_template.h"
#include "widgets/button.h"

namespace VelController {

class VelGameController;
class VelPlayerController;

class VelBetController : public engine::Component {
 public:
  // --- set by the scene ---
  engine::Ref<VelPlayerController> PlayerController;
  VelScene::NodeTemplate CoinPrefab;
  engine::Ref<engine::TextView> CashField;
  engine::Ref<engine::TextView> BubbleText;
  engine::Ref<VelScene::VelButton> ButtonDoubleBet;
  engine::Ref<VelScene::VelButton> ButtonClearBet;
  engine::Ref<engine::Animator> MenuAnimator;
  // Pops up when a chip the wallet cannot cover is tapped by a player who can still play.
  engine::Ref<engine::TextView> ChipNote;
  // The table, for the insurance stake shown beside the bet (optional).
  engine::Ref<VelGameController> Game;

  // Drops one chip of that value; refused outside betting and above the table maximum.
  void PlaceBet(VelModel::VelCoinValue coinValue, bool animate);
  // Turns an amount into chips of the city's denominations, largest first.
  void PlaceBet(int bet);
  void PlaceDoubleBet();
  // Returns the whole bet to the wallet and clears the bet area.
  void RemoveBet();
  // Clears the bet area and the stake without returning anything (the hand is settled).
  void ClearBet();
  // Takes one bet chip back.
  void ClearCoin(engine::Node* chip);
  // Refreshes the cash text and the bet bubble after a stake added during a hand.
  void UpdateBet();

  void RegisterCoin(engine::Node* chip, VelModel::VelCoinValue value);
  void DeregisterCoin(VelModel::VelCoinValue value);

  const std::vector<engine::Ref<engine::Node>>& BetCoins() const { return betCoins; }
  // Chips shown for stakes added during the hand (double, split) and for insurance; they only
  // show the stake and go when the table is cleared.
  const std::vector<engine::Ref<engine::Node>>& AddedCoins() const { return addedCoins; }
  const std::vector<engine::Ref<engine::Node>>& InsuranceCoins() const { return insuranceCoins; }

 protected:
  void OnWake() override;
  void OnStart() override;

 private:
  void SetCash();
  void UpdateButtons();
  void OpenNoChipsPopup();
  void PlayChipSound() const;
  void DisableBetButtons();
  engine::Node* MakeChip(VelModel::VelCoinValue value, engine::Vec2 screenStart);
  // Chips for the stake added since the bet: onto the bet, and the insurance beside it.
  void ShowAddedStake();
  // Moves every chip to its place in the stacks; the newest one flies there when animate.
  void Restack(bool animate);

  std::map<VelModel::VelCoinValue, engine::Ref<engine::Node>> registeredCoins;
  std::vector<engine::Ref<engine::Node>> betCoins;
  std::vector<engine::Ref<engine::Node>> addedCoins;
  std::vector<engine::Ref<engine::Node>> insuranceCoins;
  // The bubble's animator, taken from the bubble text's parent the first time it is needed.
  engine::Animator* BubbleAnimator();
  engine::Ref<engine::Animator> bubbleAnimator;
  engine::Ref<engine::SoundPlayer> audioSource;
};

}  // namespace VelController
