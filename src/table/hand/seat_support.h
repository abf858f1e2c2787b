// What both kinds of seat share: creating a card object at the shoe, the totals shown in a
// bubble, and sending triggers to animators that may be missing.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/sound_player.h"
#include "model/card.h"
#include "model/hand.h"
#include "table/scene/node_template.h"

namespace VelScene {

// Builds a card object from the template under the holder, its pivot on the origin's screen
// point (or the holder's centre without an origin), unturned, at scale 1. nullptr without a
// template or a holder.
engine::Node* CreateCardObject(const NodeTemplate& prefab, engine::Node* holder,
                               const engine::Node* origin);
// Shows a picture on the card object's image, when it has one.
void ShowCardPicture(engine::Node& card, const std::string& picture);
std::string CardFacePicture(const VelModel::VelCard& card);
inline constexpr const char* kCardBackPicture = "Cards/Cards_closed";

// The bubble text of a hand: its first total, and for a soft hand "\n----\n" and the hard one.
std::string TotalsText(const VelModel::VelHand& hand);

void SendTrigger(engine::Animator* animator, const std::string& trigger);
void SendTrigger(engine::Node& node, const std::string& trigger);
// The animator of the text's parent object (the bubble), or nullptr.
engine::Animator* BubbleAnimatorOf(const engine::Node* text);

// The deal sound, when the player has sound on.
void PlayDealSound(const engine::SoundPlayer* player);

}  // namespace VelScene
