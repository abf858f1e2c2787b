/*
 * Keeps the fixed table of products on sale and answers questions about it: a product's name, the
 * experience it earns and the chip pack that gives the most for its price. BestValueProduct joins
 * the table with the listings the store returned and reads each price text through PriceAmount.
 * Nothing here changes after the table is built, so the functions can be called in any order.
 */
#include "services/store_product.h"

namespace VelModel {

namespace {
// The Apple store identifiers start with the application identifier, a setting.
constexpr const char* kAppleApplicationId = "com.orvanta.blackjack";

VelProduct Make(const char* identifier, const char* appleSuffix, const char* playIdentifier,
                std::int32_t value, bool consumable) {
  // The values are filled in by position, so their order must follow the fields of VelProduct.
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
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. A row's index must equal its VelStoreProduct value, because BestValueProduct casts one
  // into the other.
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
    // Chips10K has no case of its own and lands here with values outside the enumeration.
    default: return VelLEvents::PurchasedChips10K;
  }
}

std::optional<double> PriceAmount(const std::string& priceText) {
  // Digits with their separators; the last separator followed by one or two digits is the
  // decimal point, any other one groups thousands.
  std::string digits;
  std::size_t decimals = std::string::npos;  // digits after the decimal point start here
  bool started = false, ended = false;
  for (std::size_t i = 0; i < priceText.size() && !ended; ++i) {
    const char c = priceText[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      started = true;
    } else if (started && (c == '.' || c == ',')) {
      std::size_t after = 0;
      // Looks ahead to count the digits behind the separator: "19.99" has two, so decimals becomes
      // 2, the length of the "19" collected so far. In "1,200" three digits follow, decimals stays
      // unset and the amount is 1200.
      while (i + 1 + after < priceText.size() && priceText[i + 1 + after] >= '0' &&
             priceText[i + 1 + after] <= '9')
        ++after;
      if (after == 0) ended = true;
      if (after == 1 || after == 2) decimals = digits.size();
    } else if (started) {
      // Characters before the first digit, such as a currency sign, are skipped; the first foreign
      // one after it ends the number, so later digits are not added to the price.
      ended = true;
    }
  }
  if (digits.empty()) return std::nullopt;
  double amount = 0;
  for (char c : digits) amount = amount * 10 + (c - '0');
  // "19.99" was collected as 1999; its two digits from index 2 on each divide by ten, giving
  // 19.99.
  if (decimals != std::string::npos)
    for (std::size_t i = decimals; i < digits.size(); ++i) amount /= 10;
  return amount;
}

std::optional<VelStoreProduct> BestValueProduct(const std::vector<VelStoreListing>& listings) {
  std::optional<VelStoreProduct> best;
  double bestChipsPerUnit = 0;
  const auto& table = VelProductTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!table[i].Consumable) continue;
    for (const VelStoreListing& listing : listings) {
      // Either platform's identifier matches, so the listings may come from either store.
      if (listing.identifier != table[i].StoreIdentifier() &&
          listing.identifier != table[i].AppStoreIdentifier)
        continue;
      const std::optional<double> price = PriceAmount(listing.localizedPriceString);
      // A price that does not read as a number, or reads as zero, cannot be divided by.
      if (!price || *price <= 0) continue;
      const double chipsPerUnit = table[i].Value / *price;
      // On a tie the earlier pack stays: 10000 chips at 2.00 and 25000 at 5.00 both give 5000 per
      // unit, so Chips10K is kept.
      if (chipsPerUnit > bestChipsPerUnit) {
        bestChipsPerUnit = chipsPerUnit;
        best = static_cast<VelStoreProduct>(i);
      }
    }
  }
  return best;
}

}  // namespace VelModel
