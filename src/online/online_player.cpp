/*
 * Empties and fills a lobby tile and turns it edge-on while its content changes. FlipIn and
 * FlipOut are coroutines around Rotate, which calls ApplyTurn once a frame. They share the
 * animating flag, which makes a flip asked for during a turn end at once, and the facing width,
 * which is stored when a turn starts at 0 degrees. A change therefore runs FlipIn, then the new
 * content, then FlipOut.
 */
#include "online/online_player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/clock.h"
#include "engine/core/node.h"
#include "engine/ui/motion.h"

namespace VelModel {

namespace {
void Show(engine::Component* part, bool shown) {
  if (part) part->GetNode().SetActive(shown);
}
}  // namespace

void VelOnlinePlayer::ResetPlayer() {
  playerIdentifier.clear();
  // A photo still on its way for the previous player would otherwise appear on the emptied tile.
  ForgetPictureRequest();
  SetName("");
  Show(Picture.Get(), false);
  Show(AvatarPicture.Get(), false);
  Show(DefaultPicture.Get(), false);
  Show(Button.Get(), false);
  if (LevelText && LevelText->GetNode().Parent()) LevelText->GetNode().Parent()->SetActive(false);
}

void VelOnlinePlayer::SetAvatarIndex(int index) {
  VelPlayer::SetAvatarIndex(index);
  Show(AvatarPicture.Get(), index != -1);
  Show(DefaultPicture.Get(), index == -1);
  Show(Button.Get(), true);
}

void VelOnlinePlayer::SetLevel(int level) {
  engine::Node* badge = LevelText ? LevelText->GetNode().Parent() : nullptr;
  if (level <= 0 || !badge) return;
  LevelText->SetText(std::to_string(level));
  badge->SetActive(true);
}

void VelOnlinePlayer::ApplyTurn(float degrees) {
  turn = degrees;
  if (engine::Motion::Reduced()) {
    // Without motion the tile fades out to its edge-on moment and back instead of turning.
    GetNode().Layout().scale.x = facingScaleX;
    GetNode().SetAlpha(std::clamp(1.0f - degrees / 90.0f, 0.0f, 1.0f));
    return;
  }
  // A turn about the vertical axis seen from the front: the width shrinks with the cosine.
  GetNode().SetAlpha(1.0f);
  const float c = std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
  // At 60 degrees the cosine is 0.5, so the tile is half as wide. Rounding can make it slightly
  // negative at 90, which would mirror the tile.
  GetNode().Layout().scale.x = facingScaleX * std::max(c, 0.0f);
}

engine::Sequence VelOnlinePlayer::Rotate(engine::Ref<VelOnlinePlayer> tile, float from, float to) {
  if (!tile) co_return;
  // At 90 degrees the width is already 0, so the turn back relies on the value stored here.
  if (from == 0.0f) tile->facingScaleX = tile->GetNode().Layout().scale.x;
  tile->animating = true;
  const double start = engine::Time::Now();
  for (;;) {
    const float t = tile->duration > 0
                        ? static_cast<float>((engine::Time::Now() - start) / tile->duration)
                        : 1.0f;
    // Halfway through a turn from 0 to 90 this gives 45 degrees. The clamp makes a late last frame
    // end exactly on the target angle.
    tile->ApplyTurn(from + (to - from) * std::min(t, 1.0f));
    if (t >= 1.0f) break;
    co_await engine::NextFrame{};
    if (!tile) co_return;
  }
  tile->animating = false;
}

engine::Sequence VelOnlinePlayer::FlipIn(engine::Ref<VelOnlinePlayer> tile) {
  if (tile && !tile->animating) co_await Rotate(tile, 0.0f, 90.0f);
}

engine::Sequence VelOnlinePlayer::FlipOut(engine::Ref<VelOnlinePlayer> tile) {
  if (tile && !tile->animating) co_await Rotate(tile, 90.0f, 0.0f);
}

}  // namespace VelModel
