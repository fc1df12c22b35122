/*
 * Applies the gate's rules to the world record: it writes landmarks into a dimension, shields
 * their blocks from edits, finds the Inferno's way back and turns notable deaths into progress.
 * The level's progression is the shared source, read both when a landmark is written and each time
 * the edit guard is asked about a cell. A kill in the player's dimension enters through
 * gateKillRecord, which settles the player's rewards and then passes the death to killInTheWorld
 * for the shared changes. A boss felled in the Ark goes on from there to gateVictorySave.
 */
#include "server/SixfoldGateWorld.h"

#include "world/SoundId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "server/SixfoldGateStep.h"
#include "server/WorldSave.h"
#include "server/WorldSession.h"
#include "util/Paths.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace tevak2 {

namespace {

constexpr int kGateReturnRadius = 48;

// With a valid site the box spans x -6 to 6, z -5 to 5 and y 0 to 7 from its position; an invalid
// site guards nothing.
bool guardedAtSite(const ArkProgression::Site& site, const glm::ivec3& c)
{
    return site.valid && std::abs(c.x - site.pos.x) < 7 && std::abs(c.z - site.pos.z) <= 5 &&
           c.y - site.pos.y >= 0 && c.y - site.pos.y < 8;
}

// Two fixed boxes in absolute Ark coordinates, five blocks wide in x and z and five high, so they
// hold even before any return site is valid.
bool guardedInArk(const glm::ivec3& c)
{
    if (c.y < 64 || c.y > 68 || std::abs(c.z) >= 3)
        return false;
    return (c.x >= -14 && c.x <= -10) || (c.x >= 13 && c.x <= 17);
}

// Matches raw EntityType numbers, so renumbering that enum means updating this list and the switch
// in killInTheWorld too.
bool bossKill(int t)
{
    switch (t) {
    case 37: case 83: case 84: case 96: case 108: case 109: case 115: case 122: case 123: case 124: case 146:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string gateEscrowPath(uint64_t world)
{
    return paths::saveDir() + "/progression-escrow/" + std::to_string(world) + ".dat";
}

void onGateSiteArrival(WorldSession& w, DimId dim, bool full, bool joined)
{
    Dimension* d = w.dimensions[static_cast<size_t>(dim)].get();
    if (d == nullptr)
        return;
    const auto edits = ProgressionLandmarks::edits(w.level.progression, dim, full);
    std::vector<World::BlockChange> changes;
    changes.reserve(edits.size());
    for (const ArkProgression::Placement& e : edits)
        changes.push_back({e.pos.x, e.pos.y, e.pos.z, e.block, e.state});
    const World::BlockBatchResult done = d->world.setBlocks(changes, true);
    // Only the changes reported back by setBlocks are recorded, not the whole requested batch.
    if (!joined)
        for (const World::BlockChange& c : done.changes)
            w.edits.recordBlockEdit(dim, {c.x, c.y, c.z}, c.id, c.state, 0);
    // Relighting is queued for every touched chunk, but remeshing is asked for only in the
    // dimension the player is in.
    for (const ChunkPos& c : done.chunks) {
        d->world.queueRelight(c);
        if (dim == w.activeDim)
            w.edits.remeshChunk(c);
    }
    if (full && dim == DimId::Inferno && w.level.progression.forge.valid) {
        const glm::ivec3 chest = w.level.progression.forge.pos + glm::ivec3(3, 1, -3);
        // The chest is stocked only while no container exists there, so a repeated arrival neither
        // refills it nor overwrites what players left inside.
        if (!d->containers.exists(chest)) {
            ContainerStore::Slots& slots = d->containers.at(chest);
            slots[0] = ItemStack{items::FireAnt, 1};
            slots[1] = ItemStack{static_cast<ItemId>(BlockId::InfernoBrick), 4};
        }
    }
}

void installGateGuard(Dimension& d, const LevelData& level, bool ark)
{
    // The guard keeps a pointer, not a copy: it follows later changes to the sites, and the level
    // must outlive the guard.
    const LevelData* l = &level;
    d.world.editGuard = [l, ark](const glm::ivec3& c) {
        const ArkProgression::State& p = l->progression;
        if (ark)
            return guardedAtSite(p.arkReturn, c) || guardedInArk(c);
        return guardedAtSite(p.gateway, c);
    };
}

void gateInfernoReturn(WorldSession& w)
{
    if (w.activeDim != DimId::Inferno)
        return;
    ArkProgression::Guidance& guide = w.level.guidance;
    Dimension* inferno = w.dimensions[static_cast<size_t>(DimId::Inferno)].get();
    if (!guide.infernoReturn.valid && inferno != nullptr) {
        const glm::ivec3 c(static_cast<int>(w.player.pos.x), static_cast<int>(w.player.pos.y),
                           static_cast<int>(w.player.pos.z));
        World::ReadScope scope(inferno->world);
        // Searches square rings outward and stops after the first ring with a hit. Height only
        // decides within a ring: a portal 3 columns out and 16 up is taken before one 4 out at the
        // player's level.
        for (int r = 0; r <= kGateReturnRadius && !guide.infernoReturn.valid; ++r) {
            int best = INT_MAX;
            for (int dz = -r; dz <= r; ++dz)
                for (int dx = -r; dx <= r; ++dx) {
                    // Skips the inside of the square, which smaller rings have already covered.
                    if (std::max(std::abs(dx), std::abs(dz)) != r)
                        continue;
                    for (int dy = -12; dy <= 16; ++dy) {
                        // A portal the saved guidance could not hold (above the roof,
                        // say) is no way back: the world and the escrow would not open.
                        const glm::ivec3 cell = c + glm::ivec3(dx, dy, dz);
                        if (inferno->world.getBlock(cell.x, cell.y, cell.z) != BlockId::InfernoPortal ||
                            !ArkProgression::siteStorable(cell))
                            continue;
                        const int d2 = dx * dx + dy * dy + dz * dz;
                        if (d2 < best) {
                            best = d2;
                            guide.infernoReturn = {true, cell};
                        }
                    }
                }
        }
    }
    if (guide.infernoReturn.valid)
        guide.discovered |= 1u << 4;
}

// The box is centred on the middle of the site's block. For a site at x = 10, feet pass between
// 8.4 and 12.6, both ends excluded. Only the position is used; site.valid is not consulted.
bool inGatePassage(const ArkProgression::Site& site, const glm::vec3& feet)
{
    const glm::vec3 p = glm::vec3(site.pos);
    return std::fabs(feet.x - (p.x + 0.5f)) < 2.1f && std::fabs(feet.z - (p.z + 0.5f)) < 0.7f &&
           feet.y - p.y >= 0.9f && feet.y - p.y < 6.5f;
}

bool gateBossType(EntityType t)
{
    return t == EntityType::Zorvek || t == EntityType::Zuvovoz;
}

// Entities that are dead but still listed do not count, and an Ark without an entity manager has
// no living boss.
bool livingGateBoss(const Dimension& ark)
{
    if (!ark.entities)
        return false;
    const auto& all = ark.entities->entities();
    return std::any_of(all.begin(), all.end(), [](const Entity& e) { return e.alive && gateBossType(e.type); });
}

// Ends by calling killInTheWorld itself, so a caller must not report the same death to both.
GateKill gateKillRecord(WorldSession& w, EntityType type, const glm::vec3& pos)
{
    GateKill out;
    unlockAchievement(static_cast<int>(AchievementId::FirstBlood));
    const int t = static_cast<int>(type);
    out.boss = bossKill(t);
    if (gmIsSol(w.player.mode)) {
        ++w.player.solKills;
        // A boss gives a life at once, other kills on each fifth of the running count, to which
        // bosses also add. Lives stop at 99, though kills are still counted there.
        if ((out.boss || w.player.solKills % 5 == 0) && w.player.solLives <= 98) {
            ++w.player.solLives;
            out.oneUp = true;
            w.events.sound(static_cast<SoundId>(36), 0.95f);
            w.events.burst(w.player.pos + glm::vec3(0.0f, 1.6f, 0.0f), {0.35f, 1.0f, 0.42f}, 34, 2.2f);
            unlockAchievement(51);
            w.events.say("[SOL] 1-UP. Lives: " + std::to_string(w.player.solLives) + ".");
        }
    }
    if (t == 23)
        unlockAchievement(11);
    else if (t == 37)
        unlockAchievement(32);
    killInTheWorld(w, w.activeDim, type, pos);
    return out;
}

void killInTheWorld(WorldSession& w, DimId where, EntityType type, const glm::vec3& pos)
{
    switch (static_cast<int>(type)) {
    case 83:
    case 115: {
        // The fight is won where its boss falls, whoever felled it and wherever
        // the host's own player stands; a joined game's host keeps the fight.
        if (where != DimId::NoahsArk || w.edits.joined())
            break;
        w.story.bossDefeatPos = pos;
        // GateRefs holds references, so files must be a named local that lives as long as gate.
        // The pointer stack and the save and travel callbacks stay unset on this path.
        WorldRefs files = worldOnlyRefs(w);
        GateRefs gate(w, files, w.travel);
        gateVictorySave(gate);
        break;
    }
    case 37:
        w.level.journalSignals |= 1u << 16;
        w.events.say("[MAIN BOSS 3] Sleepy Star is down. Its shard belongs in the Sixfold Gate.");
        break;
    case 75:
        w.level.journalSignals |= 1u << 30;
        w.events.say("[MAIN BOSS 4] The Firehouse employee is down. Keep the portal fluid: Jorv's gun needs it.");
        break;
    case 109: {
        ScatlingCampaignState& campaign = w.level.scatlingCampaign;
        // The flag makes the reward a single one per campaign, however often this boss falls.
        if (where != DimId::Poop || campaign.greatClogDefeated)
            break;
        campaign.greatClogDefeated = true;
        // Clamping before adding caps reputation at 999: 100 becomes 140, while 970 is first cut
        // to 959 and ends at 999.
        campaign.reputation = static_cast<uint16_t>(std::min<int>(campaign.reputation, 959) + 40);
        w.events.say("[SCATLING] Legacy boss cleared. Its old drop is now a World Cup Trophy.");
        w.events.soundAt(static_cast<SoundId>(17), pos, 0.95f);
        break;
    }
    default:
        break;
    }
}

} // namespace tevak2
