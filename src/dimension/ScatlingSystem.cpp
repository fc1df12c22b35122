/*
 * Runs a sea of WateryStool around a player: currents push bodies and rafts, geysers throw them
 * up, tides flood and drain one layer of cells, and raids spawn guards at settlements. Each tick
 * moves bodies first, then compares the tide and vent window with their last values, sweeps a
 * bounded share of the loaded columns, and finally checks for a raid. Tide, vent window and raid
 * period come from the time and the seed, so the system keeps only the last value seen to notice a
 * change. The sweep resumes from its stored cursors, so a world change spreads over many ticks.
 * Block changes go through one method that also queues relighting and tells the hook.
 */
#include "dimension/ScatlingSystem.h"

#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"
#include "world/themed/ScatlingContent.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Marks a cell the tide flooded, so that the ebb drains these cells and leaves WateryStool without
// the bit alone.
constexpr uint8_t kSeaTideState = 0x80;
constexpr uint8_t kSeaRaftHarpoon = 4;
constexpr uint8_t kSeaRaftSepticArmor = 16;
constexpr uint8_t kSeaRaftDredgingRig = 32;
constexpr int kSeaBootsSlot = 39;

// A plain cast rounds toward zero and would put -0.3 in cell 0; flooring puts it in cell -1, where
// it belongs.
int seaFloor(float v)
{
    return static_cast<int>(std::floor(v));
}

// The current moves only these types; geysers in driftEntities lift others too.
bool seaDrifts(EntityType t)
{
    using K = EntityType;
    switch (t) {
    case K::Fish: case K::Scatling: case K::CornbackScatling: case K::DungBubble: case K::SterlingScatlord:
    case K::Dungworm: case K::SepticTank: case K::ScatlingRaft: case K::StoolCrab: case K::PipeEel:
    case K::Boymoder: case K::Winter:
        return true;
    default:
        return false;
    }
}

bool seaGeyser(BlockId b)
{
    return b == BlockId::ManureGeyser || b == BlockId::PopcornGeyser;
}

bool seaCreativeLike(GameMode mode)
{
    return mode == GameMode::Creative || mode == GameMode::Spectator;
}

// The sea carries the body as a storm's wind does: its legs do not undo the push.
void carried(Player& p)
{
    p.tornadoWindTime = std::max(p.tornadoWindTime, 0.16f);
}

// Only the low two bits choose the direction: state 6 gives 6 & 3 = 2, which is -x.
glm::vec3 seaConveyorDir(uint8_t state)
{
    switch (state & 3u) {
    case 0: return glm::vec3(1.0f, 0.0f, 0.0f);
    case 1: return glm::vec3(0.0f, 0.0f, 1.0f);
    case 2: return glm::vec3(-1.0f, 0.0f, 0.0f);
    default: return glm::vec3(0.0f, 0.0f, -1.0f);
    }
}

} // namespace

// Seeds 0 and 1 both end up as 1, so the stored seed is never zero.
ScatlingSystem::ScatlingSystem(World& world, EntityManager& entities, const WorldGen& gen, uint32_t seed)
    : world_(world), entities_(entities), gen_(gen), seed_(seed <= 1u ? 1u : seed)
{
}

// Null for events without a chat line, so the caller must check before printing.
const char* ScatlingSystem::eventLine(Event event)
{
    switch (event) {
    case Event::Raid: return "[SCATLING] Corn Guard raid incoming at the floating village!";
    case Event::Dredged: return "[RAFT] The dredger found an item.";
    default: return nullptr;
    }
}

void ScatlingSystem::setCampaign(const ScatlingCampaignState& campaign)
{
    campaign_ = campaign;
}

// False, with nothing written and no hook called, when the chunk is not loaded; the sweep counts
// only true results against its budget. The hook runs after the write, so it finds the new block
// in the world. The shift also floors negative coordinates: x = -1 is in chunk -1.
bool ScatlingSystem::edit(const glm::ivec3& p, BlockId block, uint8_t state)
{
    const ChunkPos cp{p.x >> 4, p.z >> 4};
    if (!world_.getChunk(cp))
        return false;
    world_.setBlockWithState(p.x, p.y, p.z, block, state);
    world_.queueRelight(cp);
    if (editHook)
        editHook(p, block, state);
    return true;
}

