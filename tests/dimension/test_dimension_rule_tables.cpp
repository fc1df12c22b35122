/*
 * Runs the rules of dimensions, portals, travel and saved state over wide ranges of input. Some
 * tests append each result to one long text and hand it to expectMatchesRecord under a record's
 * name, so the order of the loops and the spelling of each line are part of what is compared. The
 * others work out the expected answer themselves, by a second statement of the rule or by a search
 * through the candidates, and compare case by case. Worlds, levels and dimension tables are built
 * inside the test that uses them, and state carried between cases is either reset there or is
 * itself the thing recorded.
 */
#include "support/EntityTestWorld.h"
#include "support/TempDir.h"

#include "block/EntityType.h"
#include "dimension/Dimension.h"
#include "dimension/ScatlingSystem.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "dimension/PortalArrival.h"
#include "dimension/ProgressionLandmarks.h"
#include "entity/ActiveEffect.h"
#include "net/SessionRecords.h"
#include "server/DimensionDynamics.h"
#include "server/DimensionReactions.h"
#include "server/DimensionRestore.h"
#include "server/DimensionTable.h"
#include "server/DimensionTravel.h"
#include "server/WorldEvents.h"
#include "level/LevelData.h"
#include "server/PortalDimensions.h"
#include "server/PortalPreviews.h"
#include "server/PortalSurface.h"
#include "world/DimId.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/machines/VoroRadeveve.h"

#include "../support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Text longer than 31 characters is cut by snprintf rather than written past buf. The sign of a
// negative zero is kept as -0.000, so a result that changes only that sign still changes a record.
std::string f3(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Commas without spaces keep a vector one word in records whose fields are parted by spaces.
std::string v3(const glm::vec3& v)
{
    return f3(v.x) + "," + f3(v.y) + "," + f3(v.z);
}

} // namespace

// The reaction rules of a dimension over every input they take apart: every mob
// sound of every mob kind, every dust material, the hit rules over modes,
// difficulties, blocking, armour and resistance, and the chat lines.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(DimensionRuleTables, ReactionsOverEveryCaseRecord)
{
    std::string text;
    for (int s = 0; s <= 7; ++s) {
        text += "sound " + std::to_string(s) + ":";
        // The upper bound is inclusive, so COUNT itself, which is no mob kind, goes through the
        // rule as well.
        for (int e = 0; e <= static_cast<int>(EntityType::COUNT); ++e) {
            MobSoundPlay play;
            // play is new for every pair, so nothing from the pair before can leak into this one.
            // A refused pair still writes a dash, which keeps each kind at its own position in the
            // line.
            if (!mobSoundFor(static_cast<MobSound>(s), static_cast<EntityType>(e), play)) {
                text += " -";
                continue;
            }
            text += " " + std::to_string(static_cast<int>(play.first)) + "@" + f3(play.firstVolume);
            if (play.second)
                text += "+" + std::to_string(static_cast<int>(play.then)) + "@" + f3(play.thenVolume);
        }
        text += "\n";
    }
    for (int m = 0; m <= 15; ++m)
        text += "dust " + std::to_string(m) + " " + v3(dustColour(static_cast<SfxMaterial>(m))) + "\n";
    for (float power : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 20.0f})
        text += "boom " + f3(power) + " " + f3(boomVolume(power)) + "\n";
    // The outer loops give 6 x 5 = 30 lines, and each line holds 2 x 2 x 3 x 3 x 3 = 108 damages
    // with amount changing fastest. Adding or moving a value in an inner list shifts the positions
    // after it, so the record has to be made again.
    for (int mode = 0; mode <= 5; ++mode)
        for (int difficulty = 0; difficulty <= 4; ++difficulty) {
            text += "hit mode " + std::to_string(mode) + " difficulty " + std::to_string(difficulty) + ":";
            for (float invuln : {0.0f, 0.5f})
                for (bool blocking : {false, true})
                    for (int armor : {0, 10, 20})
                        for (int resistance : {-1, 0, 3})
                            for (float amount : {-4.0f, 1.0f, 7.0f}) {
                                HitTaker t;
                                t.mode = static_cast<GameMode>(mode);
                                t.difficulty = static_cast<Difficulty>(difficulty);
                                t.invulnTime = invuln;
                                t.blocking = blocking;
                                t.armorPoints = armor;
                                // The bonus is tied to the armour, 0, 1 and 2 for 0, 10 and 20
                                // points, so the two are not varied apart from each other.
                                t.defenseBonus = armor / 10;
                                t.resistance = resistance;
                                text += " " + f3(hitDamage(t, amount));
                            }
            text += "\n";
        }
    // Neighbours such as 49 and 50, or 199 and 200, are both listed so that a boundary moved by
    // one between them changes a line.
    for (int change : {-5, -1, 0, 1, 3})
        for (int rep : {-1000, -200, -50, -1, 0, 1, 49, 50, 199, 200, 1000})
            text += "standing " + std::to_string(change) + " " + std::to_string(rep) + " " +
                    villageStandingLine(change, rep) + "\n";
    // Both lines stand in brackets so that an empty one is still visible as [] and cannot be
    // mistaken for the other.
    for (int kind = 0; kind <= 3; ++kind)
        for (float v : {0.0f, 1.5f, 9.99f, 61.0f})
            text += "cataclysm " + std::to_string(kind) + " " + f3(v) + " [" + cataclysmWarningLine(kind, v) + "] [" +
                    cataclysmCountdownLine(kind, v) + "]\n";
    for (int element = 0; element <= 11; ++element) {
        // curse is read only when the lookup says it found one, so an element without a curse
        // prints a dash and stays distinct from an effect numbered 0.
        EffectType curse{};
        const bool has = curseOfElement(static_cast<uint8_t>(element), curse);
        text += "curse " + std::to_string(element) + " " + (has ? std::to_string(static_cast<int>(curse)) : "-") + "\n";
    }
    // Cells lie on both sides of chunk borders and of zero: with chunks 16 wide, x 15 is in chunk
    // 0, x 16 in chunk 1 and x -1 in chunk -1. A middle worked out by rounding towards zero would
    // differ on the negative ones.
    const std::vector<std::vector<glm::ivec3>> batches = {
        {{0, 0, 0}},
        {{-1, 5, -1}, {16, 5, 16}},
        {{-40, 0, 7}, {100, 9, -33}, {3, 3, 3}},
        {{15, 0, 15}, {16, 0, 16}, {47, 0, -17}},
    };
    for (const auto& cells : batches) {
        const ChunkPos p = middleChunkOf(cells);
        text += "middle " + std::to_string(p.x) + "," + std::to_string(p.z) + "\n";
    }
    // The first player stands at the middle of the impact, the second 2.5 to the side, the third 6
    // above, and the fourth at the middle but in dimension 3. Dimension 1, asked last, has nobody
    // in it.
    std::vector<net::RemotePlayer> players(4);
    const glm::vec3 at[] = {{0.5f, 64.0f, 0.5f}, {3.0f, 64.0f, 0.5f}, {0.5f, 70.0f, 0.5f}, {0.5f, 64.0f, 0.5f}};
    const uint8_t dims[] = {0, 0, 0, 3};
    for (int i = 0; i < 4; ++i) {
        // Ids start at 10 so that a list index returned in place of an id would show in the
        // record.
        players[i].id = static_cast<uint8_t>(10 + i);
        players[i].dim = dims[i];
        players[i].pos = at[i];
    }
    for (int dim : {0, 3, 1}) {
        for (float reach : {0.2f, 0.9f, 3.0f}) {
            EntityManager::DebrisImpact impact;
            // The box grows about x and z 0.5. A reach of 0.9 spans -0.4 to 1.4 and stops short of
            // the second player's x of 3.0, while a reach of 3 spans -2.5 to 3.5 and takes it in.
            impact.boxMin = glm::vec3(0.5f - reach, 64.0f, 0.5f - reach);
            impact.boxMax = glm::vec3(0.5f + reach, 65.0f, 0.5f + reach);
            text += "debris dim " + std::to_string(dim) + " reach " + f3(reach) + " victim " +
                    std::to_string(debrisVictim(impact, players, static_cast<DimId>(dim))) + "\n";
        }
    }
    testsupport::expectMatchesRecord("dimension_reactions", text);
}

