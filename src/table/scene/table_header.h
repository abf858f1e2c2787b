// The bar across the top of the table: leave, the player's picture, name and level, the table's
// city and limits, the cash. Every text keeps to its own box at any length (a long name ends in
// an ellipsis, a large balance is drawn smaller). Below it, the sound switch and the note that
// appears when a hand raises the player's level.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/text_view.h"

namespace VelController {
class VelBetController;
class VelGameController;
}  // namespace VelController

namespace VelScene {

// The switches under the bar (sound, hints, rules, pace): a word over its setting, in letters
// that stay readable on a phone 360 points wide (11 points there are 16.5 design pixels).
inline constexpr engine::Vec2 kSwitchSize{88, 44};
inline constexpr float kSwitchFont = 17;
class VelButton;

// Switches the sound preference and says which way it is; the menu's music, which plays on at
// the table, pauses and plays with it as it does with the menu's switch.
class SoundToggle : public engine::Component {
 public:
  engine::Ref<engine::TextView> Caption;
  void Toggle();
  static const char* CaptionFor(bool on) { return on ? "SOUND\nON" : "SOUND\nOFF"; }

 protected:
  void OnStart() override;
};

// Watches the level after each hand and, when it rose, shows the new one at once with a note.
class LevelUpNote : public engine::Component {
 public:
  engine::Ref<engine::TextView> Level;
  engine::Ref<engine::TextView> Note;  // its parent is the note that pops up
  int ShownLevel() const { return shown; }

 protected:
  void OnStart() override;
  void OnFrame(float dt) override;

 private:
  int shown = 0;
  bool handRunning = false;
};

}  // namespace VelScene

namespace table {

// A note that pops up, holds a moment and fades (ShowPopNote); returns its text, whose parent is
// the note.
engine::TextView& PopNote(engine::Node& parent, const std::string& name, engine::Vec2 at,
                          engine::Vec2 size);
void ShowPopNote(engine::TextView& note, const std::string& text);

void BuildTableHeader(engine::Node& root, VelController::VelGameController& game,
                      VelController::VelBetController& bets);

}  // namespace table
