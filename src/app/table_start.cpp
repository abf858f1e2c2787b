/*
 * Copies the command line's stakes, decks and city into the table's settings, after configuring
 * the remote settings.
 */
#include "app/table_start.h"

#include "config/remote_settings.h"
#include "model/player_preferences.h"
#include "table/scene/table_scene.h"

namespace app {

void PrepareTable(const Options& options) {
  VelModel::VelRemoteSettings::Configure();
  // A name already stored is kept; a guest name replaces only an empty one.
  if (VelModel::VelPlayerPreferences::Name().empty())
    VelModel::VelPlayerPreferences::SetName(VelModel::VelPlayerPreferences::NewGuestName());
  table::UseTableSettings({.minimumBet = options.minimumBet,
                           .maximumBet = options.maximumBet,
                           .decks = options.decks,
                           .city = static_cast<VelModel::VelCity>(options.city)});
}

}  // namespace app
