// When the page may take a new version of the game (the page's service worker has one ready):
// between hands, never during one. A reload during a dealt hand would deal it again on the new
// version, and one during a full-screen advertisement would lose its reward.
#include <emscripten.h>

#include "engine/core/engine.h"
#include "table/hand/hand_journal.h"

extern "C" EMSCRIPTEN_KEEPALIVE int orvanta_web_between_hands() {
  const auto hand = VelController::VelHandJournal::Stored();
  if (hand && hand->dealt) return 0;
  if (engine::Engine* engine = engine::Engine::TryCurrent())
    for (const engine::Node* root : engine->Roots())
      if (root->ActiveFlag() && (root->Name() == "RewardedVideo" || root->Name() == "Interstitial"))
        return 0;
  return 1;
}
