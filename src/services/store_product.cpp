/*
 * Holds the fixed list of what the game sells and turns a product number into its name, its table
 * row or the experience event it earns. The rows stand in the order of the enumeration, so a
 * product added or moved here must be matched there and in both switches.
 */
#include "services/store_product.h"

namespace VelModel {

namespace {
// The Apple store identifiers start with the application identifier, a setting.
constexpr const char* kAppleApplicationId = "com.orvanta.blackjack";

VelProduct Make(const char* identifier, const char* appleSuffix, const char* playIdentifier,
                std::int32_t value, bool consumable) {
  // Filled by position, so the order must follow VelProduct's fields. The suffix brings its own
  // leading dot; none is added here.
  return {identifier, std::string(kAppleApplicationId) + appleSuffix, playIdentifier, value,
          consumable};
}
}  // namespace

const char* VelStoreProductName(VelStoreProduct product) {
  switch (product) {
    case VelStoreProduct::Chips10K: return "Chips10K";
    case VelStoreProduct::Chips25K: return "Chips25K";
    case VelStoreProduct::Chips75K: return "Chips75K";
    case VelStoreProduct::Chips150K: return "Chips150K";
    case VelStoreProduct::Chips500K: return "Chips500K";
    case VelStoreProduct::RemoveAllAds: return "RemoveAllAds";
  }
  return "";
}

const std::array<VelProduct, 6>& VelProductTable() {
  // Built on the first call and kept until the program ends, so references to its rows stay valid.
  static const std::array<VelProduct, 6> table = {
      Make("Chips10K", ".iap.chips10k", "chips_10k", 10000, true),
      Make("Chips25K", ".iap.chips25k", "chips_25k", 25000, true),
      Make("Chips75K", ".iap.chips75k", "chips_75k", 70000, true),
      Make("Chips150K", ".iap.chips150k", "chips_150k", 200000, true),
      Make("Chips500K", ".iap.chips500k", "chips_500k", 500000, true),
      Make("RemoveAllAds", ".iap.noads", "no_ad", 0, false),
  };
  return table;
}

VelLEvents PurchaseExperienceEvent(VelStoreProduct product) {
  switch (product) {
    case VelStoreProduct::Chips25K: return VelLEvents::PurchasedChips25K;
    case VelStoreProduct::Chips75K: return VelLEvents::PurchasedChips75K;
    case VelStoreProduct::Chips150K: return VelLEvents::PurchasedChips150K;
    case VelStoreProduct::Chips500K: return VelLEvents::PurchasedChips500K;
    case VelStoreProduct::RemoveAllAds: return VelLEvents::RemovedAds;
    // Chips10K has no case of its own; a new product without one would earn this event too.
    default: return VelLEvents::PurchasedChips10K;
  }
}

}  // namespace VelModel
