/*
 * Small components that, on every frame, read the current state of the player, the lobby, the
 * banner or the profile editor and set a bar, text, picture or position to match. Nothing notifies
 * them of changes, and each returns early or skips its work while a reference it needs is unset.
 */
#include "menu/menu_views.h"

#include <algorithm>

#include "menu/bet_view.h"
#include "menu/main_menu_controller.h"
#include "model/player_preferences.h"
#include "online/avatar.h"
#include "online/leaderboards.h"
#include "online/online_player_controller.h"
#include "services/ad_controller.h"

namespace menu {

using VelModel::VelPlayerPreferences;

void ExperienceBar::OnFrame(float /*dt*/) {
  if (!Fill) return;
  const auto& leaderboards = VelController::VelLeaderboards::Shared();
  const int level = VelPlayerPreferences::PlayerLevel();
  // Level 1 starts from 0, a later level from the target of the one before. With targets of 100
  // and 300, a level 2 player holding 150 fills (150 - 100) / (300 - 100) = 0.25.
  const int from = level > 1 ? leaderboards.GetTargetXPForLevel(level - 1) : 0;
  const int to = leaderboards.GetTargetXPForLevel(level);
  const int xp = VelPlayerPreferences::PlayerXP();
  const float share =
      to > from ? static_cast<float>(xp - from) / static_cast<float>(to - from) : 0.0f;
  Fill->SetFillAmount(std::clamp(share, 0.0f, 1.0f));
}

void TableCardNote::OnFrame(float /*dt*/) {
  const auto* card = GetNode().GetComponent<VelModel::VelBetView>();
  if (Note && card) Note->GetNode().SetActive(!card->CanBet());
}

void BarAboveBanner::OnFrame(float dt) {
  const float target =
      EdgeY - (VelController::VelAdController::Instance().IsBannerShowing() ? kBannerRoom : 0.0f);
  float& y = GetNode().Layout().position.y;
  // The first frame places it at once: a menu opening without a banner shows no slide.
  const float step = placed ? kBannerRoom * dt / kSlideSeconds : kBannerRoom;
  placed = true;
  if (y == target) return;
  y = y < target ? std::min(target, y + step) : std::max(target, y - step);
}

void EmptyLobbyNotice::OnFrame(float /*dt*/) {
  if (!Lobby || !Row || !Text) return;
  bool anyone = false;
  for (const auto& tile : Lobby->OnlinePlayers) anyone = anyone || (tile && !tile->Name().empty());
  // The row only turns transparent and its tiles stay active, so a name arriving later is noticed
  // here.
  Row->SetAlpha(anyone ? 1.0f : 0.0f);
  Text->GetNode().SetActive(!anyone);
  Text->SetText(Lobby->RefreshesEnded() > 0 ? "No other players to show right now.\n"
                                              "Go online and they appear here as they play."
                                            : "Looking for players…");
}

void AvatarChoicePreview::OnFrame(float /*dt*/) {
  if (!Menu || !Picture) return;
  const VelModel::VelAvatar* avatars = VelModel::VelAvatar::Instance();
  const int chosen = Menu->SelectedAvatar();
  const bool hasAvatar = avatars && chosen >= 0 && chosen < avatars->Count();
  if (hasAvatar) Picture->SetPicture(avatars->AvatarAt(chosen));
  Picture->GetNode().SetActive(hasAvatar);
  if (Placeholder) Placeholder->SetActive(!hasAvatar);
}

void AvatarChoiceMark::OnFrame(float /*dt*/) {
  if (!Menu) return;
  const bool chosen = Menu->SelectedAvatar() == Index;
  // Only the children are switched; this node stays active and can show them again.
  for (const auto& child : GetNode().Children()) child->SetActive(chosen);
}

}  // namespace menu
