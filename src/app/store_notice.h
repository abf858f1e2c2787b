// The band a player sees whenever progress cannot be saved: the data folder cannot be used at
// all, or the store's writes are failing (a full device, a read-only file, a browser over its
// storage quota). It sits above every scene, goes as soon as writes are stored again, and tries
// the writes that wait again every few seconds, so play comes back without a restart.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace app {

// How often the band tries the waiting writes again, in seconds.
inline constexpr float kStoreRetrySeconds = 3.0f;

// The band's text when the place of the record ("the game's folder ...", see
// engine::build::RecordPlace) cannot be used at all (nothing of the session is kept)...
std::string StoreNoticeText(const std::string& place);
// ...and when writes to it are failing.
std::string StoreFailingText(const std::string& place);
// Puts the band above every scene for the rest of the run, where the scene keeps no control
// under it (the table's felt lines, the menu's logo), making way while a hand's result or an
// opened panel's controls lie there; shown always when the store lives in memory, otherwise
// while writes fail.
void ShowStoreNotice(engine::Engine& engine, const std::string& place, bool inMemory);

}  // namespace app
