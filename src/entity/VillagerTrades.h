#pragma once

// What a villager trades: four fixed offers every villager makes and one of its
// profession, priced in emeralds by the player's standing with the village.
// Constant tables; any thread.

#include <cstdint>

namespace tevak2 {

enum class VillagerProfession : uint8_t;

struct TradeOffer {
    uint16_t cost = 0xFFFF;
    int32_t costCount = 0;
    uint16_t reward = 0xFFFF;
    int32_t rewardCount = 0;
};

namespace VillagerTrades {

inline constexpr int kFixedOffers = 4;
inline constexpr int kProfessions = 6;

// Rows outside 0..3 clamp to the nearest fixed offer.
TradeOffer fixedOffer(int row);
// The profession's own offer at that standing; an empty offer for an unknown profession.
TradeOffer professionOffer(VillagerProfession profession, int32_t reputation);

} // namespace VillagerTrades

} // namespace tevak2
