/*
 * Drives the parts that show one player. Turn, availability and search have no fields of their
 * own: the getters read them back from whether the indicator nodes are active, so changing a node
 * elsewhere changes the state too. Name, avatar index and social-network identity are stored, and
 * a change to either of the last two goes through UpdatePicture. Photos arrive later through a
 * callback, and the shared counter pictureRequest decides whether an answer still counts.
 */
#include "online/player_view.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/ui/animator.h"
#include "online/avatar.h"
#include "online/network_utilities.h"

namespace VelModel {

namespace {

bool Shown(const engine::Ref<engine::Node>& part) {
  return part && part->ActiveFlag();
}

void Show(const engine::Ref<engine::Node>& part, bool shown) {
  if (part) part->SetActive(shown);
}

template <class T>
void ShowPart(const engine::Ref<T>& part, bool shown) {
  if (part) part->GetNode().SetActive(shown);
}

template <class T>
bool PartShown(const engine::Ref<T>& part) {
  return part && part->GetNode().ActiveFlag();
}

}  // namespace

void VelPlayer::OnWake() {
  // Assigned directly rather than through SetAvatarIndex, so waking up neither changes the picture
  // nor starts a download.
  avatarIndex = 0;
  facebookIdentifier.clear();
  SetName("Player");
  identifier = -1;
  Reset();
}

void VelPlayer::SetName(std::string name) {
  playerName = std::move(name);
  if (NameField) NameField->SetText(playerName);
}

void VelPlayer::SetFacebookIdentifier(std::string value) {
  facebookIdentifier = std::move(value);
  UpdatePicture();
}

void VelPlayer::SetAvatarIndex(int index) {
  avatarIndex = index;
  UpdatePicture();
}

void VelPlayer::UpdatePicture() {
  // Whatever this call shows replaces what an earlier call asked for.
  ++pictureRequest;
  if (!Picture || !AvatarPicture) return;
  const VelAvatar* registry = VelAvatar::Instance();
  if (!registry) return;
  // Both pictures go off first, so a view with neither an avatar nor an identity ends up showing
  // none, and a photo's place stays blank until it arrives.
  ShowPart(Picture, false);
  ShowPart(AvatarPicture, false);
  // A valid avatar wins over a photo. With 8 avatars, 0 to 7 select one, while -1 goes on to the
  // photo.
  if (avatarIndex >= 0 && avatarIndex < registry->Count()) {
    AvatarPicture->SetPicture(registry->AvatarAt(avatarIndex));
    ShowPart(AvatarPicture, true);
    if (PictureMask) PictureMask->SetEnabled(true);
  } else if (!facebookIdentifier.empty()) {
    // A photo that arrives after an avatar was chosen, or after the view was given another
    // player or emptied, is not wanted any more.
    engine::Ref<VelPlayer> self(this);
    // The callback compares this number with the current one: if request 4 is loading and another
    // update makes the counter 5, the answer to 4 is dropped.
    const unsigned request = pictureRequest;
    if (auto* network = VelNetwork::VelNetworkUtilities::Instance())
      network->DownloadFacebookUserProfilePicture(
          facebookIdentifier, true, this,
          [self, request](const std::string&, const VelNetwork::VelNUDownload* download) {
            if (!self || self->pictureRequest != request || !download || !download->picture ||
                self->avatarIndex >= 0 || !self->Picture)
              return;
            self->Picture->SetPicture(download->roundPictureName);
            ShowPart(self->Picture, true);
            if (self->PictureMask) self->PictureMask->SetEnabled(true);
          });
  }
}

bool VelPlayer::IsAvailable() const {
  return !Shown(QuitIndicator);
}

void VelPlayer::SetIsAvailable(bool available) {
  // Asked before the quit indicator shows, since an unavailable player never has the turn.
  const bool hadTurn = HasTurn();
  Show(QuitIndicator, !available);
  // If the turn indicator stayed on, the turn would come back as soon as the player was available
  // again.
  if (!available && hadTurn) SetHasTurn(false);
}

bool VelPlayer::HasTurn() const {
  return Shown(TurnIndicator) && IsAvailable();
}

void VelPlayer::SetHasTurn(bool hasTurn) {
  Show(TurnIndicator, hasTurn);
}

engine::Color VelPlayer::FillColor() const {
  return ProgressIndicator ? ProgressIndicator->GetColor() : engine::Color{};
}

void VelPlayer::SetFillColor(engine::Color color) {
  if (ProgressIndicator) ProgressIndicator->SetColor(color);
}

float VelPlayer::TimeProgress() const {
  return ProgressIndicator ? ProgressIndicator->FillAmount() : 0.0f;
}

void VelPlayer::SetTimeProgress(float progress) {
  if (ProgressIndicator) ProgressIndicator->SetFillAmount(progress);
}

bool VelPlayer::IsNameVisible() const {
  return PartShown(NameField);
}

void VelPlayer::SetIsNameVisible(bool visible) {
  ShowPart(NameField, visible);
}

bool VelPlayer::IsTimeProgressVisible() const {
  return PartShown(ProgressIndicator);
}

void VelPlayer::SetIsTimeProgressVisible(bool visible) {
  ShowPart(ProgressIndicator, visible);
}

bool VelPlayer::IsSearching() const {
  return Shown(SearchIndicator);
}

void VelPlayer::SetIsSearching(bool searching) {
  Show(SearchIndicator, searching);
  SetIsNameVisible(!searching);
  if (!searching || !SearchIndicator) return;
  engine::Animator* animator = SearchIndicator->GetComponent<engine::Animator>();
  if (!animator) return;
  const float duration = animator->StateDuration(animator->CurrentState());
  // The duration is a divisor below; a state without length has no point to start from.
  if (duration <= 0) return;
  // The product lies between about 0.01 and 0.81 seconds and leans towards short shifts.
  const float seconds = engine::Random::Range(0.1f, 0.9f) * engine::Random::Range(0.1f, 0.9f);
  // Play takes a fraction of the state, so seconds are divided by its duration and the sum wraps
  // at 1. At 0.9 of a 2 second state, a shift of 0.4 seconds gives 1.1, which becomes 0.1.
  animator->Play(animator->CurrentState(),
                 std::fmod(animator->NormalizedTime() + seconds / duration, 1.0f));
}

void VelPlayer::Reset() {
  SetIsAvailable(true);
  SetHasTurn(false);
  SetTimeProgress(1.0f);
  SetIsTimeProgressVisible(false);
}

// The time fill and the search state are not copied.
void VelPlayer::Copy(const VelPlayer* other) {
  if (!other) return;
  SetName(other->Name());
  identifier = other->Identifier();
  SetIsAvailable(other->IsAvailable());
  SetHasTurn(other->HasTurn());
  SetFillColor(other->FillColor());
  SetAvatarIndex(other->AvatarIndex());
  // Set last, so the final picture update has both the copied avatar and the copied identity; a
  // photo requested a line earlier for the old identity is dropped.
  SetFacebookIdentifier(other->FacebookIdentifier());
}

}  // namespace VelModel
