// Cards by suit letter and rank, for stacking shoes: S(1) is the ace of spades, H(13) the king
// of hearts.
#pragma once

#include "model/card.h"

namespace support {

inline VelModel::VelCard S(int rank) {
  return {VelModel::VelCardSuit::Spades, rank};
}
inline VelModel::VelCard H(int rank) {
  return {VelModel::VelCardSuit::Hearts, rank};
}
inline VelModel::VelCard D(int rank) {
  return {VelModel::VelCardSuit::Diamonds, rank};
}
inline VelModel::VelCard C(int rank) {
  return {VelModel::VelCardSuit::Clubs, rank};
}

}  // namespace support
