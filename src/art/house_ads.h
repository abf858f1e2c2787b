// The studio's house advertisements that the sandbox advertising network shows (posters and
// banner pictures of the studio's other games) and the store sheet's product icons.
#pragma once

#include "engine/io/image.h"

namespace art {

// "Ads/HouseRoulette", "Ads/HousePoker", "Ads/HouseDice", "Ads/BannerRoulette",
// "Ads/BannerPoker", "Ads/BannerDice", "Store/Chips", "Store/NoAds".
void RegisterHouseAds();

engine::Image PaintRoulettePoster(int width, int height);
engine::Image PaintPokerPoster(int width, int height);
engine::Image PaintDicePoster(int width, int height);
// A banner picture of one of the games: 0 roulette, 1 poker, 2 dice.
engine::Image PaintHouseBanner(int game);
engine::Image PaintChipsIcon();
engine::Image PaintNoAdsIcon();

}  // namespace art
