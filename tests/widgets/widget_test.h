// Shared set-up of the widget tests: an engine on a virtual clock of 20 frames a second, an
// in-memory preference store and a quiet log.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/headless_runner.h"
#include "support/fresh_state.h"

namespace widgets_test {

class WidgetTest : public ::testing::Test {
 protected:
  support::FreshState fresh;
  engine::Engine engine;
  engine::HeadlessRunner run{engine, 0.05};
};

}  // namespace widgets_test
