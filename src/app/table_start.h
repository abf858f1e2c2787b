// The game opened straight onto the table (--table) instead of the menu.
#pragma once

#include "app/options.h"

namespace app {

// The table of the command line, prepared as the menu would open it: the tuning values, the
// stakes, the city and the shoe, and a guest's name for a record that has none yet (the menu
// names a guest when they start to play, so the table's header would otherwise show none).
void PrepareTable(const Options& options);

}  // namespace app
