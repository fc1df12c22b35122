/*
 * Judges a guest's craft request and, when it passes, moves the ingredients and output through the
 * pack callback. The request carries the recipe index in entityNetId, the expected output in
 * stack.id and the number of crafts, not of items, in stack.count. craftRefusal changes nothing
 * and returns null for a craft that may stand. answerGuestCraft must call it first, since its
 * later table lookup and multiplications rely on the index and count checked there.
 */
#include "server/GuestCrafts.h"

#include "block/BlockId.h"
#include "crafting/Crafting.h"
#include "entity/Player.h"
#include "net/SessionRecords.h"
#include "server/GameplayAnswers.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace tevak2 {

namespace {

bool stationNear(const GuestCrafter& c, BlockId station)
{
    if (!c.blockAt)
        return false;
    // Floor rather than a cast, so that x = -0.5 gives cell -1 and not 0.
    const glm::ivec3 feet(glm::floor(c.pos));
    for (int y = -kCraftStationReach; y <= kCraftStationReach; ++y) {
        if (feet.y + y < 0 || feet.y + y > 255)
            continue;
        for (int z = -kCraftStationReach; z <= kCraftStationReach; ++z)
            for (int x = -kCraftStationReach; x <= kCraftStationReach; ++x)
                if (c.blockAt(feet.x + x, feet.y + y, feet.z + z) == static_cast<uint16_t>(station))
                    return true;
    }
    return false;
}

const char* craftRefusal(const net::GameplayRequest& r, const GuestCrafter& c)
{
    const std::vector<Recipe>& table = Crafting::recipes();
    if (r.entityNetId >= table.size())
        return "no recipe of the game's table";
    const Recipe& recipe = table[r.entityNetId];
    if (r.stack.id != recipe.out.id || r.stack.count < 1 || r.stack.count > kMostCraftsAtOnce)
        return "not what that recipe makes";
    const GameMode mode = gameModeFrom(c.gameMode, GameMode::Adventure);
    if (!c.present || !std::isfinite(c.pos.x) || !std::isfinite(c.pos.y) || !std::isfinite(c.pos.z) ||
        mode == GameMode::Spectator)
        return "the guest is not there";
    // The station comparison comes first, so the scan of up to 13 x 13 x 13 cells runs only for a
    // recipe that needs that block.
    const bool nearTable = recipe.station == Station::Table && stationNear(c, BlockId::CraftingTable);
    const bool nearForge = recipe.station == Station::InfernoForge && stationNear(c, BlockId::InfernoForge);
    if (!Crafting::stationOk(recipe, nearTable, nearForge))
        return "the recipe's station is not beside the guest";
    if (c.difficulty == static_cast<uint8_t>(Difficulty::Nightmare) && recipe.out.id == itemOfBlock(BlockId::Bed))
        return "no bed is made at the host's Nightmare difficulty";
    if (mode == GameMode::Creative || !c.packCount)
        return nullptr;
    // Summed by item before comparing: if two ingredients each ask for 1 of the same item, 3
    // crafts need 6, and a pack of 3 must not pass on each entry alone.
    std::map<ItemId, int64_t> need;
    for (const Ingredient& in : recipe.in)
        need[in.id] += static_cast<int64_t>(in.count) * r.stack.count;
    for (const auto& [item, n] : need)
        if (static_cast<int64_t>(c.packCount(item)) < n)
            return "the guest's pack holds too few of its ingredients";
    return nullptr;
}

} // namespace

net::GameplayResult answerGuestCraft(const net::GameplayRequest& r, const GuestCrafter& crafter, const char** why)
{
    net::GameplayResult out = answerTo(r);
    if (const char* refusal = craftRefusal(r, crafter)) {
        // Recipe 5 refused for 3 crafts gives 3 * 65536 + 5 = 196613. The clamp turns a negative
        // count into 0 and keeps a large one within its 16 bits.
        out.entityNetId = (r.entityNetId & 0xFFFFu) | (static_cast<uint32_t>(std::clamp(r.stack.count, 0, 0xFFFF)) << 16);
        return refusedWith(out, refusal, why);
    }
    const Recipe& recipe = Crafting::recipes()[r.entityNetId];
    if (crafter.pack) {
        for (const Ingredient& in : recipe.in)
            crafter.pack(in.id, -static_cast<int64_t>(in.count) * r.stack.count);
        crafter.pack(recipe.out.id, static_cast<int64_t>(recipe.out.count) * r.stack.count);
    }
    out.success = 1;
    out.entityNetId = r.entityNetId;
    return out;
}

} // namespace tevak2
