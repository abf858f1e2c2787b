#include "table/chips/coin.h"

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/io/pictures.h"
#include "engine/ui/image_view.h"

namespace VelModel {

std::map<std::string, std::string> VelCoin::sprites;

std::vector<VelCoinValue> VelCoin::CoinValuesForCity(VelCity city) {
  using V = VelCoinValue;
  switch (city) {
    case VelCity::LasVegas: return {V::Five, V::Fifty, V::TwoHundred, V::Thousand};
    case VelCity::Singapore: return {V::Fifty, V::FiveHundred, V::TwoThousand, V::TenThousand};
    case VelCity::France: return {V::FiveHundred, V::TwoThousand, V::TenThousand, V::FiftyThousand};
    case VelCity::London:
      return {V::TwoThousand, V::TenThousand, V::FiftyThousand, V::TwoHundredThousand};
    case VelCity::HongKong:
      return {V::TenThousand, V::FiftyThousand, V::TwoHundredThousand, V::Million};
    case VelCity::MonteCarlo:
      return {V::HundredThousand, V::FiveHundredThousand, V::TwoMillion, V::TenMillion};
  }
  return {kAllCoinValues.begin(), kAllCoinValues.end()};
}

void VelCoin::LoadSprites() {
  if (!sprites.empty()) return;
  // The picture registry cannot list a folder, so the folder's content is the chip names.
  for (VelCoinValue v : kAllCoinValues) {
    const std::string name = "Chips_" + VelCoinLabel(v);
    const std::string path = "Chips/" + name;
    if (engine::Pictures::Exists(path)) sprites[name] = path;
  }
}

std::string VelCoin::ToString() const {
  return "Chips_" + VelCoinLabel(value);
}

void VelCoin::OnWake() {
  animator = GetNode().GetComponent<engine::Animator>();
}

void VelCoin::OnStart() {
  auto* image = GetNode().GetComponent<engine::ImageView>();
  if (!image) return;
  const auto it = sprites.find(ToString());
  if (it != sprites.end()) image->SetPicture(it->second);
}

// Runs per frame rather than per fixed step: a frame without a fixed step would otherwise
// miss the end of the touch and leave the chip shrunk.
void VelCoin::OnFrame(float /*dt*/) {
  const auto& touches = engine::Input::Touches();
  if (touches.size() != 1) return;
  const engine::TouchEvent& touch = touches.front();
  if (touch.phase == engine::TouchPhase::Began) {
    if (!GetNode().Contains(touch.position)) return;
    coinTouched = true;
    if (animator) animator->SetTrigger("ScaleDown");
  } else if (touch.phase == engine::TouchPhase::Ended ||
             touch.phase == engine::TouchPhase::Cancelled) {
    if (coinTouched && animator) animator->SetTrigger("ScaleUp");
    coinTouched = false;
  }
}

}  // namespace VelModel
