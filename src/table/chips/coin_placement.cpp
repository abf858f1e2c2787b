/*
 * Builds the tray of chips for the current city, ties each to the bet controller, and lays the row
 * out on placeholders or along a flattened arc. Chips are made and registered at wake; their
 * positions follow a moment later in LayoutCoins. On the arc, coinRadius keeps each chip's angle,
 * index for index with coins, and a one-finger drag turns all those angles together through
 * PlaceOnArc.
 */
#include "table/chips/coin_placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/ui/button.h"
#include "table/chips/bet_controller.h"
#include "table/chips/coin.h"
#include "table/hand/game_controller.h"
#include "table/scene/placement.h"

namespace VelScene {

using engine::Node;
using engine::Ref;
using engine::Vec2;
using VelController::VelGameController;
using VelModel::VelGameState;

namespace {
constexpr float kFirstAngleDegrees = -110.0f;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
}  // namespace

float VelCoinPlacement::ArcStepDegrees(float screenWidth, float screenHeight) {
  if (screenHeight <= 0) return 6.0f;
  // The step grows with the window's width against its height: 1080 by 1920 gives about 8 degrees,
  // 1920 by 1080 would give 25.3 and is held at 11. A height of zero or less takes the smallest
  // step instead of dividing.
  return std::clamp(screenWidth * 14.23f / screenHeight, 6.0f, 11.0f);
}

void VelCoinPlacement::OnWake() {
  canDrag = false;
  coinSize = {};
  needStateUpdate = false;
  // At wake rather than at start, so that the chips are registered before the table prepares
  // its first bet.
  PlaceCoins();
}

void VelCoinPlacement::PlaceCoins() {
  const std::vector<VelModel::VelCoinValue> values =
      VelModel::VelCoin::CoinValuesForCity(VelGameController::CurrentCity);
  for (VelModel::VelCoinValue value : values) {
    if (!CoinPrefab) break;
    std::unique_ptr<Node> built = CoinPrefab();
    if (!built) break;
    // Set before the chip joins the tree, because VelCoin picks its picture from this value when
    // it starts.
    if (auto* coin = built->GetComponent<VelModel::VelCoin>()) coin->SetValue(value);
    Node& chip = GetNode().AddChild(std::move(built));
    chip.Layout().position = {};
    chip.Layout().rotation = 0.0f;
    chip.Layout().scale = {1.0f, 1.0f};
    if (auto* button = chip.GetComponent<engine::Button>())
      button->AddClickAction([bets = BetController, value] {
        if (bets) bets->PlaceBet(value, true);
      });
    coins.emplace_back(&chip);
    // Grows together with coins, since both are read with the same index. Zero marks a chip not
    // yet laid out on the arc, which Drag skips.
    coinRadius.push_back(0.0f);
    if (BetController) BetController->RegisterCoin(&chip, value);
  }
  if (!coins.empty()) coinSize = coins.front()->Layout().size;
  // Until this runs, the chips all sit at the zero position set above.
  CallLater("LayoutCoins", 0.3, [this] { LayoutCoins(); });
  UpdateCoinState();
}

void VelCoinPlacement::LayoutCoins() {
  if (coins.empty()) return;
  if (UsesSlots()) {
    for (std::size_t i = 0; i < coins.size(); ++i)
      if (coins[i] && CoinPlaceholders[i])
        coins[i]->Layout().position = CoinPlaceholders[i]->Layout().position;
    return;
  }
  const engine::ScreenMapping& screen = engine::Engine::Current().GetScreen();
  const float step = ArcStepDegrees(screen.window.x, screen.window.y);
  for (std::size_t i = 0; i < coins.size(); ++i) {
    // Taken from the index, so a missing chip leaves a gap and the others keep their places. With
    // a step of 8 degrees the row runs -110, -102, -94, -86.
    const float angle = (kFirstAngleDegrees + static_cast<float>(i) * step) * kDegrees;
    if (!coins[i]) continue;
    // The first chip is placed once without an offset to measure how far the arc lies from the
    // default height. If it lands at y 900 and the default is 850, the whole row moves by -50.
    if (i == 0) {
      coinOffset = {};
      PlaceOnArc(*coins[i], angle);
      coinOffset.y = CoinDefaultPosition.y - coins[i]->Layout().position.y;
    }
    PlaceOnArc(*coins[i], angle);
    // Holds the angle in radians, despite its name; Drag goes on from it.
    coinRadius[i] = angle;
  }
}

void VelCoinPlacement::PlaceOnArc(Node& coin, float angle) {
  // The world's screen is the layout area, whatever the window's shape: world y points up,
  // design y down, and the world origin is the middle of the stage.
  const engine::ClipRect stage = engine::Engine::Current().GetScreen().Stage();
  const float pixelsPerUnit = engine::ScreenMapping::kLayout.y / WorldUnitsPerScreenHeight;
  // Halving the sine makes the arc an ellipse twice as wide as it is high.
  const Vec2 world{std::cos(angle) * Radius, std::sin(angle) * Radius * 0.5f};
  const Vec2 middle{(stage.x0 + stage.x1) * 0.5f, (stage.y0 + stage.y1) * 0.5f};
  const Vec2 screenPoint = middle + Vec2{world.x, -world.y} * pixelsPerUnit;
  coin.Layout().position = AnchoredPositionFor(coin, screenPoint) + coinOffset;
}

void VelCoinPlacement::UpdateCoinState() {
  if (!coins.empty()) needStateUpdate = false;
}

void VelCoinPlacement::Drag(float dx, float seconds) {
  // The length of dx does not matter, only its sign; the turn comes from the time passed. Rows of
  // fewer than six chips stay put.
  if (dx == 0.0f || coins.size() < 6) return;
  const float halfWidth = GetNode().Layout().size.x * 0.5f;
  const Node* first = coins.front().Get();
  const Node* last = coins.back().Get();
  if (!first || !last) return;
  // How far the end chip on the trailing side lies inside the node's edge. Dragging right with a
  // half width of 400 and the first chip at -350 gives 50; beyond CoinBoundaryOffset the row
  // stops, so it cannot be pulled out of view.
  const float gap =
      dx > 0 ? first->Layout().position.x + halfWidth : halfWidth - last->Layout().position.x;
  if (gap > CoinBoundaryOffset) return;
  const float turn = (dx > 0 ? 1.0f : -1.0f) * seconds * std::numbers::pi_v<float> / 2.0f;
  for (std::size_t i = 0; i < coins.size(); ++i) {
    if (!coins[i] || coinRadius[i] == 0.0f) continue;
    coinRadius[i] += turn;
    PlaceOnArc(*coins[i], coinRadius[i]);
  }
}

// Touches are read per frame: a frame without a fixed step would otherwise lose the start or
// the end of a drag. The turn per second stays a quarter turn.
void VelCoinPlacement::OnFrame(float dt) {
  if (UsesSlots()) return;
  const auto& touches = engine::Input::Touches();
  if (touches.size() != 1 || static_cast<int>(coins.size()) <= MaximumVisibleCoins) return;
  const engine::TouchEvent& touch = touches.front();
  switch (touch.phase) {
    // Only a touch that began on this node may drag, even if it later moves off it.
    case engine::TouchPhase::Began: canDrag = GetNode().Contains(touch.position); break;
    case engine::TouchPhase::Moved:
      if (canDrag) Drag(touch.delta.x, dt);
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: canDrag = false; break;
  }
}

void VelCoinPlacement::OnFixedStep(float /*dt*/) {
  if (UsesSlots()) return;
  const VelGameState state = VelGameController::GameState();
  // Remembers that a hand was dealt, so that the first step in GameOver updates the row once and
  // later steps do nothing.
  if (state == VelGameState::DealCards) needStateUpdate = true;
  if (state == VelGameState::GameOver && needStateUpdate) UpdateCoinState();
}

}  // namespace VelScene
