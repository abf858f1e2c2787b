// What the main menu does before a table opens, done by the game's start-up until the menu
// scene exists: configure the remote settings, give a new player a guest name, pick the felt and
// hand the table its settings.
#pragma once

#include "app/options.h"

namespace app {

void PrepareTableAsTheMenuWould(const Options& options);

}  // namespace app
