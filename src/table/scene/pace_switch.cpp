/*
 * Steps the stored pace and shows its name. The preference is the only state: the caption and the
 * spoken name are both derived from it, so neither can drift from the other.
 */
#include "table/scene/pace_switch.h"

#include <string>

#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "widgets/scene_kit.h"

namespace VelScene {

using VelModel::VelPlayerPreferences;

// For FAST this gives "PACE" and "FAST" on two lines when Named is set, and "FAST" alone
// otherwise.
std::string PaceSwitch::CaptionFor(VelModel::VelTablePace pace) const {
  return std::string(Named ? "PACE\n" : "") + VelModel::VelTablePaceName(pace);
}

void PaceSwitch::OnStart() {
  if (Caption) Caption->SetText(CaptionFor(VelPlayerPreferences::TablePace()));
}

void PaceSwitch::Cycle() {
  VelPlayerPreferences::SetTablePace(VelModel::VelNextTablePace(VelPlayerPreferences::TablePace()));
  if (Caption) Caption->SetText(CaptionFor(VelPlayerPreferences::TablePace()));
}

PaceSwitch& MakePaceSwitch(engine::Node& parent, engine::Vec2 centre, const PaceSwitchLook& look) {
  VelButton& button = MakeButton(parent, "ButtonPace", "", centre, look.size, look.color, nullptr);
  auto* pace = &button.GetNode().AddComponent<PaceSwitch>();
  // Set before OnStart, which writes the first caption from it; the button is made with an empty
  // one.
  pace->Named = look.named;
  // Read as "Pace fast" also where the word PACE is drawn beside it rather than on it.
  button.GetNode().AddComponent<engine::AccessibleName>([] {
    // Worked out whenever the name is asked for, so it needs no update after Cycle.
    return engine::SpokenCase(std::string("PACE ") +
                              VelModel::VelTablePaceName(VelPlayerPreferences::TablePace()));
  });
  if (engine::Node* caption = button.GetNode().Find("Label")) {
    pace->Caption = caption->GetComponent<engine::TextView>();
    pace->Caption->SetFontSize(look.fontSize);
    // "NORMAL" and "INSTANT" take the switch's whole width; the rounded ends stay clear.
    caption->Layout().size.x = look.size.x - 6;
    pace->Caption->SetFit(engine::TextFit::Shrink);
  }
  if (auto* clicks = button.GetNode().GetComponent<engine::Button>())
    clicks->AddClickAction([ref = engine::Ref<PaceSwitch>(pace)] {
      // The Ref makes a tap do nothing once the component is gone.
      if (ref) ref->Cycle();
    });
  return *pace;
}

}  // namespace VelScene