int ScatlingSystem::tick(double now, float dt, Player& player, Inventory& inventory)
{
    // The step is capped at 0.1 s so that one long frame cannot give a huge push or a burst of
    // harpoon damage.
    applyMotion(now, std::clamp(dt, 0.0f, 0.1f), player, inventory);

    const int tide = ScatlingContent::tideOffset(now);
    if (tide != lastTide_) {
        if (eventHook)
            eventHook(tide == 1 ? Event::TideHigh : Event::TideLow, true, player.pos);
        lastTide_ = tide;
        // Dropping the key list restarts the sweep from its first column with the chunks loaded
        // now, so the new tide reaches them without waiting for the old pass to finish.
        chunkKeys_.clear();
    }

    // The window is open for 12 s in every 96 s, shifted by the seed. With seed 1 it is open at
    // time 0 (w = 1), closes at 11 (w = 12) and opens again at 95 (w = 0). fmod keeps the sign of
    // a negative time, hence the added 96 below.
    const double w = std::fmod(static_cast<double>(seed_ % 31u) + now, 96.0);
    const bool window = (w < 0.0 ? w + 96.0 : w) < 12.0;
    if (window != ventWindowOpen_) {
        ventWindowOpen_ = window;
        if (eventHook)
            eventHook(Event::Vents, window, player.pos);
        // Only opening restarts the sweep, since the scan does nothing to vents while the window
        // is closed.
        if (window)
            chunkKeys_.clear();
    }

    const int edits = scanLoaded(now, tide > 0, window);
    raid(now, player);
    return edits;
}

void ScatlingSystem::raid(double now, const Player& player)
{
    // One raid chance per 240 s: with seed 1, period 0 lasts until time 239, when (1 + 239) / 240
    // gives 1.
    const int64_t period = static_cast<int64_t>(std::floor((static_cast<double>(seed_ % 97u) + now) / 240.0));
    if (period == lastRaidPeriod_)
        return;
    // Stored before the checks below, so a period is used up even when spawning is off or the
    // player is too far away. It also keeps the settlement search from running every tick.
    lastRaidPeriod_ = period;
    if (entities_.mobSpawningRule && !*entities_.mobSpawningRule)
        return;
    glm::ivec3 cell;
    if (!Structures::nearestScatlingSettlement(gen_, seaFloor(player.pos.x), seaFloor(player.pos.z), cell))
        return;
    const glm::vec3 at(cell);
    // Height is ignored here, unlike in the guard count below, which measures in three dimensions.
    const float hx = at.x - player.pos.x, hz = at.z - player.pos.z;
    if (hx * hx + hz * hz >= 80.0f * 80.0f)
        return;
    int guards = 0;
    for (const Entity& e : entities_.entities())
        if (e.alive && e.type == EntityType::CornGuard) {
            const glm::vec3 d = e.pos - at;
            if (d.x * d.x + d.y * d.y + d.z * d.z <= 70.0f * 70.0f)
                ++guards;
        }
    if (guards <= 3)
        for (int k = guards; k <= 3; ++k) {
            const float a = static_cast<float>(k) * 1.5708f;
            entities_.spawn(EntityType::CornGuard, at + glm::vec3(12.0f * std::cos(a), 0.1f, 12.0f * std::sin(a)));
        }
    if (eventHook)
        eventHook(Event::Raid, true, at);
}

void ScatlingSystem::applyMotion(double now, float dt, Player& player, Inventory& inventory)
{
    pushBody(now, dt, player, inventory);
    bodyEffects(now, player.pos, player.mode, playerClocks_, hurtHook);
    driftEntities(now, dt);
}