// The moving parts of a dimension's weather and events: the Weed car's clock
// and its start, the storminess of every generator mode, asteroid victims, the
// tornado's hurt clock and the raid's end.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(DimensionRuleTables, DynamicsOverEveryCaseRecord)
{
    std::string text;
    // Each mode's line holds 2 x 3 x 3 x 3 = 54 values, with the play time changing fastest.
    for (int mode = 0; mode <= 17; ++mode) {
        text += "storm mode " + std::to_string(mode) + ":";
        for (bool pocket : {false, true})
            for (uint8_t storm : {0, 1, 2})
                for (float rain : {0.0f, 0.6f, 0.7f})
                    for (float play : {0.0f, 900.0f, 5000.0f})
                        text += " " + f3(tornadoStorminess(static_cast<uint32_t>(mode), pocket, storm, rain, play,
                                                           1200.0f));
        text += "\n";
    }
    // Besides a level unit vector the list has one pointing straight up, a tilted one and (-3, 0,
    // 4), which has length 5, so the record shows what the start makes of a right that is not
    // level or not of length 1.
    for (const glm::vec3& right : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0.6f, 0.3f, -0.8f),
                                   glm::vec3(-3, 0, 4)}) {
        glm::vec3 start{}, velocity{};
        weedCarStart({10.0f, 64.0f, -5.0f}, right, start, velocity);
        text += "car right " + v3(right) + " start " + v3(start) + " velocity " + v3(velocity) + "\n";
    }
    {
        // One clock lives through all 400 steps, and each answer may depend on the steps before
        // it. Only the steps at which it fires are written, by number.
        WeedCarClock clock;
        text += "car clock:";
        double now = 0.0;
        for (int i = 0; i < 400; ++i) {
            // Still, then walking for five seconds, then still again.
            const float x = i < 150 ? 0.0f : static_cast<float>(std::min(i, 160));
            // x is 0 up to step 149 and 150 at step 150, then grows by one a step to 160 at step
            // 160, where it stays.
            const glm::vec3 pos(x, 0.0f, 0.0f);
            // The car is not allowed for the 21 steps 300 to 320, which are the times 150.5 to
            // 160.5 s, so the record shows how the clock behaves across such a gap.
            const bool allowed = i < 300 || i > 320;
            // Time moves on before the step, so the first call comes at 0.5 s and the last at 200
            // s.
            now += 0.5;
            if (clock.step(pos, 0.5f, now, allowed))
                text += " " + std::to_string(i);
        }
        text += "\n";
    }
    // Bodies 1 to 6 stand 5 apart from x 100 to x 125. Body 5, at x 120, alone has 0 in its second
    // field where the others have 5.
    std::vector<RemoteBody> bodies;
    for (int i = 0; i < 6; ++i)
        bodies.push_back({static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i == 4 ? 0 : 5),
                          glm::vec3(100.0f + 5.0f * i, 64.0f, 0.0f)});
    // The second impact is 1 from body 4 at x 115, 4 from body 3 and 6 from body 5, so hits and
    // misses at several distances show on one line. The third is 4 below body 6.
    for (const glm::vec3& impact : {glm::vec3(100, 64, 0), glm::vec3(114, 64, 0), glm::vec3(125, 60, 0)}) {
        text += "asteroid " + v3(impact) + ":";
        for (uint8_t id : asteroidVictims(bodies, impact))
            text += " " + std::to_string(id);
        text += "\n";
    }
    {
        // The clock remembers earlier hurts, so the order of the calls matters. Two ids ask at the
        // same times, which shows whether a hurt of one holds back the other, and 0.99, 1.0 and
        // 1.01 lie close around one second after the first.
        TornadoHurtClock hurts;
        text += "tornado hurts:";
        for (double now : {0.0, 0.5, 0.99, 1.0, 1.01, 2.5})
            for (uint8_t id : {3, 200})
                text += hurts.take(id, now) ? " 1" : " 0";
        text += "\n";
    }
    {
        // The counts fall to zero twice, after 2 and after 4. A zero before any raider was seen
        // and a zero that repeats are there too, so the record tells an ending from mere absence.
        RaidWatch raid;
        text += "raid:";
        for (int living : {0, 3, 2, 0, 0, 4, 0})
            text += raid.step(living) ? " 1" : " 0";
        text += "\n";
    }
    testsupport::expectMatchesRecord("dimension_dynamics", text);
}

