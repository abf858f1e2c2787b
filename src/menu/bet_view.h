// One table card of the lobby: a table's city, stakes, decks and felt, and which card the
// player has chosen.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "menu/theme_data.h"
#include "model/city.h"

class Carousel;

namespace VelModel {

class VelBetView : public engine::Component {
 public:
  // The card index selected when the lobby opens.
  static constexpr std::int32_t DefaultSelection = 0;
  // The card the player has chosen; empty when none.
  static inline engine::Ref<VelBetView> Selection;
  // The index of the card the last table was started from (-1 before any): the lobby reopens on
  // it when the player comes back from that table.
  static inline std::int32_t LastStarted = -1;

  // --- set by the scene ---
  engine::Ref<::Carousel> Carousel;  // the row showing the card (optional)
  std::int32_t Index = 0;            // the card's place in that row
  std::int32_t minimumBet = 5;
  std::int32_t maximumBet = 10000;
  std::int32_t deckCount = 1;
  VelThemeIndex themeIndex = VelThemeIndex::Green;
  VelCity city = VelCity::LasVegas;

  std::int32_t MinimumBet() const { return minimumBet; }
  std::int32_t MaximumBet() const { return maximumBet; }
  std::int32_t DeckCount() const { return deckCount; }
  // The wallet holds the minimum now.
  bool CanBet() const;
  std::int32_t ThemeIndex() const { return static_cast<std::int32_t>(themeIndex); }
  VelCity City() const { return city; }

  // Bound to the card's button: this card becomes the selection.
  void Select() { Selection = this; }

 protected:
  void OnStart() override;
  // The card resting in the row's centre becomes the selection.
  void OnFixedStep(float dt) override;
};

}  // namespace VelModel