void ScatlingSystem::pushBody(double now, float dt, Player& player, const Inventory& inventory) const
{
    // The feet cell is read 0.2 above the position, so a body that has sunk slightly into a block
    // is still placed in the cell above it.
    const int bx = seaFloor(player.pos.x), by = seaFloor(player.pos.y + 0.2f), bz = seaFloor(player.pos.z);
    const bool creativeLike = seaCreativeLike(player.mode);

    if (!creativeLike
        && (world_.getBlock(bx, by, bz) == BlockId::WateryStool || world_.getBlock(bx, by + 1, bz) == BlockId::WateryStool)) {
        const glm::vec2 c = ScatlingContent::currentAt(seed_, bx, bz, now);
        // Campaign progress and worn boots multiply: the boots leave 18 percent of whatever the
        // campaign scale allows.
        float k = ScatlingCampaign::currentScale(campaign_);
        if (inventory.slot(kSeaBootsSlot).id == items::WaterproofBoots && inventory.slot(kSeaBootsSlot).count > 0)
            k *= 0.18f;
        player.vel.x += c.x * 4.2f * dt * k;
        player.vel.z += c.y * 4.2f * dt * k;
        carried(player);
    }

    if (geyserUnder(world_, player.pos) && player.mode != GameMode::Creative) {
        // A floor on the upward speed, not an addition, so standing in the jet for many ticks does
        // not build up speed.
        player.vel.y = std::max(player.vel.y, 54.0f);
        player.onGround = false;
    }

    // Just below the feet: standing at y = 64.0 reads floor(63.92) = 63, the block being stood on.
    const int fy = seaFloor(player.pos.y - 0.08f);
    if (world_.getBlock(bx, fy, bz) == BlockId::Conveyor && !creativeLike) {
        const glm::vec3 d = seaConveyorDir(world_.getBlockState(bx, fy, bz));
        player.vel.x += d.x * 9.0f * dt;
        player.vel.z += d.z * 9.0f * dt;
        carried(player);
    }
}

// Looks at the feet cell and the two below it, so with feet at y = 65 a geyser at 63 still counts.
bool ScatlingSystem::geyserUnder(const World& world, const glm::vec3& feet)
{
    const int bx = seaFloor(feet.x), by = seaFloor(feet.y + 0.2f), bz = seaFloor(feet.z);
    for (int y = by - 2; y <= by; ++y)
        if (seaGeyser(world.getBlock(bx, y, bz)))
            return true;
    return false;
}

// The clocks and the hurt callback come from the caller, so cooldowns are kept per body instead of
// in the system.
void ScatlingSystem::bodyEffects(double now, const glm::vec3& pos, GameMode mode, BodyClocks& clocks,
                                 const std::function<void(float, const glm::vec3&)>& hurt)
{
    const int bx = seaFloor(pos.x), by = seaFloor(pos.y + 0.2f), bz = seaFloor(pos.z);
    bool popcorn = false;
    for (int y = by - 2; y <= by; ++y)
        popcorn |= world_.getBlock(bx, y, bz) == BlockId::PopcornGeyser;
    if (popcorn && now - clocks.lastPopcorn > 4.0) {
        entities_.spawnDrop(pos + glm::vec3(0.0f, 1.2f, 0.0f), items::Popcorn, 1, glm::vec3(0.0f, 8.0f, 0.0f));
        clocks.lastPopcorn = now;
    }
    const BlockId under = world_.getBlock(bx, seaFloor(pos.y - 0.08f), bz);
    if ((under == BlockId::GarbageCompactor || world_.getBlock(bx, by, bz) == BlockId::GarbageCompactor) &&
        !seaCreativeLike(mode) && now - clocks.lastCompactor > 0.65) {
        if (hurt)
            hurt(5.0f, glm::vec3(static_cast<float>(bx) + 0.5f, static_cast<float>(by) + 0.5f,
                                 static_cast<float>(bz) + 0.5f));
        // The clock restarts even when no hurt callback is set.
        clocks.lastCompactor = now;
    }
}

