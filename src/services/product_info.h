// The labels a scene keeps for one store product: its identifier and its optional price texts.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/text_view.h"

namespace VelModel {

struct VelProductInfo {
  std::string Name;  // the product identifier, "Chips10K" ...
  engine::Ref<engine::TextView> Price, PriceDescription, PriceNote;
};

}  // namespace VelModel