// Arrivals and return gateways in generated ground of three kinds: the standing
// place for a grid of targets, then the warps built at a few of them, every
// written cell folded into the record.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(DimensionRuleTables, ArrivalsAndWarpsInGeneratedGroundRecord)
{
    testsupport::initBlockTables();
    std::string text;
    for (GenMode mode : {GenMode::Inferno, GenMode::Overworld, GenMode::Zodazed}) {
        WorldGen gen(20261219u, mode);
        World w;
        // Nine chunks cover the columns -16 to 31 on both axes. The targets at -20 therefore lie
        // just outside the loaded ground, and those from -10 to 20 lie within it.
        for (int cz = -1; cz <= 1; ++cz)
            for (int cx = -1; cx <= 1; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                gen.generateChunk(*c);
                // The state is set by hand before the chunk joins the world, since no chunk
                // manager runs in this test.
                c->setState(Chunk::State::Stitched);
                w.insertChunk(c);
            }
        const int ceiling = mode == GenMode::Inferno ? Portal::kInfernoRoofSafeLimit : -1;
        text += "mode " + std::to_string(static_cast<int>(mode)) + "\n";
        std::vector<glm::ivec3> landings;
        for (int z = -20; z <= 20; z += 10) {
            text += " z " + std::to_string(z) + ":";
            for (int x = -20; x <= 20; x += 10)
                for (float y : {30.0f, 90.0f, 180.0f}) {
                    const Portal::SafeArrival a = Portal::findSafeArrival(w, {x + 0.5f, y, z + 0.5f}, 8, 96, ceiling);
                    text += a.found ? " " + std::to_string(a.feet.x) + "," + std::to_string(a.feet.y) + "," +
                                          std::to_string(a.feet.z)
                                    : " -";
                    // Landings are only collected here, from the diagonal at height 90. The warps
                    // are built after the whole grid has been searched, so no search of this mode
                    // meets cells that a warp has written.
                    if (a.found && x == z && y == 90.0f)
                        landings.push_back(a.feet);
                }
            text += "\n";
        }
        // Only the Zodazed warp takes a facing. The third one, (-0.6, 0, 0.8), has length 1 but
        // follows no axis. The loop below stops at three landings, which also keeps facings[i] in
        // range.
        const glm::vec3 facings[] = {{1, 0, 0}, {0, 0, -1}, {-0.6f, 0, 0.8f}};
        for (size_t i = 0; i < landings.size() && i < 3; ++i) {
            const Portal::ReturnWarp warp = mode == GenMode::Zodazed
                                                ? Portal::buildZodazedReturnWarp(w, landings[i], facings[i])
                                                : Portal::buildInfernoReturnWarp(w, landings[i]);
            // A running 64-bit hash: each value is xored in and the product wraps, so the order of
            // the cells counts as well as their content. The blocks are read after the warp is
            // built, so a cell listed twice adds its final block both times.
            uint64_t h = 0xcbf29ce484222325ull;
            for (const glm::ivec3& c : warp.changed)
                for (uint64_t v : {static_cast<uint64_t>(static_cast<uint32_t>(c.x)), static_cast<uint64_t>(c.y),
                                   static_cast<uint64_t>(static_cast<uint32_t>(c.z)),
                                   static_cast<uint64_t>(w.getBlock(c.x, c.y, c.z))})
                    h = (h ^ v) * 0x100000001B3ull;
            char hx[20];
            // Sixteen hex digits and the ending zero need 17 characters, which fit in 20. The cast
            // matches %llx on platforms where uint64_t is another type of the same width.
            std::snprintf(hx, sizeof hx, "%016llx", static_cast<unsigned long long>(h));
            text += " warp from " + std::to_string(landings[i].x) + "," + std::to_string(landings[i].y) + "," +
                    std::to_string(landings[i].z) + (warp.success ? " built" : " refused") + " cells " +
                    std::to_string(warp.changed.size()) + " " + hx + " entry " + std::to_string(warp.entry.x) + "," +
                    std::to_string(warp.entry.y) + "," + std::to_string(warp.entry.z) + "\n";
        }
    }
    // A warp walked out over flat rock with fire, lava and glass about the start:
    // what burns or flows is cleared, what stands is kept.
    for (BlockId litter : {BlockId::Fire, BlockId::Lava, BlockId::Glass}) {
        // Stone fills y 56 to 63, so feet stand at 64. Each litter block gets a world of its own,
        // and no warp meets the changes made by the one before.
        World flat;
        testsupport::fillCells(flat, {-24, 56, -24}, {24, 63, 24}, BlockId::Stone);
        testsupport::markGenerated(flat);
        // This puts 7 x 4 = 28 blocks about the start. z is even, so the height depends on x
        // alone: 64 at x -6 and 6, 65 at x -3 and 3. Adding 12 keeps the sum at 0 or more, because
        // % gives a negative remainder for a negative sum.
        for (int z = -6; z <= 6; z += 2)
            for (int x : {-6, -3, 3, 6})
                flat.setBlock(x, 64 + (x + z + 12) % 2, z, litter);
        // Four more litter cells stand right beside the start, in columns the grid does not use,
        // so they are not part of the count of what is left.
        for (const glm::ivec3& c :
             {glm::ivec3(0, 64, 2), glm::ivec3(0, 65, 3), glm::ivec3(1, 64, 1), glm::ivec3(-1, 65, 2)})
            flat.setBlock(c.x, c.y, c.z, litter);
        const Portal::ReturnWarp warp = Portal::buildInfernoReturnWarp(flat, {0, 64, 0});
        int left = 0;
        // Visits the same cells by the same height formula as the placing loop. The two must
        // change together, or the count looks at cells that never held litter. It is 28 when
        // nothing was cleared.
        for (int z = -6; z <= 6; z += 2)
            for (int x : {-6, -3, 3, 6})
                left += flat.getBlock(x, 64 + (x + z + 12) % 2, z) == litter;
        uint64_t h = 0xcbf29ce484222325ull;
        for (const glm::ivec3& c : warp.changed)
            for (uint64_t v : {static_cast<uint64_t>(static_cast<uint32_t>(c.x)), static_cast<uint64_t>(c.y),
                               static_cast<uint64_t>(static_cast<uint32_t>(c.z)),
                               static_cast<uint64_t>(flat.getBlock(c.x, c.y, c.z))})
                h = (h ^ v) * 0x100000001B3ull;
        char hx[20];
        std::snprintf(hx, sizeof hx, "%016llx", static_cast<unsigned long long>(h));
        text += "flat warp among " + std::to_string(static_cast<int>(litter)) + (warp.success ? " built" : " refused") +
                " cells " + std::to_string(warp.changed.size()) + " " + hx + " entry " +
                std::to_string(warp.entry.x) + "," + std::to_string(warp.entry.y) + "," +
                std::to_string(warp.entry.z) + " left " + std::to_string(left) + "\n";
    }
    testsupport::expectMatchesRecord("portal_arrivals", text);
}

