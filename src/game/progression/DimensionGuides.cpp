/*
 * Turns the journal's signal bits and the generator's positions into guide texts and markers.
 * Nothing is kept between calls: each guide starts from a default objective and picks its texts by
 * progress, and a marker that is not set stays invalid. The campaign target works apart from the
 * objectives and reports through a bool and an out parameter.
 */
#include "game/progression/DimensionGuides.h"

#include "world/gen/WorldGen.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/Structures.h"
#include "world/themed/LatteIslands.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <vector>

namespace tevak2 {

namespace {

constexpr glm::vec4 kLatteLift{1.0f, 0.62f, 0.22f, 1.0f};
constexpr glm::vec4 kLatteCage{0.78f, 0.55f, 1.0f, 1.0f};
constexpr glm::vec4 kLatteDone{0.55f, 0.92f, 0.7f, 1.0f};
constexpr glm::vec4 kRevavGold{1.0f, 0.86f, 0.3f, 1.0f};

// The bit must lie in 0 to 31, since a wider shift of a 32-bit word is undefined. For signals
// 0x8000, bit 15 gives true and bit 16 false.
bool guideBit(uint32_t signals, int bit)
{
    return (signals >> bit) & 1u;
}

} // namespace

GuideObjective latteGuide(uint32_t seed, uint32_t signals)
{
    const glm::ivec3 cage = latte::cageLockPos(seed);
    const glm::ivec3 lift = latte::crucibleLiftPos(seed);
    // Half a block centres the point on the lift block across x and z; 1.5 up puts it half a block
    // above the block's top face.
    const glm::vec3 liftPoint(lift.x + 0.5f, lift.y + 1.5f, lift.z + 0.5f);
    const GuideMarker liftMarker{true, liftPoint, "CRUCIBLE LIFT", kLatteLift};
    const bool crucibleVisited = guideBit(signals, 15);
    const bool cageOpened = guideBit(signals, 21);
    const bool bossBeaten = guideBit(signals, 22);
    const bool chambersDone = guideBit(signals, 26);
    GuideObjective g;
    g.active = true;
    g.title = "THE LIMINAL LATTE ISLANDS";
    // Tested first, so the next branch can take it that chambers remain. No marker is set here.
    if (bossBeaten && chambersDone) {
        g.accent = kLatteDone;
        g.step = "THE ISLANDS ARE YOURS";
        g.detail = "Search the liminal rooms for chests and bottle latte water for propulsion gel.";
        g.tip = "The return gate stands at the arrival pad (0, 0).";
    } else if (bossBeaten) {
        g.accent = kLatteLift;
        g.primary = liftMarker;
        g.step = crucibleVisited ? "KEEP TESTING" : "CRUCIBLE LABS";
        g.detail = crucibleVisited ? "Return to the Crucible lift on Linkon Island to continue the test chambers."
                                   : "Take the north causeway to Linkon Island and step onto the Crucible lift.";
        g.tip = "Finish all 24 chambers and the Portal Gun is yours to keep.";
    } else {
        g.accent = kLatteCage;
        g.primary = {true, glm::vec3(cage) + 0.5f, "VANTOSH", kLatteCage};
        if (cageOpened) {
            g.step = "OVERDUE FOREVER";
            g.detail = "Defeat Vantosh at its cage on Torfeen to win the Vantosh Shard.";
            g.tip = "Below half health it shields while three or more helpers stand. Clear them first.";
        } else {
            g.step = "THE CAGED BOOKCASE";
            g.detail = "Follow the lantern causeway east to Torfeen and open the cage lock on its south wall.";
            g.tip = "Bring armour and food: Vantosh calls helpers to fight for it.";
        }
        // The chambers can be finished before the boss, and then only the cage keeps a marker.
        if (!chambersDone)
            g.secondary = liftMarker;
    }
    return g;
}

GuideObjective revavAriGuide(const WorldGen& gen, uint32_t signals, const glm::vec3& pos, int fragments,
                             const glm::ivec2& visitedLair)
{
    const bool starDown = guideBit(signals, 16);
    GuideObjective g;
    g.active = true;
    g.title = "REVAV ARI";
    g.accent = kRevavGold;
    // Flooring rather than casting keeps negative positions in their own block: x = -0.5 gives -1,
    // where a cast would give 0.
    const std::vector<glm::ivec2> lairs =
        gen.revavAriLairsNear(static_cast<int>(std::floor(pos.x)), static_cast<int>(std::floor(pos.z)), 2400);
    const glm::ivec2* chosen = nullptr;
    // The first lair in list order that qualifies wins. With the star down and the last visit at
    // (102, 50), a lair at (100, 50) is 2 away and is skipped.
    for (const glm::ivec2& lair : lairs) {
        // Once the star is down, the lair just visited gives way to the next one.
        if (!starDown || glm::distance(glm::vec2(lair), glm::vec2(visitedLair)) >= 4.0f) {
            chosen = &lair;
            break;
        }
    }
    // With no lair chosen the marker stays invalid, but the texts below are still filled in. A
    // lair's y is the world's z.
    if (chosen != nullptr)
        g.primary = {true,
                     {chosen->x + 0.5f, static_cast<float>(gen.terrainHeightAt(chosen->x, chosen->y) + 3),
                      chosen->y + 0.5f},
                     "SLEEPY STAR LAIR",
                     kRevavGold};
    if (starDown && fragments <= 4) {
        // The text is copied into a std::string, so this buffer may end with the branch; snprintf
        // cuts a longer text instead of overrunning it.
        char detail[128];
        std::snprintf(detail, sizeof detail,
                      "Bob Fragments: %d of 5. Every lair now keeps a chest with fragments beside its altar.",
                      fragments);
        g.step = "FIVE PIECES OF BOB";
        g.detail = detail;
        g.tip = "Combine all five at a crafting table for the Revav Ari shard.";
    } else if (starDown) {
        g.step = "BOB IS WHOLE";
        g.detail = "Craft the five Bob Fragments into the Revav Ari shard at a crafting table.";
        g.tip = "Storms here are warned in chat first. Get underground when they come.";
    } else {
        g.step = "SLEEPY STAR";
        g.detail = "Find a Sleepy Star lair (a ring of tall vein-wood pillars) and use a Star Crystal on its altar.";
        g.tip = "Two Star Crystal ores lie 8 blocks under every lair's altar. Dig, then come back up.";
    }
    return g;
}

// Writes target only when it returns true, so a caller must not rely on it after false.
bool scatlingCampaignTarget(const WorldGen& gen, int stage, const glm::vec3& pos, glm::vec3& target)
{
    const glm::ivec3 dock = Structures::scatlingDockTerminal();
    const glm::vec3 dockPoint{dock.x + 0.5f, static_cast<float>(dock.y), dock.z + 0.5f};
    glm::ivec3 p{0};
    // Stages 0 and 1 alone use the pump station, so the search is skipped for the rest.
    const bool pump =
        (stage == 0 || stage == 1) && Structures::nearestPumpStation(gen, static_cast<int>(std::floor(pos.x)),
                                                                     static_cast<int>(std::floor(pos.z)), p);
    switch (stage) {
    case 0:
        if (!pump)
            return false;
        target = {p.x + 0.5f, static_cast<float>(p.y), p.z + 0.5f};
        return true;
    case 1: {
        // The dock is the default; a found station replaces it only when strictly nearer. With the
        // dock 100 away and the station 40, the station wins.
        target = dockPoint;
        const glm::vec3 station{p.x + 3.5f, static_cast<float>(p.y), p.z + 0.5f};
        if (pump && glm::distance(pos, station) < glm::distance(pos, dockPoint))
            target = station;
        return true;
    }
    case 2:
        if (!Structures::grandPurifierLocation(gen, p))
            return false;
        target = {p.x + 0.5f, static_cast<float>(p.y), p.z + 0.5f};
        return true;
    case 3:
        target = dockPoint;
        return true;
    default:
        return false;
    }
}

} // namespace tevak2