// Loops by index over the live entity list and gives rafts extra steps: bubble drag, harpoon, then
// dredging. Dead entities stay in the list and are skipped.
void ScatlingSystem::driftEntities(double now, float dt)
{
    const float campaignScale = ScatlingCampaign::currentScale(campaign_);
    std::vector<Entity>& list = entities_.mutableEntities();
    for (size_t i = 0; i < list.size(); ++i) {
        Entity& e = list[i];
        if (!e.alive)
            continue;
        const int ex = seaFloor(e.pos.x), ey = seaFloor(e.pos.y + 0.2f), ez = seaFloor(e.pos.z);
        const bool raft = e.type == EntityType::ScatlingRaft;
        bool afloat = false;
        if (seaDrifts(e.type)
            && (world_.getBlock(ex, ey, ez) == BlockId::WateryStool || world_.getBlock(ex, ey + 1, ez) == BlockId::WateryStool)) {
            const glm::vec2 c = ScatlingContent::currentAt(seed_, ex, ez, now);
            // A raft drifts at 2.8 against 1.1 for the rest; septic armor brings it down to 2.8 *
            // 0.28 = 0.784.
            float k = campaignScale * (raft ? 2.8f : 1.1f);
            if (raft && (e.variant & kSeaRaftSepticArmor))
                k *= 0.28f;
            e.vel.x += c.x * k * dt;
            e.vel.z += c.y * k * dt;
            afloat = true;
        }
        if (seaGeyser(world_.getBlock(ex, ey - 1, ez))) {
            e.vel.y = std::max(e.vel.y, 50.0f);
            e.onGround = false;
        }
        if (!raft)
            continue;
        for (const Entity& o : list)
            if (o.alive && o.type == EntityType::DungBubble) {
                const glm::vec3 d = o.pos - e.pos;
                // Within 6 blocks, a bubble damps horizontal speed: a 0.1 s step leaves 65
                // percent. The break makes several bubbles slow the raft no more than one does.
                if (d.x * d.x + d.y * d.y + d.z * d.z <= 36.0f) {
                    const float f = std::max(1.0f - 3.5f * dt, 0.0f);
                    e.vel.x *= f;
                    e.vel.z *= f;
                    break;
                }
            }
        // Rafts steered by other players are known only by their net id in remoteRafts.
        const bool ridden = e.ridden || std::find(remoteRafts.begin(), remoteRafts.end(), e.netId) != remoteRafts.end();
        if ((e.variant & kSeaRaftHarpoon) && ridden) {
            for (size_t j = 0; j < list.size(); ++j) {
                Entity& o = list[j];
                if (j == i || !o.alive || !isHostile(o.type))
                    continue;
                glm::vec3 d = o.pos - e.pos;
                if (d.x * d.x + d.y * d.y + d.z * d.z > 3.2f * 3.2f)
                    continue;
                o.health -= 9.0f * dt;
                // Keeps the length above zero when both stand on the same spot, so the division
                // below stays finite.
                d += glm::vec3(0.001f);
                const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                o.vel += d / len * (8.0f * dt);
            }
        }
        // The timer and the count belong to the system, not to the raft, so several ridden rafts
        // share one find per 14 s. The growing count feeds the reward, so the same spot need not
        // give the same item again.
        if (afloat && ridden && (e.variant & kSeaRaftDredgingRig) && now - lastDredge_ > 14.0) {
            ++dredgeCount_;
            const ItemId item = ScatlingCampaign::dredgeReward(seed_, ex, ez, static_cast<uint32_t>(dredgeCount_), campaign_);
            // Copied before the spawn, so the event does not depend on e if the spawn moves the
            // entity list.
            const glm::vec3 at = e.pos;
            lastDredge_ = now;
            entities_.spawnDrop(at + glm::vec3(0.0f, 0.6f, 0.0f), item, 1, glm::vec3(0.0f, 2.5f, 0.0f));
            if (eventHook)
                eventHook(Event::Dredged, true, at);
        }
    }
}