// Where an opening may rest and stand, for every block kind under each of the
// three placement switches, gel on each face of a wall with each state, and
// which previews may be shown between every pair of dimensions.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(DimensionRuleTables, PortalSurfacesAndPreviewsOverEveryCaseRecord)
{
    testsupport::initBlockTables();
    World w;
    testsupport::fillCells(w, {0, 0, 0}, {63, 40, 31}, BlockId::Air);
    testsupport::markGenerated(w);
    // The contexts differ only in the two switches, with at most one of them on. Each block kind
    // is therefore judged three times over the same world.
    const PortalSurfaceContext plain{&w, false, false}, anywhere{&w, true, false}, panels{&w, false, true};
    std::string text;
    for (int b = 0; b < kBlockCount; ++b) {
        // Every kind stands alone, three cells from the next.
        const glm::ivec3 at{(b % 16) * 4, 2 + (b / 16) % 10 * 3, (b / 160) * 8 + 2};
        w.setBlock(at.x, at.y, at.z, static_cast<BlockId>(b));
        if (b % 16 == 0)
            text += "blocks " + std::to_string(b) + ":";
        text += " ";
        // Six characters a kind, two for each context: s if the cell can hold a portal, then o if
        // it is open, with a dash for no.
        for (const PortalSurfaceContext* c : {&plain, &anywhere, &panels})
            text += std::string(isPortalSurfaceCell(*c, at) ? "s" : "-") + (isOpenCell(*c, at) ? "o" : "-");
        if (b % 16 == 15)
            text += "\n";
    }
    // A context with nothing set is asked as well, so both checks have to cope with having no
    // world.
    text += "null " + std::to_string(isPortalSurfaceCell(PortalSurfaceContext{}, {0, 0, 0})) +
            std::to_string(isOpenCell(PortalSurfaceContext{}, {0, 0, 0})) + "\n";
    const glm::ivec3 offsets[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (BlockId wall : {BlockId::Glass, BlockId::Stone}) {
        // The highest row of kinds is at y 29 and their x is a multiple of 4, so a wall at x 30, y
        // 36 has only air around it. The second wall replaces the first in the same cell.
        const glm::ivec3 c{30, 36, 20};
        w.setBlock(c.x, c.y, c.z, wall);
        for (const glm::ivec3& o : offsets) {
            text += "gel wall " + std::to_string(static_cast<int>(wall)) + " side " + std::to_string(o.x) + "," +
                    std::to_string(o.y) + "," + std::to_string(o.z) + ":";
            // The loop covers the three low bits. Bit 3 is set in each state that is stored, so
            // the values run from 8 to 15.
            for (uint8_t state = 0; state < 8; ++state) {
                w.setBlock(c.x + o.x, c.y + o.y, c.z + o.z, BlockId::ConversionGel);
                w.setBlockState(c.x + o.x, c.y + o.y, c.z + o.z, static_cast<uint8_t>(state | 8u));
                text += std::string(" ") + (isPortalSurfaceCell(plain, c) ? "s" : "-") +
                        (isPortalSurfaceCell(panels, c) ? "p" : "-");
            }
            // Each side is emptied before the next is tried. Gel left behind would let one face
            // answer for another, and the last check on this wall relies on the cell above it
            // being air.
            w.setBlock(c.x + o.x, c.y + o.y, c.z + o.z, BlockId::Air);
            text += "\n";
        }
    }
    // The same checks are reached here through the surface's function members and its context. The
    // three digits are the wall as a holder, the wall as a clear cell, and the cell above the
    // wall, which is air again by now.
    const PortalSurface surface = portalSurfaceOf(plain);
    text += "surface " + std::to_string(surface.holdsPortal(surface.context, {30, 36, 20})) +
            std::to_string(surface.isClear(surface.context, {30, 36, 20})) +
            std::to_string(surface.isClear(surface.context, {30, 37, 20})) + "\n";
    for (bool ark : {false, true})
        for (int a = 0; a < kDimCount; ++a) {
            text += "preview ark " + std::to_string(ark) + " from " + std::to_string(a) + ":";
            for (int b = 0; b < kDimCount; ++b) {
                // Both ends are open in every case, so a refusal comes from the two dimensions or
                // from the ark switch and not from a closed end.
                PortalOpening near, far;
                near.open = far.open = 1;
                near.dim = a;
                far.dim = b;
                text += previewAllowed(near, far, ark) ? " 1" : " 0";
            }
            text += "\n";
        }
    testsupport::expectMatchesRecord("portal_surfaces", text);
}

// Every key against the locked chest of every element's run: a dungeon key
// (819 to 828) opens its own element's chest, and any of them the rainbow
// run's; the opened chest is element + 1 and holds that element's heart. A
// locked chest without its contents opens to no key.
TEST(DimensionRuleTables, DungeonKeysAgainstEveryElement)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_dungeon_keys");
    Dimension maze{DimId::Dungeon, 10u, "", false, GenMode::Dungeon, SuperflatConfig{}};
    VoroRadeveve runs;
    runs.setFolder(dir.string());
    std::vector<uint16_t> keys;
    // Keys are asked for elements 0 to 10, and the two pushed below add ids from elsewhere in the
    // item list. Each key's expected answer is worked out from its id, not from its place in this
    // list.
    for (int e = 0; e <= 10; ++e)
        keys.push_back(VoroRadeveve::keyForElement(e));
    keys.push_back(items::DawnDungeonKey);
    keys.push_back(items::FireHeart);
    for (int element = 0; element <= VoroRadeveve::kRainbowElement; ++element) {
        const uint16_t stone =
            element == VoroRadeveve::kRainbowElement ? items::RainbowStone : VoroRadeveve::stoneForElement(element);
        // Each element has its own cell, x 4 + element, and its own last argument, 1 + element, so
        // no two runs are created with the same arguments.
        const VoroRadeveve::CreateResult run = runs.create(maze, {4 + element, 70, 9}, stone, 1u + element);
        ASSERT_TRUE(run.ok) << element;
        EXPECT_EQ(run.element, element);
        Dimension& d = *run.dimension;
        // One chunk with a floor is enough for the chest to stand in. It is marked Generated
        // before the insert, so the test does not need the maze's generator.
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                chunk->setBlock(x, VoroRadeveve::kFloorY, z, BlockId::DungeonFloor);
        chunk->setState(Chunk::State::Generated);
        d.world.insertGeneratedChunk(chunk);
        d.world.setBlock(4, 61, 4, BlockId::LockedElementalChest);
        for (uint16_t key : keys) {
            // The expected answer comes from the ten consecutive ids that start at FireDungeonKey.
            // For element 3 only FireDungeonKey + 3 fits, while the rainbow run takes all ten;
            // FireHeart lies outside that span and fits nowhere.
            const bool dungeonKey = key >= items::FireDungeonKey && key <= items::FireDungeonKey + 9;
            const bool fits = dungeonKey && (element == VoroRadeveve::kRainbowElement ||
                                             key == items::FireDungeonKey + element);
            SCOPED_TRACE("element " + std::to_string(element) + ", key " + std::to_string(key));
            // This must be asked before the contents are made below. It fails even for the key
            // that fits, which shows that having the right key is not enough.
            EXPECT_FALSE(runs.unlockChest(d, {4, 61, 4}, key)) << "a chest without its contents";
            // at() makes the entry for the chest's contents, and that entry is all that differs
            // between the refused try above and the one below.
            d.containers.at({4, 61, 4});
            EXPECT_EQ(runs.unlockChest(d, {4, 61, 4}, key), fits);
            if (fits) {
                EXPECT_EQ(d.world.getBlock(4, 61, 4), BlockId::ElementalChest);
                // The state is one more than the element, so an opened chest of element 0 holds 1
                // and stays distinct from state 0, which the locked chest is reset to.
                EXPECT_EQ(d.world.getBlockState(4, 61, 4), element + 1);
                const ContainerStore::Slots* slots = d.containers.get({4, 61, 4});
                ASSERT_NE(slots, nullptr);
                const ItemId heart = element == VoroRadeveve::kRainbowElement ? items::RainbowHeart
                                                                              : items::FireHeart + element;
                EXPECT_EQ((*slots)[0].id, heart);
                EXPECT_EQ((*slots)[0].count, 1);
            } else {
                EXPECT_EQ(d.world.getBlock(4, 61, 4), BlockId::LockedElementalChest);
            }
            // The chest is put back as it was for the next key: no contents, locked, state 0.
            // Contents left over from this key would make the next key's try without contents meet
            // a filled chest.
            d.containers.erase({4, 61, 4});
            d.world.setBlock(4, 61, 4, BlockId::LockedElementalChest);
            d.world.setBlockState(4, 61, 4, 0);
        }
    }
    std::filesystem::remove_all(dir);
}

// The sea's frame step over two whole tide cycles on generated sea around the
// arrival dock, the player afloat in it: every edit, event and hurt folded
// into the record with the player's path and the ground left behind.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(DimensionRuleTables, SeaFramesOverTwoTideCyclesRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // Each seed has its own record, so a change in the ground of one seed does not hide the result
    // of the other.
    for (const auto& [seed, record] : {std::pair{77u, "sea_frames_77"}, std::pair{5150u, "sea_frames_5150"}}) {
        World world;
        WorldGen gen(seed, GenMode::Poop);
        // Sixteen chunks cover the columns -32 to 31. The player's x and z below stay between
        // -31.5 and 30.5, so the frames never take the player off the generated patch.
        for (int cz = -2; cz <= 1; ++cz)
            for (int cx = -2; cx <= 1; ++cx) {
                auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
                gen.generateChunk(*c);
                c->setState(Chunk::State::Stitched);
                world.insertChunk(c);
            }
        EntityManager entities{world, seed, DimId::Poop};
        ScatlingSystem sea{world, entities, gen, seed ^ 0x5CA771E5u};
        ScatlingCampaignState campaign;
        campaign.pumpsRepaired = 2;
        sea.setCampaign(campaign);
        Player player;
        player.pos = glm::vec3(-20.5f, 62.2f, -20.5f);
        Inventory inventory;
        // The hash and the counters run on through all 480 frames, unlike the events and the push,
        // which start again after every line. A difference in an early edit therefore marks each
        // later line too.
        uint64_t edits = 0xcbf29ce484222325ull;
        int editCount = 0, hurts = 0;
        std::string events;
        // The hooks are in place before the first tick, so no edit, event or hurt goes by
        // unrecorded. The edits are hashed in the order they arrive, with cell, block and state,
        // so a changed order changes the text.
        sea.editHook = [&](const glm::ivec3& c, BlockId b, uint8_t st) {
            ++editCount;
            for (uint64_t v : {static_cast<uint64_t>(static_cast<uint32_t>(c.x)), static_cast<uint64_t>(c.y),
                               static_cast<uint64_t>(static_cast<uint32_t>(c.z)), static_cast<uint64_t>(b),
                               static_cast<uint64_t>(st)})
                edits = (edits ^ v) * 0x100000001B3ull;
        };
        sea.eventHook = [&](ScatlingSystem::Event e, bool announce, const glm::vec3& pos) {
            events += " " + std::to_string(static_cast<int>(e)) + (announce ? "!" : "") + "@" +
                      std::to_string(static_cast<int>(std::floor(pos.x))) + "," +
                      std::to_string(static_cast<int>(std::floor(pos.z)));
        };
        // Damage is summed in whole hundredths, each hurt cut to an integer on its own: 1.5 adds
        // 150. The sum then prints without rounding noise.
        sea.hurtHook = [&](float damage, const glm::vec3&) { hurts += static_cast<int>(damage * 100.0f); };
        std::string text = "seed " + std::to_string(seed) + "\n";
        int returned = 0;
        // At 0.5 s a frame this is 240 s. x moves one column a frame and starts over after 63,
        // while z steps by 7 and takes nine values: frame 10 stands at x -21.5 and z -31.5 + 70 %
        // 63 = -24.5.
        for (int i = 0; i < 480; ++i) {
            // The player drifts over the whole patch, a column a frame.
            player.pos =
                glm::vec3(-31.5f + static_cast<float>(i % 63), 62.2f, -31.5f + static_cast<float>((i * 7) % 63));
            // The position is set afresh each frame, so a shift the sea gives it is lost and its
            // push is seen in vel. The returned counts are summed so that the record shows them
            // beside the number of hook calls.
            returned += sea.tick(0.5 * i, 0.5f, player, inventory);
            // True at frames 59, 119 and so on to 479, which gives eight lines a seed.
            if (i % 60 == 59) {
                char hx[20];
                std::snprintf(hx, sizeof hx, "%016llx", static_cast<unsigned long long>(edits));
                text += " frame " + std::to_string(i) + " edits " + std::to_string(editCount) + "/" +
                        std::to_string(returned) + " " + hx + " hurt " + std::to_string(hurts) + " push " +
                        v3(player.vel) + " events" + events + "\n";
                // Events and push are cleared once written, so each line tells only of its own 60
                // frames.
                events.clear();
                player.vel = glm::vec3(0.0f);
            }
        }
        text += " dredged " + std::to_string(sea.dredgeCount()) + "\n";
        testsupport::expectMatchesRecord(record, text);
    }
}

