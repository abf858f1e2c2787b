// The log as the engine and game code name it: the shared logging library under engine's names.
#pragma once

#include "logging/log.h"

namespace engine {

using logging::Log;
using logging::LogCapture;
using logging::LogLevel;
using logging::LogLevelName;
using logging::LogLine;

}  // namespace engine
