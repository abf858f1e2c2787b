// A cross-promotion button: stands for one of our titles and opens its store page when tapped.
// The buttons of this game itself and of the titles at positions 8 and 10 hide themselves.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "widgets/studio_titles.h"

namespace VelScene {

class VelPortfolio : public engine::Component {
 public:
  // The title this button stands for, chosen by the scene.
  VelGames Game = VelGames::OrvantaBlackjack;

  // Opens "market://details?id=" + the title's package; nothing for a position outside the list.
  void OpenStorePage() const;

  // How store pages are opened: the application's URL opener unless replaced (tests watch it
  // here). An empty function restores the application's.
  using UrlOpener = std::function<bool(const std::string&)>;
  static void SetUrlOpener(UrlOpener opener);

 protected:
  void OnWake() override;
};

}  // namespace VelScene