namespace {

// The chat lines are compared whole, so a new wording in the game needs the same wording here.
const char* const kTravelRequested = "[MULTIPLAYER] Dimension travel requested.";
const char* const kTravelUnsent = "[MULTIPLAYER] Could not send the dimension request.";
const char* const kRetired = "[WORLD] That retired dimension is no longer available.";
const char* const kArkLocked = "[GATE] Deposit the six shards at the Sixfold Gate first.";
const char* const kArkNotReady = "[GATE] Saved offerings are not ready. Travel paused.";
const char* const kJadeHolds = "[JADE] The dimension holds you here. Craft and use a Jade Dimensional Gate to leave.";
const char* const kMazeSeals =
    "[DUNGEON] The maze seals ordinary dimension travel. Use its central Dungeon Gate to return to Jade.";

// Causes are the numbers behind JadeTravel::Cause; the rows below are tried with 0 to 5.
bool causeIn(int c, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), c) != set.end();
}

// Whether the Jade binding lets a travel go: the first row that matches decides.
bool jadeAdmits(bool bound, int from, int cause, int target)
{
    // From Jade, which is 4, into the dungeon, which is 10. This row has to come first: cause 1 is
    // refused here, though the last row would let it go.
    if (bound && from == 4 && target == 10)
        return causeIn(cause, {2, 4, 5});
    // Out of the dungeon a bound player gets only to Jade, and not by cause 0 or 1. Everything
    // else is refused, even asking for the dungeon again.
    if (bound && from == 10)
        return causeIn(cause, {2, 3, 4, 5}) && target == 4;
    // The binding matters no further for a player who is not bound, is not in Jade, or asks for
    // Jade itself.
    if (target == 4 || from != 4 || !bound)
        return true;
    // What is left is a bound player leaving Jade for somewhere other than the dungeon. Causes 0,
    // 2 and 3 are refused.
    return causeIn(cause, {1, 4, 5});
}

// The chat line a joined game's travel ends with, asked of its host: the Ark's
// gate, then the retired dimensions, then the Jade binding, then the request.
std::string clientTravelLine(bool bound, int from, int cause, int target, bool arkOpen, bool sent)
{
    // The order of these checks decides which line is heard. A bound player in Jade who asks for
    // the locked Ark hears about the gate, not about the binding.
    if (target == 7 && !arkOpen)
        return kArkLocked;
    // Covers dimension 6 and every number past 14, so the one value beyond the table that the test
    // tries gets this line too.
    if (target > 14 || target == 6)
        return kRetired;
    // Only a bound player in Jade or in the dungeon can be refused here, so looking at the source
    // is enough to choose between the two lines.
    if (!jadeAdmits(bound, from, cause, target))
        return from == 10 ? kMazeSeals : kJadeHolds;
    // An admitted travel still ends in a failure line when the request could not be sent.
    return sent ? kTravelRequested : kTravelUnsent;
}

} // namespace

