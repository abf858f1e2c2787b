// Shared set-up of the widget tests: an engine on a virtual clock of 20 frames a second, an
// in-memory preference store and a quiet log.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/headless_runner.h"
#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/memory_store.h"

namespace widgets_test {

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    engine::Log::SetEchoToStandardError(false);
    engine::InstallStore(std::make_unique<engine::MemoryStore>());
    engine::Audio::ClearPlayed();
  }
  ~WidgetTest() override { engine::Log::SetEchoToStandardError(true); }

  engine::Engine engine;
  engine::HeadlessRunner run{engine, 0.05};
};

}  // namespace widgets_test
