// The chip tray at the bottom of the table: one chip per denomination of the table's city, in
// fixed slots or fanned along an arc that a long row can be turned along by dragging. A tap
// on a chip bets one chip of that denomination.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "table/scene/node_template.h"

namespace VelController {
class VelBetController;
}

namespace VelScene {

class VelCoinPlacement : public engine::Component {
 public:
  static constexpr int MaximumVisibleCoins = 5;
  // The arc is measured in world units of a camera ten units tall.
  static constexpr float WorldUnitsPerScreenHeight = 10.0f;

  // --- set by the scene ---
  std::vector<engine::Ref<engine::Node>> CoinPlaceholders;
  NodeTemplate CoinPrefab;
  engine::Ref<VelController::VelBetController> BetController;
  float CoinBoundaryOffset = 40.0f;
  engine::Vec2 CoinDefaultPosition;
  float Radius = 6.2f;

  // Clears the pending state update once the tray has chips.
  void UpdateCoinState();
  // Turns the arc by a drag of horizontal movement dx lasting the given seconds.
  void Drag(float dx, float seconds);
  // The arc's spacing in degrees for a screen of the given pixels.
  static float ArcStepDegrees(float screenWidth, float screenHeight);

  const std::vector<engine::Ref<engine::Node>>& Coins() const { return coins; }
  const std::vector<float>& CoinRadius() const { return coinRadius; }
  bool NeedStateUpdate() const { return needStateUpdate; }
  bool CanDrag() const { return canDrag; }
  bool UsesSlots() const { return coins.size() == CoinPlaceholders.size(); }

 protected:
  void OnWake() override;
  void OnFrame(float dt) override;
  void OnFixedStep(float dt) override;

 private:
  void PlaceCoins();
  void LayoutCoins();
  void PlaceOnArc(engine::Node& coin, float angle);

  std::vector<engine::Ref<engine::Node>> coins;
  std::vector<float> coinRadius;
  bool canDrag = false;
  engine::Vec2 coinSize;
  bool needStateUpdate = false;
  engine::Vec2 coinOffset;
};

}  // namespace VelScene
