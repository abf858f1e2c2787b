#include "table/scene/pace_switch.h"

#include <string>

#include "engine/ui/button.h"
#include "widgets/scene_kit.h"

namespace VelScene {

using VelModel::VelPlayerPreferences;

std::string PaceSwitch::CaptionFor(VelModel::VelTablePace pace) {
  return std::string("PACE ") + VelModel::VelTablePaceName(pace);
}

void PaceSwitch::OnStart() {
  if (Caption) Caption->SetText(CaptionFor(VelPlayerPreferences::TablePace()));
}

void PaceSwitch::Cycle() {
  VelPlayerPreferences::SetTablePace(VelModel::VelNextTablePace(VelPlayerPreferences::TablePace()));
  if (Caption) Caption->SetText(CaptionFor(VelPlayerPreferences::TablePace()));
}

void BuildPaceSwitch(engine::Node& root, engine::Vec2 centre) {
  VelButton& button =
      MakeButton(root, "ButtonPace", "", centre, {124, 30}, TableColors::Slate, nullptr);
  auto* pace = &button.GetNode().AddComponent<PaceSwitch>();
  if (engine::Node* caption = button.GetNode().Find("Label")) {
    pace->Caption = caption->GetComponent<engine::TextView>();
    pace->Caption->SetFontSize(12);
    pace->Caption->SetFit(engine::TextFit::Shrink);
  }
  if (auto* clicks = button.GetNode().GetComponent<engine::Button>())
    clicks->AddClickAction([ref = engine::Ref<PaceSwitch>(pace)] {
      if (ref) ref->Cycle();
    });
}

}  // namespace VelScene