// Which travels a joined game asks its host for and which it refuses, with
// the refusal's line: every source, target and cause, bound to Jade or not,
// and the gate to the ark with its offerings ready or not and unlocked or not.
TEST(DimensionRuleTables, TravelAdmissionOverEveryPair)
{
    // The slots stay empty through the whole test, so a travel that creates a dimension where it
    // should not can be seen at once.
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 1337u, "", GenMode::Overworld, superflat, DimId::Overworld, false, {}, {}};
    DimId active = DimId::Overworld;
    Player player;
    WorldEvents events;
    TravelState travel;
    DimensionTravelRefs refs{table, active, level, player, nullptr, events, travel};
    refs.client = true;
    // The hooks below capture these by reference, so later rows change the answers by assigning to
    // them without building refs again.
    bool sent = true, unlocked = false;
    int refusals = 0;
    refs.requestTravel = [&](DimId) { return sent; };
    refs.arkUnlocked = [&] { return unlocked; };
    refs.refusalSound = [&] { ++refusals; };
    // Counted from the expected lines, apart from the sound hook, so the two totals can be held
    // against each other once the client rows are done.
    int jadeRefusals = 0;
    // One row asks for every target, and for kDimCount itself, which names no dimension. A failed
    // ASSERT inside leaves only this lambda: the rest of the row is skipped and the next row still
    // runs.
    auto travelRow = [&](const std::string& what, int from, int cause, bool bound, bool arkOpen) {
        for (int target = 0; target <= kDimCount; ++target) {
            // The current dimension is held in two places, and both must agree before each travel.
            active = table.activeDim = static_cast<DimId>(from);
            // Old lines and status are dropped first, so back() and requested below can only come
            // from this travel.
            events.pending.clear();
            travel.status = TravelStatus{};
            const bool ok = travelToDimension(refs, static_cast<DimId>(target), {0.5f, 70.0f, 0.5f}, false,
                                              static_cast<JadeTravel::Cause>(cause), true);
            const std::string want = clientTravelLine(bound, from, cause, target, arkOpen, sent);
            const bool asked = want == kTravelRequested || want == kTravelUnsent;
            jadeRefusals += want == kJadeHolds || want == kMazeSeals;
            SCOPED_TRACE(what + " to " + std::to_string(target));
            // A travel that passes every rule but is not sent also returns false and does not
            // count as requested.
            EXPECT_EQ(ok, want == kTravelRequested);
            EXPECT_EQ(travel.status.requested, want == kTravelRequested);
            ASSERT_FALSE(events.pending.empty());
            EXPECT_EQ(events.pending.back().text, want);
            EXPECT_EQ(active, static_cast<DimId>(from)) << "a joined game moves only when its host says";
            (void)asked;
        }
    };
    for (bool bound : {false, true})
        for (int from = 0; from < kDimCount; ++from)
            for (int cause = 0; cause <= 5; ++cause) {
                // The gate stays locked throughout these rows, so target 7 is refused whatever the
                // source, the cause or the binding.
                level.jadeBound = bound;
                travelRow("bound " + std::to_string(bound) + " from " + std::to_string(from) + " cause " +
                              std::to_string(cause),
                          from, cause, bound, false);
            }
    level.jadeBound = false;
    // The Ark's gate opens once unlocked, or to a Creative player; whether the
    // offerings are ready is the host's to judge.
    for (bool ready : {false, true})
        for (bool open : {false, true})
            for (GameMode mode : {GameMode::Survival, GameMode::Creative}) {
                // Readiness is varied but left out of the expected answer, which holds a joined
                // game to ignoring it.
                travel.arkOfferingsReady = ready;
                unlocked = open;
                player.mode = mode;
                travelRow("ark ready " + std::to_string(ready) + " unlocked " + std::to_string(open) + " mode " +
                              std::to_string(static_cast<int>(mode)),
                          0, 0, false, open || mode == GameMode::Creative);
            }
    // The loops above end with the gate unlocked and a Creative player, so this row expects the
    // Ark to be open and its request to be the one that cannot be sent.
    sent = false;
    travelRow("unsent", 0, 0, false, true);
    EXPECT_EQ(refusals, jadeRefusals) << "each refusal of the Jade binding is heard";
    // The host's own refusals, before anything is created.
    refs.client = false;
    // The player is Creative and the gate is unlocked, so the only thing left to stop the Ark is
    // that the offerings are not ready.
    travel.arkOfferingsReady = false;
    player.mode = GameMode::Creative;
    const std::pair<DimId, const char*> hostRefusals[] = {
        {DimId::NoahsArk, kArkNotReady}, {DimId::Skyblock, kRetired}, {static_cast<DimId>(15), kRetired}};
    for (const auto& [target, line] : hostRefusals) {
        active = table.activeDim = DimId::Overworld;
        events.pending.clear();
        EXPECT_FALSE(travelToDimension(refs, target, {0.5f, 70.0f, 0.5f}, false, JadeTravel::Cause::Ordinary, true));
        ASSERT_FALSE(events.pending.empty());
        EXPECT_EQ(events.pending.back().text, line) << static_cast<int>(target);
    }
    level.jadeBound = true;
    active = table.activeDim = DimId::Jade;
    events.pending.clear();
    // The totals were compared above, so this refusal is checked by its own difference of one.
    const int heard = refusals;
    EXPECT_FALSE(travelToDimension(refs, DimId::Weed, {0.5f, 70.0f, 0.5f}, false, JadeTravel::Cause::Respawn, true));
    ASSERT_FALSE(events.pending.empty());
    EXPECT_EQ(events.pending.back().text, kJadeHolds);
    EXPECT_EQ(refusals, heard + 1);
    EXPECT_EQ(std::count_if(slots.begin(), slots.end(), [](const auto& d) { return d != nullptr; }), 0)
        << "a refused travel creates no dimension";
    level.jadeBound = false;
    refs.client = true;
    // A crucible travel from outside a chamber keeps the way back, 0.2 above the player.
    player.pos = glm::vec3(11.0f, 64.0f, -7.0f);
    // The target is far off at 9000, so a return point taken from it and not from the player would
    // be plain. Only the stored way back is checked, and the travel's own result is not.
    sent = true;
    active = table.activeDim = DimId::Weed;
    travelToDimension(refs, DimId::Crucible, {9000.0f, 5.0f, 9000.0f}, false, JadeTravel::Cause::Ordinary, true);
    EXPECT_TRUE(level.crucibleReturnValid);
    EXPECT_EQ(level.crucibleReturnDim, static_cast<int>(DimId::Weed));
    // Compared as three-decimal text, because 64 + 0.2 need not give the same last bits as the
    // literal 64.2.
    EXPECT_EQ(v3(level.crucibleReturnPoint), v3({11.0f, 64.2f, -7.0f}));
    // The list is read by dimension number, up to and including kDimCount. The retired number 6
    // and the one past the end share a label.
    const char* const labels[] = {"OVERWORLD",  "INFERNO",     "THE SECOND",   "REVAV ARI",
                                  "JADE",       "WEED",        "ANOTHER DIMENSION", "NOAH'S ARK",
                                  "AVELDRA",    "SCATLING",    "THE DUNGEON",  "LIMINAL LATTE ISLANDS",
                                  "THE ZODAZED", "JORV'S DIMENSION", "CRUCIBLE LABS", "ANOTHER DIMENSION"};
    for (int d = 0; d <= kDimCount; ++d)
        EXPECT_EQ(std::string(travelLabel(static_cast<DimId>(d))), labels[d]) << d;
}

// A level's saved state put back into fresh dimensions: every mob kind saved
// alive and dead in three dimensions, riders beside their cubes, chests,
// graves with empty stacks, and pollution, and a dimension that keeps its own.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(DimensionRuleTables, RestoringEveryKindIntoFreshDimensionsRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    LevelData level;
    // This makes 3 x 161 x 2 = 966 mobs. The types run past the named kinds, so numbers that stand
    // for no mob are restored as well.
    for (int dim : {0, 1, 5})
        for (int type = 0; type <= 160; ++type)
            for (float health : {10.0f, 0.0f}) {
                LevelData::SavedMob m;
                m.dim = dim;
                m.type = static_cast<uint8_t>(type);
                m.health = health;
                // Sixteen types to a row, 3 apart: type 37 stands at x 15 and z 6. The division
                // for z is done on integers before the cast. The living and the dead mob of a type
                // share a place.
                m.x = static_cast<float>(type % 16) * 3.0f;
                m.y = 80.0f;
                m.z = static_cast<float>(type / 16) * 3.0f;
                level.mobs.push_back(m);
            }
    // Three riders stand 10 apart. The first has flag 16 and its cube 1 away, the second has the
    // flag but its cube 4.5 away, and the third has its cube close by but no flag. Flag and
    // distance are thus tried separately.
    for (int i = 0; i < 3; ++i) {
        LevelData::SavedMob rider;
        rider.type = static_cast<uint8_t>(EntityType::Secondman);
        rider.flags = i == 2 ? 0 : 16;
        rider.health = 5.0f;
        rider.x = 200.0f + 10.0f * i;
        rider.y = 80.0f;
        level.mobs.push_back(rider);
        LevelData::SavedMob cube;
        cube.type = static_cast<uint8_t>(EntityType::ToskoCube);
        cube.health = 5.0f;
        cube.x = 200.0f + 10.0f * i + (i == 1 ? 4.5f : 1.0f);
        cube.y = 80.0f;
        level.mobs.push_back(cube);
    }
    // Containers, graves and pollution are saved for dimensions 0 and 1 only, so the Weed run
    // shows that nothing of theirs goes into a dimension that is not their own.
    for (int dim : {0, 1}) {
        LevelData::Chest c;
        c.dim = dim;
        c.x = 3 + dim;
        // The count is 2 in dimension 0 and 3 in dimension 1, so a chest put into the other
        // dimension would show by its number.
        c.slots[4] = ItemStack(items::Compass, 2 + dim);
        level.chests.push_back(c);
        LevelData::Grave g;
        g.dim = dim;
        g.z = 9;
        // One real stack, one with an item but no count, and one left at its defaults. The grave
        // below holds nothing but a stack of count 0, and the second pollution entry has no
        // points.
        g.slots = {ItemStack(items::Compass, 1), ItemStack(items::Compass, 0), ItemStack()};
        level.graves.push_back(g);
        LevelData::Grave empty;
        empty.dim = dim;
        empty.z = 12;
        empty.slots = {ItemStack(items::Compass, 0)};
        level.graves.push_back(empty);
        level.pollution.push_back({dim, 2, -3, 1200});
        level.pollution.push_back({dim, 4, 4, 0});
    }
    std::string text;
    for (DimId id : {DimId::Overworld, DimId::Inferno, DimId::Weed}) {
        for (bool own : {false, true}) {
            Dimension d{id, 7u, "", false, GenMode::Overworld, SuperflatConfig{}};
            // The flag marks a dimension that has already restored its own state. The 50 points
            // set before the call show whether the level's values replace, join or leave what was
            // there.
            d.jorvStateRestored = own;
            d.pollution.setPoints({9, 9}, 50);
            restoreDimensionState(level, d);
            text += "dim " + std::to_string(static_cast<int>(id)) + (own ? " own" : "") + " mobs:";
            // A restored mob may be in either list, so both are read, the standing ones first.
            for (const std::vector<Entity>* list : {&d.entities->entities(), &d.entities->pending()})
                for (const Entity& e : *list) {
                    text += " " + std::to_string(static_cast<int>(e.type));
                    // A mounted mob is followed by the whole x of what it rides: ^201 is the first
                    // rider on the cube put at x 201.
                    if (e.vehicleNetId != 0)
                        text += "^" + std::to_string(static_cast<int>(
                                          d.entities->entityByNetId(e.vehicleNetId)->pos.x));
                }
            text += "\n containers " + std::to_string(d.containers.size());
            // Chests print as x and the count in slot 4, such as 3:2 for dimension 0. Graves print
            // as z and the number of stacks kept, which shows what becomes of the empty ones.
            d.containers.forEach([&](const glm::ivec3& p, const ContainerStore::Slots& slots) {
                text += " " + std::to_string(p.x) + ":" + std::to_string(slots[4].count);
            });
            text += " graves " + std::to_string(d.graves.size());
            d.graves.forEach([&](const glm::ivec3& p, const std::vector<ItemStack>& items) {
                text += " " + std::to_string(p.z) + ":" + std::to_string(items.size());
            });
            text += " pollution";
            d.pollution.forEach([&](const ChunkPos& c, int32_t points) {
                text += " " + std::to_string(c.x) + "," + std::to_string(c.z) + "=" + std::to_string(points);
            });
            text += "\n";
        }
    }
    text += "persistable";
    // The same range as the saved mobs, so the kinds listed above can be read against the rule
    // that admits them.
    for (int type = 0; type <= 160; ++type)
        text += persistableMobKind(static_cast<uint8_t>(type)) ? " 1" : " 0";
    text += "\n";
    testsupport::expectMatchesRecord("dimension_restore", text);
}

