/*
 * Small stateless helpers that build card objects, choose their pictures, word the totals and
 * drive optional components. A missing image, animator or sound player turns the call into a
 * no-op, so callers need not check first.
 */
#include "table/hand/seat_support.h"

#include "engine/ui/image_view.h"
#include "model/player_preferences.h"
#include "table/scene/placement.h"

namespace VelScene {

engine::Node* CreateCardObject(const NodeTemplate& prefab, engine::Node* holder,
                               const engine::Node* origin) {
  if (!prefab || !holder) return nullptr;
  std::unique_ptr<engine::Node> built = prefab();
  if (!built) return nullptr;
  // The holder owns the card from here on; the returned pointer is only borrowed, and a sequence
  // that waits should keep it in a Ref.
  engine::Node& card = holder->AddChild(std::move(built));
  engine::Box& box = card.Layout();
  box.rotation = 0.0f;
  box.scale = {1.0f, 1.0f};
  // Worked out after AddChild, because an anchored position depends on the parent.
  box.position = origin ? AnchoredPositionFor(card, ScreenPoint(*origin)) : engine::Vec2{};
  return &card;
}

void ShowCardPicture(engine::Node& card, const std::string& picture) {
  if (auto* image = card.GetComponent<engine::ImageView>()) image->SetPicture(picture);
}

// The player's deck is read for every card shown, so a change in the settings shows on the
// next card dealt.
std::string CardFacePicture(const VelModel::VelCard& card) {
  const char* deck =
      VelModel::VelPlayerPreferences::FourColourDeck() ? "Cards/FourColour/" : "Cards/";
  // Only the folder differs, so both decks need pictures under the same card names.
  return deck + card.ToString();
}

std::string TotalsText(const VelModel::VelHand& hand) {
  const TupleInt totals = hand.GetCardValues();
  std::string text = std::to_string(totals.first);
  // A second total of -1 means there is none: 17 and -1 give just 17, while 17 and 7 give three
  // lines with dashes between.
  if (totals.second != -1) text += "\n----\n" + std::to_string(totals.second);
  return text;
}

void SendTrigger(engine::Animator* animator, const std::string& trigger) {
  if (animator) animator->SetTrigger(trigger);
}

void SendTrigger(engine::Node& node, const std::string& trigger) {
  SendTrigger(node.GetComponent<engine::Animator>(), trigger);
}

engine::Animator* BubbleAnimatorOf(const engine::Node* text) {
  if (!text || !text->Parent()) return nullptr;
  return text->Parent()->GetComponent<engine::Animator>();
}

void PlayDealSound(const engine::SoundPlayer* player) {
  if (player && VelModel::VelPlayerPreferences::SoundEnabled()) player->Play();
}

}  // namespace VelScene
