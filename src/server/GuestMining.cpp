#include "server/GuestMining.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "world/machines/ElementalGear.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tevak2 {

namespace {

constexpr uint8_t kPlantMaterial = 12; // what hedge trimmers cut at once
constexpr float kSchistWithoutIron = 10.0f;
constexpr double kAreaMargin = 1.0;
constexpr double kAreaEditsPerSecond = 30.0; // the host's rate of a guest's edits
constexpr size_t kPlacementsKept = 65536;

// The best a Survival player mines: the highest mining level; break speed is an
// attribute only commands change, which a guest's own game cannot grant it.
float bestMiningMultiplier()
{
    return 1.0f + 0.04f * static_cast<float>(kStatMaxLevel);
}

bool wireBlock(BlockId b)
{
    return b == BlockId::Wire || b == BlockId::BlockOfConductivity || b == BlockId::ItemTransferWire;
}

// The longest any single break needs at best: how much mining time a guest may hold.
double longestBreak()
{
    static const double longest = [] {
        BlockRegistry::init();
        ItemRegistry::init();
        double most = 0.0;
        for (int b = 1; b < kBlockCount; ++b) {
            const double t = fastestBreakSeconds(static_cast<BlockId>(b), ITEM_NONE);
            if (std::isfinite(t))
                most = std::max(most, t);
        }
        return most;
    }();
    return longest;
}

// The area a break of this tool takes with it, by the radius of its square.
int areaRadius(ItemId held, BlockId block)
{
    const ItemDef& item = ItemRegistry::get(held);
    if (held == ITEM_NONE || item.tool == ToolType::None || item.tool != BlockRegistry::get(block).bestTool)
        return -1;
    if (item.toolTier == tier::Steel)
        return 1;
    if (item.toolTier == tier::Elemental)
        return (ElementalGear::kLargestArea - 1) / 2;
    return -1;
}

// A cell of the square around the area's target, in a plane through the
// target that every earlier cell of the area also lies in; narrows the planes.
bool inArea(GuestMiningClock& c, const net::ClientEdit& e, double now)
{
    if (c.areaRadius < 1 || now > c.areaUntil || e.dimension != c.areaDim)
        return false;
    const glm::ivec3 d = glm::abs(glm::ivec3(e.x, e.y, e.z) - c.areaCentre);
    if (d.x > c.areaRadius || d.y > c.areaRadius || d.z > c.areaRadius)
        return false;
    // Bit i: the plane across axis i, where that axis stays the target's.
    const uint8_t planes = static_cast<uint8_t>(c.areaPlanes & ((d.x == 0 ? 1 : 0) | (d.y == 0 ? 2 : 0) | (d.z == 0 ? 4 : 0)));
    if (planes == 0)
        return false;
    c.areaPlanes = planes;
    return true;
}

void forgetOldPlacements(GuestMining& m, double now)
{
    const double keep = longestBreak() + kBreakSlack;
    while (!m.placedOrder.empty() &&
           (now - m.placedOrder.front().first > keep || m.placedOrder.size() > kPlacementsKept)) {
        const auto it = m.placedAt.find(m.placedOrder.front().second);
        if (it != m.placedAt.end() && it->second <= m.placedOrder.front().first)
            m.placedAt.erase(it);
        m.placedOrder.pop_front();
    }
}

} // namespace

double fastestBreakSeconds(BlockId block, ItemId held)
{
    const BlockDef& def = BlockRegistry::get(block);
    if (def.hardness < 0.0f)
        return std::numeric_limits<double>::infinity();
    if (held == items::Shotgun || (held == items::HedgeTrimmers && static_cast<uint8_t>(def.sfxMaterial) == kPlantMaterial) ||
        ((held == items::WireStrippers || held == items::LunarPliers) && wireBlock(block)))
        return 0.0;
    float limit = def.hardness;
    const ItemDef& item = ItemRegistry::get(held);
    if (block == BlockId::Schist && !(item.tool == ToolType::Pickaxe && toolTierCanMine(item.toolTier, tier::Iron)))
        limit *= kSchistWithoutIron;
    const float speed = PlayerController::miningSpeedFor(block, held) * bestMiningMultiplier();
    return std::max(limit, 0.05f) / std::max(speed, 1.0e-3f);
}

bool breakIsTimed(GameMode mode)
{
    return mode == GameMode::Survival || mode == GameMode::Scare || mode == GameMode::DaloQuorrin;
}

bool judgeBreakTime(GuestMining& mining, const net::ClientEdit& e, BlockId block, double now, double since)
{
    auto [it, fresh] = mining.guests.try_emplace(e.clientId);
    GuestMiningClock& c = it->second;
    if (fresh)
        c.at = std::min(since, now);
    c.credit = std::min(longestBreak() + kBreakSlack, c.credit + std::max(0.0, now - c.at));
    c.at = now;
    const double need = fastestBreakSeconds(block, e.heldItem);
    if (!std::isfinite(need))
        return false;
    // An area break takes as long as its hardest cell: the cells after the
    // target cost only what they need beyond what was spent on it.
    const bool area = inArea(c, e, now);
    const double cost = area ? std::max(0.0, need - c.areaSpent) : need;
    const auto placed = mining.placedAt.find({e.dimension, e.x, e.y, e.z});
    if (cost > kBreakSlack && c.credit + kBreakSlack < cost)
        return false;
    if (need > kBreakSlack && placed != mining.placedAt.end() && now - placed->second + kBreakSlack < need)
        return false;
    c.credit = std::max(0.0, c.credit - cost);
    if (area) {
        c.areaSpent = std::max(c.areaSpent, need);
        return true;
    }
    const int radius = areaRadius(e.heldItem, block);
    c.areaRadius = radius;
    if (radius >= 1) {
        c.areaDim = e.dimension;
        c.areaCentre = glm::ivec3(e.x, e.y, e.z);
        c.areaSpent = need;
        c.areaPlanes = 7;
        const double cells = static_cast<double>((2 * radius + 1) * (2 * radius + 1));
        c.areaUntil = now + cells / kAreaEditsPerSecond + kAreaMargin;
    }
    return true;
}

void notePlacement(GuestMining& mining, const net::ClientEdit& e, double now, double heldBack)
{
    const GuestMining::Cell cell{e.dimension, e.x, e.y, e.z};
    const double at = now - std::max(0.0, heldBack);
    mining.placedAt[cell] = at;
    mining.placedOrder.emplace_back(at, cell);
    forgetOldPlacements(mining, now);
}

void forgetGuestMining(GuestMining& mining, uint8_t guest)
{
    mining.guests.erase(guest);
}

} // namespace tevak2