// The preview of a linked pair between two loaded worlds: which pair is chosen
// at each distance, the payload built from both rings of chunks, the staging of
// it whole and of each malformed form, and the host's crossing check over the
// openings' supports and the arrival box.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(DimensionRuleTables, PreviewsAndCrossingsBetweenLoadedWorldsRecord)
{
    testsupport::initBlockTables();
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    // A dimension's place in slots is its number, and only 0 and 5 are filled. Any other number
    // asked for below finds an empty slot or none at all.
    slots[0] = std::make_unique<Dimension>(DimId::Overworld, 3u, "", false, GenMode::Overworld, superflat);
    slots[5] = std::make_unique<Dimension>(DimId::Weed, 4u, "", false, GenMode::Weed, superflat);
    for (int d : {0, 5}) {
        testsupport::fillCells(slots[d]->world, {-24, 60, -24}, {56, 63, 40}, BlockId::Stone);
        testsupport::markGenerated(slots[d]->world);
    }
    DimensionTable table{slots, runs, level, 3u, "", GenMode::Overworld, superflat, DimId::Overworld, false, {}, {}};
    auto opening = [](int dim, glm::vec3 centre) {
        PortalOpening o;
        o.open = 1;
        o.dim = dim;
        o.center = centre;
        o.supportCount = 2;
        // The supports are cells two and three below the centre. For a centre at y 65 these are y
        // 63 and 62, the top two layers of the rock laid above.
        o.supports[0] = glm::ivec3(glm::floor(centre)) - glm::ivec3(0, 2, 0);
        o.supports[1] = glm::ivec3(glm::floor(centre)) - glm::ivec3(0, 3, 0);
        return o;
    };
    // Pairs 2 and 5 each join dimension 0 to dimension 5, and pair 7 has one end only.
    PortalPairs pairs{};
    pairs[2].p[0] = opening(0, {4.5f, 65.0f, 4.5f});
    pairs[2].p[1] = opening(5, {20.5f, 65.0f, 8.5f});
    pairs[5].p[0] = opening(0, {40.5f, 65.0f, 20.5f});
    pairs[5].p[1] = opening(5, {-8.5f, 65.0f, 20.5f});
    pairs[7].p[0] = opening(0, {10.5f, 65.0f, 10.5f}); // not linked
    std::string text = "choose:";
    // The first player stands at pair 2 and the second 4.5 along x from pair 5. The last two are
    // 159.9 and 160.1 from the near end of pair 2, on either side of a distance of 160.
    for (const glm::vec3& player : {glm::vec3(4.5f, 65.0f, 4.5f), glm::vec3(36.0f, 65.0f, 20.0f),
                                    glm::vec3(4.5f, 65.0f, -155.4f), glm::vec3(4.5f, 65.0f, -155.6f)}) {
        PortalOpening near, far;
        const int pick = choosePreviewPair(table, pairs, player, false, near, far);
        text += " " + std::to_string(pick);
        // near and far are printed only when a pair was chosen, and show which end was taken for
        // the near one.
        if (pick >= 0)
            text += "/" + std::to_string(near.dim) + std::to_string(far.dim);
    }
    text += "\n";
    const PortalOpening& a = pairs[2].p[0];
    const PortalOpening& b = pairs[2].p[1];
    const std::vector<uint8_t> payload = buildPreviewPayload(table, a, b);
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t v : payload)
        h = (h ^ v) * 0x100000001B3ull;
    char hx[20];
    std::snprintf(hx, sizeof hx, "%016llx", static_cast<unsigned long long>(h));
    text += "payload " + std::to_string(payload.size()) + " " + hx + " first " +
            std::to_string(payload.empty() ? -1 : payload[0]) + "\n";
    // The queue is new for each call, so its size counts what this payload staged. It is written
    // after a refusal too, and shows whether anything was left in it.
    auto stage = [&](const char* what, const std::vector<uint8_t>& bytes, const PortalOpening& x,
                     const PortalOpening& y) {
        std::deque<PortalChunkStage> staged;
        const bool ok = stagePreviewPayload(table, x, y, bytes, staged);
        text += std::string("stage ") + what + " " + (ok ? "ok" : "refused") + " " + std::to_string(staged.size());
        if (!staged.empty())
            text += " " + std::to_string(staged.front().pos.x) + "," + std::to_string(staged.front().pos.z) + " .. " +
                    std::to_string(staged.back().pos.x) + "," + std::to_string(staged.back().pos.z) + " dims " +
                    std::to_string(staged.front().opening.dim) + std::to_string(staged.back().opening.dim);
        text += "\n";
    };
    stage("whole", payload, a, b);
    stage("empty", {}, a, b);
    // Each malformed form starts from a fresh copy of the whole payload, so a refusal has one
    // cause only.
    std::vector<uint8_t> bad = payload;
    bad[0] = 17;
    stage("count", bad, a, b);
    bad = payload;
    bad[1] = 3;
    stage("dim", bad, a, b);
    bad = payload;
    // Flipping the lowest bit is sure to change the byte, whatever value it had.
    bad[2] ^= 1;
    stage("instance", bad, a, b);
    // The first record's chunk x moved within the ring and one past it.
    auto movedX = [&](int32_t x) {
        std::vector<uint8_t> m = payload;
        // Bytes 6 to 9 are written lowest first. Going through uint32_t gives a negative number
        // its two's complement bytes, so -2 becomes FE FF FF FF.
        for (int i = 0; i < 4; ++i)
            m[6 + i] = static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i));
        return m;
    };
    stage("far chunk", movedX(-2), a, b);
    stage("next chunk", movedX(1), a, b);
    bad = payload;
    bad.resize(payload.size() - 1);
    stage("short", bad, a, b);
    // The payload is whole, but its openings are given in the other order.
    stage("swapped", payload, b, a);
    text += "missing " + std::to_string(buildPreviewPayload(table, a, opening(3, {0.5f, 65.0f, 0.5f})).size()) + "\n";
    text += "for opening:";
    // -1 and 15 lie outside the table, and 3, 10 and 13 lie inside it with nothing loaded there.
    // Each prints two digits, one for the opening open and one for it closed.
    for (int dim : {-1, 0, 3, 5, 10, 13, 15}) {
        PortalOpening o = opening(dim, {1.5f, 65.0f, 1.5f});
        text += " " + std::to_string(dimensionForOpening(table, o) != nullptr);
        o.open = 0;
        text += std::to_string(dimensionForOpening(table, o) != nullptr);
    }
    text += " in " + std::to_string(openingInDimension(a, *slots[0], runs)) +
            std::to_string(openingInDimension(a, *slots[5], runs)) +
            std::to_string(openingInDimension(b, *slots[5], runs)) + "\n";
    // The check reaches dimensions only through this hook. The last case below leaves it unset.
    CrossingCheck check;
    check.dimensionFor = [&](const PortalOpening& o) { return dimensionForOpening(table, o); };
    text += "cross:";
    // The rock's upper face is at y 64, so the three arrivals stand on it, sink half a block into
    // it, and hang 6 above it.
    for (const glm::vec3& q :
         {glm::vec3(20.5f, 64.0f, 8.5f), glm::vec3(20.5f, 63.5f, 8.5f), glm::vec3(20.5f, 70.0f, 8.5f)})
        text += " " + std::to_string(remoteCrossingAllowed(check, a, b, q));
    // Each case from here changes one thing in a copy. This one moves a support to y 66, into the
    // air above the rock.
    PortalOpening loose = b;
    loose.supports[1] = glm::ivec3(20, 66, 8);
    text += " loose " + std::to_string(remoteCrossingAllowed(check, a, loose, {20.5f, 64.0f, 8.5f}));
    PortalOpening carried = a;
    carried.anchorEntity = 77;
    text += " carried " + std::to_string(remoteCrossingAllowed(check, carried, b, {20.5f, 64.0f, 8.5f}));
    // Only the centre moves, to x 500.5, far beyond the rock laid out to x 56. The supports keep
    // their loaded cells.
    PortalOpening away = b;
    away.center = glm::vec3(500.5f, 65.0f, 8.5f);
    text += " unloaded " + std::to_string(remoteCrossingAllowed(check, a, away, {20.5f, 64.0f, 8.5f}));
    text += " unhooked " + std::to_string(remoteCrossingAllowed(CrossingCheck{}, a, b, {20.5f, 64.0f, 8.5f})) + "\n";
    testsupport::expectMatchesRecord("portal_previews", text);
}

