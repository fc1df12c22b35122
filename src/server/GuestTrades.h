#pragma once

// A guest's trade on the villager panel, judged by the host: the guest's game
// makes it at once and tells the host, which prices the offer by its own
// tables and the village's standing in its level, and holds the price to the
// pack it counts the guest holding. What passes moves the pack (the price
// out, the goods in) and pleases the host's village. Main thread only.

#include "entity/VillagerTrades.h"

#include <cstdint>
#include <functional>

namespace tevak2 {

struct LevelData;

namespace net {
struct GameplayRequest;
struct GameplayResult;
} // namespace net

// The panel's rows: the four fixed offers, then the villager's profession's.
inline constexpr uint8_t kProfessionTradeRow = 4;

// The offer of a row of the villager's panel at that standing; empty for a row the panel has not.
TradeOffer tradeOfferOf(uint32_t villager, uint8_t row, int32_t reputation);

// A completed trade raises the standing and the prosperity and counts the
// trade (and the project's, when given).
void recordTrade(LevelData& level, uint16_t* projectCounter);

struct GuestTrader {
    bool present = false;
    uint8_t gameMode = 0;
    int32_t reputation = 0;                                  // the host's village standing
    std::function<uint32_t(uint16_t item)> packCount;        // unset: no bound
    std::function<void(uint16_t item, int64_t count)> pack;  // adds (or, negative, takes)
};

// The answer to a trade request: the villager (target), the row (subject),
// the goods the guest's game took for it (the stack) and the price it paid
// (the yaw). A refusal's value is the
// row, so the guest's game can undo it; why names a refusal.
net::GameplayResult answerGuestTrade(const net::GameplayRequest& r, const GuestTrader& trader,
                                     const char** why = nullptr);

} // namespace tevak2
