// The ribbon over a chip pack of the table's store: the pack's own note ("POPULAR"), or
// BEST VALUE on the pack that the store's own prices make the most chips for the money.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text_view.h"
#include "services/store_product.h"

namespace table {

class PackRibbon : public engine::Component {
 public:
  VelModel::VelStoreProduct Product = VelModel::VelStoreProduct::Chips10K;
  std::string Note;  // shown while the pack is not the best value; "" for no ribbon
  engine::Ref<engine::TextView> Text;
  engine::Ref<engine::ImageView> Plate;  // switched off with no text, so the ribbon stays findable

  // The ribbon for the best pack by the listed prices (none: only the pack's own note).
  void ShowBestValue(std::optional<VelModel::VelStoreProduct> best);
};

// Every ribbon of the live scene, from the prices the store listed.
void ShowBestValue(const std::vector<VelModel::VelStoreListing>& listings);

}  // namespace table
