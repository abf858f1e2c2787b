#include "app/menu_stand_in.h"

#include <string>

#include "config/remote_settings.h"
#include "engine/log.h"
#include "engine/random.h"
#include "menu/theme.h"
#include "model/city.h"
#include "model/player_preferences.h"
#include "table/game_controller.h"

namespace app {

void PrepareTableAsTheMenuWould(const Options& options) {
  VelModel::VelRemoteSettings::Configure();

  // Guest play keeps a stored name and gives a new player "Guest" and four digits.
  using VelModel::VelPlayerPreferences;
  if (VelPlayerPreferences::Name().empty()) {
    VelPlayerPreferences::SetName("Guest" + std::to_string(engine::Random::Range(1000, 10000)));
    VelPlayerPreferences::SetAvatarIndex(-1);
  }

  using VelController::VelGameController;
  VelGameController::CurrentCity = static_cast<VelModel::VelCity>(options.city);
  VelGameController::MinimumBet = options.minimumBet;
  VelGameController::MaximumBet = options.maximumBet;
  VelGameController::DeckCount = options.decks;
  // The felt of the command line, else the player's last choice, becomes the current theme.
  if (VelModel::VelTheme* themes = VelModel::VelTheme::Instance())
    themes->SelectThemeAt(options.theme.value_or(VelPlayerPreferences::ThemeIndex()));
}

}  // namespace app
