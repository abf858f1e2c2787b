/*
 * Finds the best-value product once from the listings, then lets each ribbon in the scene choose
 * its own text.
 */
#include "table/top_up/pack_ribbon.h"

#include "engine/core/engine.h"

namespace table {

void PackRibbon::ShowBestValue(std::optional<VelModel::VelStoreProduct> best) {
  const bool isBest = best && *best == Product;
  const std::string text = isBest ? "BEST VALUE" : Note;
  if (Text) Text->SetText(text);
  if (Plate) Plate->SetEnabled(!text.empty());
}

void ShowBestValue(const std::vector<VelModel::VelStoreListing>& listings) {
  engine::Engine* engine = engine::Engine::TryCurrent();
  // Without a running engine there is no scene to search, so the call does nothing.
  if (!engine) return;
  const std::optional<VelModel::VelStoreProduct> best = VelModel::BestValueProduct(listings);
  for (PackRibbon* ribbon : engine->FindAll<PackRibbon>()) ribbon->ShowBestValue(best);
}

}  // namespace table
