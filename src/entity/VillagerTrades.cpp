/*
 * Serves offers from two constant tables: fixed ones exactly as written, and one per profession
 * whose emerald price tradePrice adjusts by reputation.
 */
#include "entity/VillagerTrades.h"

#include "block/ItemIds.h"
#include "entity/VillagerLife.h"

#include <algorithm>
#include <iterator>

namespace tevak2::VillagerTrades {

namespace {

constexpr TradeOffer kOffers[kFixedOffers] = {
    {items::Amphetamine, 1, items::Emerald, 3},
    {items::PCP, 1, items::Emerald, 2},
    {items::RetroWeed, 2, items::Emerald, 1},
    {items::Emerald, 20, items::SteroidShot, 1},
};

struct ProfessionTrade {
    int32_t basePrice;
    uint16_t reward;
    int32_t rewardCount;
};

// Indexed by the profession's enum value, so the rows must keep that order.
constexpr ProfessionTrade kProfessionTrades[kProfessions] = {
    {2, items::Bread, 6},        {4, items::IronIngot, 3},   {7, items::IronSword, 1},
    {12, items::GoldenApple, 1}, {3, items::RawWire, 4},     {8, items::GoldenApple, 1},
};

int32_t tradePrice(int32_t base, int32_t reputation)
{
    // Integer division rounds down: a base of 7 costs 5, 6, 7 or 9 from best standing to worst.
    // The floor of 1 stops a small base from becoming free.
    if (reputation >= 60)
        return std::max(3 * base / 4, 1);
    if (reputation >= 20)
        return std::max(9 * base / 10, 1);
    if (reputation > -20)
        return base;
    // The added 1 makes the price rise even when the quarter is lost to rounding: 2 becomes 3.
    return 5 * base / 4 + 1;
}

} // namespace

TradeOffer fixedOffer(int row)
{
    return kOffers[std::clamp(row, 0, kFixedOffers - 1)];
}

TradeOffer professionOffer(VillagerProfession profession, int32_t reputation)
{
    const auto p = static_cast<size_t>(profession);
    if (p >= std::size(kProfessionTrades))
        return {};
    const ProfessionTrade& t = kProfessionTrades[p];
    return {items::Emerald, tradePrice(t.basePrice, reputation), t.reward, t.rewardCount};
}

} // namespace tevak2::VillagerTrades
