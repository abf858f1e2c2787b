// A chip object, in the tray or on the bet: its denomination, its picture, and the press
// feedback that shrinks it while a finger rests on it.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/animator.h"
#include "model/city.h"
#include "table/chips/coin_value.h"

namespace VelModel {

class VelCoin : public engine::Component {
 public:
  static constexpr const char* CashFormat = "N0";

  static const std::array<VelCoinValue, 14>& CoinValueArray() { return kAllCoinValues; }
  // Always four chips for a known city, in ascending order; all fourteen for any other value.
  static std::vector<VelCoinValue> CoinValuesForCity(VelCity city);

  // Loads the chip pictures of the "Chips" folder once; later calls do nothing.
  static void LoadSprites();
  // Picture path by chip name ("Chips_1K" -> "Chips/Chips_1K"); empty until LoadSprites.
  static const std::map<std::string, std::string>& Sprites() { return sprites; }

  VelCoinValue Value() const { return value; }
  void SetValue(VelCoinValue v) { value = v; }
  // "Chips_" followed by the chip's label; also the name of its picture.
  std::string ToString() const;

 protected:
  void OnWake() override;
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  static std::map<std::string, std::string> sprites;

  VelCoinValue value = VelCoinValue::Five;
  engine::Ref<engine::Animator> animator;
  bool coinTouched = false;
};

}  // namespace VelModel
