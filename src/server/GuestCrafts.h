#pragma once

// A guest's craft, judged by the host: its game makes the craft at once and
// tells the host, which holds it to the game's own recipe table, the station
// the recipe needs standing in the host's world by the guest, the host's
// difficulty, and the pack the host counts the guest holding. What passes
// moves the pack: the ingredients out, the output in. Main thread only.

#include "block/ItemRegistry.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

namespace net {
struct GameplayRequest;
struct GameplayResult;
} // namespace net

// The most crafts one request names: a stack's worth of the largest storage stack.
inline constexpr int32_t kMostCraftsAtOnce = 4096;
// How far from the guest's feet the table or forge of a recipe may stand.
inline constexpr int kCraftStationReach = 6;

struct GuestCrafter {
    bool present = false;
    glm::vec3 pos{0.0f};
    uint8_t gameMode = 0;
    uint8_t difficulty = 2; // the host's: under Nightmare no bed is made
    std::function<uint16_t(int x, int y, int z)> blockAt;  // the host's world
    std::function<uint32_t(ItemId item)> packCount;       // unset: no bound
    std::function<void(ItemId item, int64_t count)> pack; // adds (or, negative, takes)
};

// The answer to a craft request (ok, or a refusal whose value is the recipe
// index in its low 16 bits and the crafts in its high 16); why names a refusal.
net::GameplayResult answerGuestCraft(const net::GameplayRequest& r, const GuestCrafter& crafter,
                                     const char** why = nullptr);

} // namespace tevak2