// Visits columns until the column or edit budget is spent and returns the edits made. Each stage
// below makes at most one edit and the budget is checked between stages, so the edit limit is
// never exceeded.
int ScatlingSystem::scanLoaded(double /*now*/, bool highTide, bool ventWindow)
{
    if (chunkKeys_.empty() || chunkCursor_ >= chunkKeys_.size()) {
        chunkKeys_ = world_.loadedKeys();
        chunkCursor_ = 0;
        columnCursor_ = 0;
    }
    const PurifierChoice choice = static_cast<PurifierChoice>(campaign_.purifierChoice);
    int edits = 0, visited = 0;
    while (chunkCursor_ < chunkKeys_.size() && visited < kFrameColumnBudget && edits < kFrameEditBudget) {
        const ChunkPos cp = chunkKeys_[chunkCursor_];
        // The key list is a snapshot, so a chunk may have unloaded since; skipping it costs no
        // column budget.
        if (!world_.getChunk(cp)) {
            ++chunkCursor_;
            columnCursor_ = 0;
            continue;
        }
        // The cursor moves on before the work is done, so a column cut short by the edit budget
        // waits for the next pass. Index 35 is local x 3, z 2.
        const int n = columnCursor_++;
        if (columnCursor_ > 255) {
            ++chunkCursor_;
            columnCursor_ = 0;
        }
        const int x = 16 * cp.x + n % 16, z = 16 * cp.z + n / 16;
        ++visited;
        const BlockId s = world_.getBlock(x, 63, z);
        // Fixed for each column, so the purifier picks below fall on the same columns in every
        // pass instead of slowly covering the whole sea.
        const uint32_t h = (static_cast<uint32_t>(z) * 17u) ^ (static_cast<uint32_t>(x) * 31u);
        const uint32_t i = static_cast<uint32_t>(visited);

        if (highTide) {
            if (s == BlockId::Air && world_.getBlock(x, 62, z) == BlockId::WateryStool)
                edits += edit({x, 63, z}, BlockId::WateryStool, kSeaTideState) ? 1 : 0;
        } else if (s == BlockId::WateryStool && (world_.getBlockState(x, 63, z) & kSeaTideState)) {
            edits += edit({x, 63, z}, BlockId::Air, 0) ? 1 : 0;
        }
        if (edits >= kFrameEditBudget)
            break;

        // Growth goes 0, 1, 2, 3, 4; at 4 bit 4 is set and the crop stops. Mixing in the visit
        // number lets a cell that fails the one-in-seven test pass it on another sweep.
        auto grow = [&](int y) {
            const uint8_t c = world_.getBlockState(x, y, z);
            if ((c & 4u) == 0 && ((h ^ i ^ (13u * static_cast<uint32_t>(y))) % 7u) == 0u)
                edits += edit({x, y, z}, BlockId::MutantSlurryCrop, static_cast<uint8_t>((c & 3u) + 1u)) ? 1 : 0;
        };
        // Stops at the first vent reset or crop found, so one visit handles at most one of them; a
        // vent already at state 0 does not end the search.
        for (int y = 54; y <= 76; ++y) {
            const BlockId b = world_.getBlock(x, y, z);
            if (ventWindow && b == BlockId::MethaneVent && world_.getBlockState(x, y, z) != 0) {
                edits += edit({x, y, z}, BlockId::MethaneVent, 0) ? 1 : 0;
                break;
            }
            if (b == BlockId::MutantSlurryCrop) {
                grow(y);
                break;
            }
        }
        if (edits >= kFrameEditBudget)
            break;

        // Restore turns about one surface column in 23 to water; Overload puts vents on about one
        // in 211 where the surface cell was air when the visit began.
        if (choice == PurifierChoice::Restore && s == BlockId::WateryStool && h % 23u == 0u)
            edits += edit({x, 63, z}, BlockId::Water, 0) ? 1 : 0;
        else if (choice == PurifierChoice::Overload && s == BlockId::Air
                 && world_.getBlock(x, 62, z) == BlockId::WateryStool && h % 211u == 0u)
            edits += edit({x, 63, z}, BlockId::MethaneVent, 0) ? 1 : 0;
    }
    return edits;
}

} // namespace tevak2
