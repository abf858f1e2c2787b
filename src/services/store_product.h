// The products the game sells in the platform's store: five chip packs and the ad removal.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/purchase_store.h"
#include "model/experience_events.h"

namespace VelModel {

enum class VelStoreProduct : std::int32_t {
  Chips10K = 0,
  Chips25K = 1,
  Chips75K = 2,
  Chips150K = 3,
  Chips500K = 4,
  RemoveAllAds = 5,
};

// "Chips10K", ...; "" for a value outside the enumeration.
const char* VelStoreProductName(VelStoreProduct product);
// The experience a purchase of the product earns: one event per chip pack and the ad removal
// (Chips10K's for anything else).
VelLEvents PurchaseExperienceEvent(VelStoreProduct product);

struct VelProduct {
  std::string Identifier;
  std::string AppStoreIdentifier;
  std::string PlayStoreIdentifier;
  std::int32_t Value = 0;  // chips credited by one purchase
  bool Consumable = false;

  // The identifier used with the store of the running platform.
  const std::string& StoreIdentifier() const { return PlayStoreIdentifier; }
};

// Display texts of one product.
struct VelProductDescription {
  std::string name;
  std::int32_t value = 0;
  std::string description;
  std::string note;
};

// One product as the store lists it once configured (identifier, localised title,
// description and price string, availability).
using VelStoreListing = engine::StoreProductListing;

// The product table, indexed by VelStoreProduct.
const std::array<VelProduct, 6>& VelProductTable();

// The amount a store's price text stands for ("$19.99", "19,99 €", "¥1,200"), or none when it
// holds no number.
std::optional<double> PriceAmount(const std::string& priceText);
// The chip pack that gives the most chips for its price, by the prices the store listed; none
// when no listed pack has a price that reads as a number.
std::optional<VelStoreProduct> BestValueProduct(const std::vector<VelStoreListing>& listings);

}  // namespace VelModel
