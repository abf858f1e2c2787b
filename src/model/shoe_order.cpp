#include "model/shoe_order.h"

#include <algorithm>
#include <utility>

#include "model/deck.h"

namespace VelModel {

std::optional<std::vector<int>> ShuffleDrawsFor(const std::vector<VelCard>& currentOrder,
                                                const std::vector<VelCard>& wantedTop) {
  std::vector<VelCard> order = currentOrder;
  const std::size_t n = order.size();
  if (wantedTop.size() > n) return std::nullopt;

  // Replays the shuffle step by step: step i swaps position i with the draw j >= i, so the
  // wanted card is looked for among the positions not yet fixed.
  std::vector<int> draws;
  draws.reserve(n > 0 ? n - 1 : 0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t j = i;
    if (i < wantedTop.size()) {
      const auto it =
          std::find(order.begin() + static_cast<std::ptrdiff_t>(i), order.end(), wantedTop[i]);
      if (it == order.end()) return std::nullopt;
      j = static_cast<std::size_t>(it - order.begin());
    }
    std::swap(order[i], order[j]);
    draws.push_back(static_cast<int>(j));
  }
  // The last position is never drawn for; it must already hold the wanted card.
  if (wantedTop.size() == n && n > 0 && !(order[n - 1] == wantedTop[n - 1])) return std::nullopt;
  return draws;
}

std::optional<std::vector<int>> ShuffleDrawsForNewShoe(int deckCount,
                                                       const std::vector<VelCard>& wantedTop) {
  if (deckCount < 1) return std::nullopt;
  return ShuffleDrawsFor(VelDeck::UnshuffledShoe(deckCount), wantedTop);
}

}  // namespace VelModel