// The raid altar nearest a column: an altar of the generator's own, in the
// column's 192-block cell or up to 24 cells about it, none strictly nearer, a
// tie going to the first met scanning rows of cells (lower z, then lower x).
TEST(DimensionRuleTables, NearestRaidAltarFromSpreadColumns)
{
    BlockRegistry::init();
    const WorldGen gen(1337u);
    // Rounds down for negative columns too, where plain division would round towards zero: -1 and
    // -192 give cell -1, and -193 gives -(384 / 192) = -2.
    const auto floorCell = [](int v) { return v >= 0 ? v / 192 : -((-v + 191) / 192); };
    const auto distance = [](glm::ivec2 c, glm::ivec3 a) {
        return std::hypot(static_cast<float>(a.x - c.x), static_cast<float>(a.z - c.y));
    };
    // An altar whose column is asked stands nearest itself.
    glm::ivec3 someAltar{0};
    // The search is in the loop's condition: it stops at the first cell of the row that has an
    // altar and leaves it in someAltar.
    for (int cell = 0; cell < 64 && !gen.raidAltarAtCell(cell, 0, someAltar); ++cell) {
    }
    ASSERT_NE(someAltar, glm::ivec3(0)) << "no altar along the first cells of the row";
    // A column halfway between two altars that no third altar is nearer to.
    glm::ivec2 tie{0};
    bool tieFound = false;
    std::vector<glm::ivec3> altars;
    for (int cz = -16; cz < 16; ++cz)
        for (int cx = -16; cx < 16; ++cx) {
            glm::ivec3 a{0};
            if (gen.raidAltarAtCell(cx, cz, a))
                altars.push_back(a);
        }
    for (size_t i = 0; i < altars.size() && !tieFound; ++i)
        for (size_t j = i + 1; j < altars.size() && !tieFound; ++j) {
            const glm::ivec3 a = altars[i], b = altars[j];
            // Both sums must be even, or the midpoint would fall between two columns and the
            // distances could not be equal.
            if ((a.x + b.x) % 2 != 0 || (a.z + b.z) % 2 != 0 || distance({a.x, a.z}, b) > 400.0f)
                continue;
            const glm::ivec2 mid{(a.x + b.x) / 2, (a.z + b.z) / 2};
            glm::ivec3 got{0};
            // The two altars lie equally far from mid in opposite directions, so their distances
            // match exactly. An answer at that same distance means no third altar was found
            // nearer. The loops then stop, and tie keeps this midpoint.
            tieFound = ProgressionLandmarks::nearestRaid(gen, mid, got) && distance(mid, got) == distance(mid, a);
            tie = mid;
        }
    ASSERT_TRUE(tieFound) << "no two near altars are nearest their midpoint";
    struct Row {
        const char* name;
        glm::ivec2 column;
    };
    // The rows from -1 to -193 sit on both sides of cell borders, where a cell number rounded the
    // wrong way would move the searched area by one cell.
    const Row rows[] = {
        {"far west, south", {-3000, 1700}},
        {"far east, north", {2500, -2200}},
        {"the origin", {0, 0}},
        {"one short of the origin on both axes", {-1, -1}},
        {"the last column of a cell", {191, 191}},
        {"the first column of the next cell", {192, 192}},
        {"the first column of the cell below", {-192, -192}},
        {"one past it", {-193, -193}},
        {"on an altar", {someAltar.x, someAltar.z}},
        {"halfway between two altars", tie},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        glm::ivec3 got{7, 7, 7};
        ASSERT_TRUE(ProgressionLandmarks::nearestRaid(gen, row.column, got));
        glm::ivec3 own{0};
        // The cell is worked out from the answer's own column, so this also requires that an altar
        // lies inside the cell that owns it.
        const glm::ivec2 cell{floorCell(got.x), floorCell(got.z)};
        ASSERT_TRUE(gen.raidAltarAtCell(cell.x, cell.y, own)) << "no altar in the answer's cell";
        EXPECT_EQ(own, got) << "the answer is not its cell's altar";
        const glm::ivec2 home{floorCell(row.column.x), floorCell(row.column.y)};
        EXPECT_LE(std::abs(cell.x - home.x), 24);
        EXPECT_LE(std::abs(cell.y - home.y), 24);
        if (row.column == glm::ivec2(someAltar.x, someAltar.z)) {
            EXPECT_EQ(got, someAltar);
        }
        const float best = distance(row.column, got);
        // The scan visits 49 x 49 = 2401 cells in the order that settles ties. The flag turns true
        // at the answer, so an equally near altar met before it fails the test and one met after
        // it passes.
        bool metAnswer = false;
        for (int dz = -24; dz <= 24; ++dz)
            for (int dx = -24; dx <= 24; ++dx) {
                glm::ivec3 other{0};
                if (!gen.raidAltarAtCell(home.x + dx, home.y + dz, other))
                    continue;
                // Updated before the checks, since otherwise the answer would count as a tie with
                // itself.
                metAnswer = metAnswer || other == got;
                const float d = distance(row.column, other);
                EXPECT_FALSE(d < best) << "altar " << other.x << "," << other.z << " is nearer";
                EXPECT_FALSE(d == best && !metAnswer) << "altar " << other.x << "," << other.z << " ties and comes first";
            }
    }
    // Only the overworld's generator has raid altars; a failed search leaves out as it was.
    const WorldGen inferno(1337u, GenMode::Inferno);
    // Three different values make a write to any one coordinate visible.
    glm::ivec3 untouched{5, 6, 7};
    EXPECT_FALSE(ProgressionLandmarks::nearestRaid(inferno, {0, 0}, untouched));
    EXPECT_EQ(untouched, glm::ivec3(5, 6, 7));
}
