/*
 * Rebuilds the offer a guest says it took from the villager, the row and the host's reputation,
 * and settles the trade only if the request matches it. The price leaves the pack count and the
 * reward enters it in one step.
 */
#include "server/GuestTrades.h"

#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "entity/VillagerLife.h"
#include "level/LevelData.h"
#include "net/SessionRecords.h"
#include "server/GameplayAnswers.h"

#include <algorithm>

namespace tevak2 {

namespace {

// Counters stop at 65535 instead of wrapping to 0.
constexpr uint16_t kCounterCap = 0xFFFF;

const char* tradeRefusal(const net::GameplayRequest& r, const GuestTrader& t, const TradeOffer& o)
{
    if (o.cost == ITEM_NONE || o.reward == ITEM_NONE || o.costCount <= 0 || o.rewardCount <= 0)
        return "no offer of the villager's panel";
    if (r.stack.id != o.reward || r.stack.count != o.rewardCount)
        return "not what that offer gives";
    // The panel priced it by the guest's own copy of the standing.
    if (!(r.yaw == static_cast<float>(o.costCount)))
        return "not the price the host's village asks";
    const GameMode mode = gameModeFrom(t.gameMode, GameMode::Adventure);
    if (!t.present || mode == GameMode::Spectator)
        return "the guest is not there";
    // Creative guests skip this test, as does a trader without a packCount function.
    if (mode != GameMode::Creative && t.packCount && static_cast<int64_t>(t.packCount(o.cost)) < o.costCount)
        return "the guest's pack holds too little of the price";
    return nullptr;
}

} // namespace

// Only the profession row depends on villager and reputation; a row beyond it gives a default
// offer.
TradeOffer tradeOfferOf(uint32_t villager, uint8_t row, int32_t reputation)
{
    if (row < kProfessionTradeRow)
        return VillagerTrades::fixedOffer(row);
    if (row == kProfessionTradeRow)
        return VillagerTrades::professionOffer(VillagerLife::profile(villager).profession,
                                               VillagerLife::clampReputation(reputation));
    return TradeOffer{};
}

void recordTrade(LevelData& level, uint16_t* projectCounter)
{
    level.villagerReputation = VillagerLife::clampReputation(level.villagerReputation + 1);
    // The sum is made as an int and capped: 999 becomes 1000, not 1001.
    level.villageProsperity = static_cast<uint16_t>(std::min<int>(level.villageProsperity + 2, 1000));
    if (level.villagerTrades != kCounterCap)
        ++level.villagerTrades;
    if (projectCounter != nullptr && *projectCounter != kCounterCap)
        ++*projectCounter;
}

net::GameplayResult answerGuestTrade(const net::GameplayRequest& r, const GuestTrader& trader, const char** why)
{
    net::GameplayResult out = answerTo(r);
    const TradeOffer o = tradeOfferOf(r.entityNetId, r.entityType, trader.reputation);
    if (const char* refusal = tradeRefusal(r, trader, o)) {
        // Names the row on a refusal too, so the guest can tell which offer was turned down.
        out.entityNetId = r.entityType;
        return refusedWith(out, refusal, why);
    }
    if (trader.pack) {
        trader.pack(o.cost, -static_cast<int64_t>(o.costCount));
        trader.pack(o.reward, static_cast<int64_t>(o.rewardCount));
    }
    out.success = 1;
    out.entityNetId = r.entityType;
    return out;
}

} // namespace tevak2
