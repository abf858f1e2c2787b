/*
 * A click on the node's button runs OpenStorePage, which turns Game into a store URL and hands it
 * to the replaced opener, or to the application when none is set.
 */
#include "widgets/portfolio.h"

#include "engine/core/app_info.h"
#include "engine/core/node.h"

namespace VelScene {

namespace {
// One opener shared by all instances, built on first use, so SetUrlOpener works at any time.
VelPortfolio::UrlOpener& Opener() {
  static VelPortfolio::UrlOpener opener;
  return opener;
}

// Positions whose buttons never show: this game, and two titles no longer promoted.
bool HiddenPosition(VelGames game) {
  return game == VelGames::OrvantaBlackjack || game == VelGames::PellucidKeno ||
         game == VelGames::WhinstoneCribbage;
}
}  // namespace

void VelPortfolio::SetUrlOpener(UrlOpener opener) {
  Opener() = std::move(opener);
}

void VelPortfolio::OnWake() {
  if (auto* button = GetNode().GetComponent<engine::Button>()) {
    // The button keeps this action, so it holds a Ref and does nothing once the component is gone.
    button->AddClickAction([self = engine::Ref<VelPortfolio>(this)] {
      if (self) self->OpenStorePage();
    });
  }
  if (HiddenPosition(Game)) GetNode().SetActive(false);
}

void VelPortfolio::OpenStorePage() const {
  const VelGameListing* listing = FindGameListing(Game);
  if (!listing) return;
  const std::string url = std::string("market://details?id=") + listing->package;
  if (Opener())
    Opener()(url);
  else
    engine::AppInfo::OpenURL(url);
}

}  // namespace VelScene
