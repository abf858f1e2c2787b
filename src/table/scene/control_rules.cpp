/*
 * Hangs predicates on the ButtonLook of the table's buttons and chips. They read the game state,
 * the running action and the seat's money each time they are asked, so they need no renewal as a
 * hand moves on. The buttons themselves are looked up once, so the controller's button fields and
 * insurance panel must be filled in before InstallControlRules runs.
 */
#include "table/scene/control_rules.h"

#include "engine/ui/button.h"
#include "table/chips/coin.h"
#include "table/hand/game_controller.h"
#include "table/hand/player_controller.h"
#include "table/scene/placement.h"
#include "widgets/kit_looks.h"

namespace VelScene {

using engine::Node;
using engine::Ref;
using VelController::VelGameController;
using VelModel::VelGameState;

namespace {

bool In(VelGameState state) {
  return VelGameController::GameState() == state;
}

// A missing button, or one without a ButtonLook, is passed over and simply gets no rule.
void SetRule(VelButton* button, std::function<bool(const Node&)> rule) {
  if (!button) return;
  if (auto* look = button->GetNode().GetComponent<ButtonLook>()) look->Accepts = std::move(rule);
}

}  // namespace

void InstallControlRules(VelGameController& game) {
  // The rules may outlive the table, so those that need it hold a Ref and answer false once it is
  // gone.
  const Ref<VelGameController> table(&game);
  // The player's turn takes commands while no card of an earlier one is still in flight.
  auto playerTurn = [table](const Node& node) {
    // A node without a Button component is judged by the state alone.
    const auto* clicks = node.GetComponent<engine::Button>();
    return table && In(VelGameState::WaitForPlayerInput) && !table->PlayerActionRunning() &&
           (!clicks || clicks->HandlesClicks());
  };
  for (VelButton* button : {game.ButtonHit.Get(), game.ButtonStand.Get(),
                            game.ButtonDoubleDown.Get(), game.ButtonSplit.Get()})
    SetRule(button, playerTurn);
  auto betting = [](const Node&) { return In(VelGameState::WaitForPlayerBets); };
  for (VelButton* button :
       {game.ButtonDeal.Get(), game.ButtonDoubleBet.Get(), game.ButtonClearBet.Get()})
    SetRule(button, betting);
  if (game.InsurancePanel)
    for (const char* name : {"ButtonBuyInsurance", "ButtonIgnoreInsurance"})
      if (Node* node = FindNamed(*game.InsurancePanel, name))
        SetRule(node->GetComponent<VelButton>(), [table](const Node&) {
          return table && In(VelGameState::OfferInsurance) && !table->PlayerActionRunning();
        });
}

NodeTemplate WithChipRule(NodeTemplate chip, VelController::VelPlayerController& seat) {
  return [chip = std::move(chip), seat = Ref<VelController::VelPlayerController>(&seat)] {
    // An empty template, or one that builds nothing, is passed on as null.
    std::unique_ptr<Node> node = chip ? chip() : nullptr;
    if (!node) return node;
    auto covered = [seat](const Node& self) {
      const auto* coin = self.GetComponent<VelModel::VelCoin>();
      if (!seat || !coin) return false;
      const int worth = VelModel::ChipWorth(coin->Value());
      // Both limits are inclusive. With a maximum of 10000 and a bet of 9950, a chip of 50 is
      // accepted and one of 100 refused, however much cash there is. The sum is made in long long
      // so that it cannot overflow an int.
      return seat->Cash() >= worth &&
             static_cast<long long>(seat->Bet()) + worth <= VelGameController::MaximumBet;
    };
    auto& look = node->AddComponent<ButtonLook>();
    look.Accepts = [covered](const Node& self) {
      return In(VelGameState::WaitForPlayerBets) && covered(self);
    };
    // Struck through only while the wallet cannot cover it (or the table's maximum is reached);
    // during a hand every chip is merely dimmed.
    look.Unavailable = [covered](const Node& self) { return !covered(self); };
    return node;
  };
}

bool LooksPressable(const Node& node) {
  const auto* look = node.GetComponent<ButtonLook>();
  return !look || look->LooksPressable();
}

}  // namespace VelScene
