// Charges, chisel work and pours across chunk seams, held against their
// records: a lit charge's blinks, flashes, bangs and shake, the edges of
// lighting, adopting and cancelling, every kind's crater by a half wall and at
// the floor and roof of the world, the mining charge over every block; carves,
// fills, targets, rays and strokes of the chisel; water and lava let out on
// both sides of a chunk seam.

#include "support/RecordedText.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/dynamics/ChiselCarving.h"
#include "world/dynamics/BlastPhysics.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Flora.h"
#include "world/dynamics/Fluid.h"
#include "block/ItemIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

std::string fig(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::abs(v) < 0.0005f ? 0.0f : v);
    return buf;
}

std::string vec(const glm::vec3& v) { return fig(v.x) + "," + fig(v.y) + "," + fig(v.z); }

std::string cellText(const glm::ivec3& c)
{
    return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}

// A world, its entities and charges, with every callback written to one log.
struct ChargeRig {
    World world;
    EntityManager entities{world, 3u, DimId::Overworld};
    TntSystem tnt{world, entities};
    Player listener;
    std::ostringstream log;
    int step = 0;
    bool quietEdits = false;

    ChargeRig()
    {
        listener.mode = GameMode::Creative;
        tnt.onFuseTick = [this](const glm::vec3& c, const glm::vec3& tint) {
            log << "  s" << step << " tick " << vec(c) << " tint " << vec(tint) << "\n";
        };
        tnt.onFlash = [this](const glm::vec3& p, const glm::vec3& col, int count, float size) {
            log << "  s" << step << " flash " << vec(p) << " col " << vec(col) << " n " << count << " size "
                << fig(size) << "\n";
        };
        tnt.onBoom = [this](const glm::vec3& p, float power, float distance) {
            log << "  s" << step << " boom " << vec(p) << " power " << fig(power) << " dist " << fig(distance)
                << " shake " << fig(tnt.cameraShake()) << "\n";
        };
        tnt.onBlockChanged = [this](const glm::ivec3& c, BlockId b) {
            if (!quietEdits)
                log << "  changed " << cellText(c) << " to " << int(b) << "\n";
        };
        tnt.onEdits = [this](const std::vector<TntBlockEdit>& edits) {
            if (quietEdits)
                return;
            log << "  edits";
            for (const TntBlockEdit& e : edits)
                log << " " << cellText(e.pos) << ">" << int(e.block) << (e.yields ? "y" : "");
            log << "\n";
        };
        tnt.onBlockDestroyed = [this](const glm::ivec3& c, BlockId old, uint8_t state, bool yields) {
            if (!quietEdits)
                log << "  destroyed " << cellText(c) << " was " << int(old) << " st " << int(state) << " yields "
                    << yields << "\n";
        };
    }

    void run(int steps, float dt = 0.05f)
    {
        for (int i = 0; i < steps; ++i) {
            ++step;
            tnt.update(listener, dt);
        }
    }

    void floor(int y0, int y1, int r, BlockId b)
    {
        for (int z = -r; z <= r; ++z)
            for (int x = -r; x <= r; ++x)
                for (int y = y0; y <= y1; ++y)
                    world.setBlock(x, y, z, b);
    }

    void listCharges()
    {
        log << "  active " << tnt.activeCount();
        for (size_t i = 0; i <= tnt.activeCount(); ++i)
            log << " [" << vec(tnt.chargeCenter(i)) << "]";
        log << "\n";
    }

    void listEntities()
    {
        for (const Entity& e : entities.entities())
            log << "  e" << int(e.type) << " id " << e.netId << " alive " << e.alive << " item " << e.itemId
                << " var " << int(e.variant) << " at " << vec(e.pos) << "\n";
    }
};

} // namespace

// A lit charge from the spark to the last of its shake: every blink with the
// charge's countdown, the flash, the bang arriving at the speed of sound, and
// the shake dying away, for listeners near, far and on top of the charge.
TEST(ChargeRecords, FuseBlinksFlashesBangsAndShakeStepByStep)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        const char* label;
        BlockId block;
        float fuse;
        glm::vec3 listener;
        float dt;
    };
    // Steps of 0.017 s and 0.043 s tell the blink's shortest and longest
    // spacing from a little more or less.
    const Case cases[] = {
        {"tnt near", BlockId::Tnt, -1.0f, {6.5f, 64.0f, 0.5f}, 0.05f},
        {"tnt far", BlockId::Tnt, -1.0f, {0.5f, 64.0f, 120.5f}, 0.043f},
        {"lightning on top", BlockId::LightningTnt, -1.0f, {0.5f, 63.1f, 0.5f}, 0.017f},
        {"nuclear short fuse", BlockId::NuclearTnt, 0.6f, {-30.5f, 64.0f, 0.5f}, 0.05f},
        {"nuclear own fuse", BlockId::NuclearTnt, -1.0f, {-30.5f, 64.0f, 0.5f}, 0.017f},
        {"cluster zero fuse", BlockId::ClusterTnt, 0.0f, {10.5f, 64.0f, 10.5f}, 0.05f},
        {"black hole", BlockId::BlackHoleTnt, 1.2f, {0.5f, 64.0f, -16.5f}, 0.043f},
    };
    std::ostringstream out;
    for (const Case& c : cases) {
        ChargeRig rig;
        rig.quietEdits = true;
        rig.floor(58, 62, 14, BlockId::Stone);
        rig.world.setBlock(0, 63, 0, c.block);
        rig.listener.pos = c.listener;
        rig.listener.mode = GameMode::Survival;
        rig.log << c.label << "\n";
        const bool lit = rig.tnt.ignite({0, 63, 0}, c.fuse);
        rig.log << "  lit " << lit << "\n";
        rig.listEntities();
        int lastVariant = -1;
        for (int i = 0; i < 700 && (rig.tnt.activeCount() > 0 || rig.tnt.cameraShake() > 0.0f || i < 20); ++i) {
            rig.run(1, c.dt);
            for (const Entity& e : rig.entities.entities())
                if (e.type == EntityType::PrimedTnt && e.alive && int(e.variant) != lastVariant &&
                    rig.step % 10 == 0) {
                    lastVariant = e.variant;
                    rig.log << "  s" << rig.step << " variant " << lastVariant << "\n";
                }
            if (rig.tnt.cameraShake() > 0.0f && rig.step % 3 == 0)
                rig.log << "  s" << rig.step << " shake " << fig(rig.tnt.cameraShake()) << "\n";
        }
        const BlastReport& r = rig.tnt.lastBlast();
        rig.log << "  end s" << rig.step << " active " << rig.tnt.activeCount() << " reach " << fig(r.reach)
                << " rays " << r.rays << " destroyed " << r.destroyed << " ejected " << r.ejected << " yielded "
                << r.yielded << " chained " << r.chained << " player " << vec(rig.listener.pos) << " v "
                << vec(rig.listener.vel) << " hp " << fig(rig.listener.health) << "\n";
        out << rig.log.str();
    }
    testsupport::expectMatchesRecord("charge_timelines", out.str());
}

// A row of charges set off by one: each neighbour lit by the blast in the
// order the wave reaches it, and where each stands while it burns.
TEST(ChargeRecords, AChainOfChargesLitByTheWave)
{
    BlockRegistry::init();
    ItemRegistry::init();
    ChargeRig rig;
    rig.quietEdits = true;
    rig.floor(58, 62, 14, BlockId::Stone);
    const BlockId row[] = {BlockId::Tnt, BlockId::Tnt, BlockId::OhioTnt, BlockId::MiningTnt, BlockId::SakuraTnt};
    for (int i = 0; i < 5; ++i)
        rig.world.setBlock(i * 2, 63, 0, row[i]);
    rig.world.setBlock(0, 63, 2, BlockId::SiliconTnt);
    rig.world.setBlock(0, 63, -9, BlockId::Tnt);
    rig.listener.pos = {0.5f, 64.0f, 20.5f};
    const bool lit = rig.tnt.ignite({0, 63, 0}, 0.1f);
    rig.log << "lit " << lit << "\n";
    for (int i = 0; i < 30; ++i) {
        rig.run(1);
        if (rig.step <= 6 || rig.step % 5 == 0)
            rig.listCharges();
        rig.log << "  s" << rig.step << " chained " << rig.tnt.lastBlast().chained << " far "
                << int(rig.world.getBlock(0, 63, -9)) << "\n";
    }
    testsupport::expectMatchesRecord("charge_chain", rig.log.str());
}

// Lighting at the world's floor and roof and past them, on a stone, twice,
// with each kind of fuse; charges found burning with no record of them; a
// cancel that silences the bang on its way; single edits and batches with
// cells out of the world, unchanged cells, charges and yields.
TEST(ChargeRecords, LightingAdoptingCancellingAndEditsAtTheirEdges)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    {
        ChargeRig rig;
        for (int y : {-1, 0, 255, 256})
            rig.world.setBlock(3, y, 3, BlockId::Tnt);
        rig.world.setBlock(5, 64, 5, BlockId::Stone);
        rig.world.setBlock(6, 64, 5, BlockId::WeedTnt);
        rig.world.setBlock(7, 64, 5, BlockId::PoopTnt);
        rig.world.setBlock(8, 64, 5, BlockId::CoralTnt);
        auto lightAt = [&](const char* label, const glm::ivec3& cell, float fuse) {
            rig.log << label << "\n";
            const bool lit = rig.tnt.ignite(cell, fuse);
            rig.log << "  lit " << lit << " active " << rig.tnt.alreadyActive(cell) << "\n";
        };
        for (int y : {-1, 0, 255, 256})
            lightAt(("y " + std::to_string(y)).c_str(), {3, y, 3}, 5.0f);
        lightAt("stone", {5, 64, 5}, 5.0f);
        lightAt("air", {9, 64, 5}, 5.0f);
        lightAt("weed with no fuse given", {6, 64, 5}, std::numeric_limits<float>::quiet_NaN());
        lightAt("weed again", {6, 64, 5}, 1.0f);
        rig.world.setBlock(6, 64, 5, BlockId::WeedTnt);
        lightAt("weed put back while burning", {6, 64, 5}, 1.0f);
        lightAt("poop at once", {7, 64, 5}, 0.0f);
        lightAt("coral negative", {8, 64, 5}, -0.5f);
        rig.listCharges();
        rig.listEntities();
        rig.quietEdits = true;
        rig.listener.pos = {3.5f, 64.0f, 300.5f};
        rig.run(1);
        rig.listCharges();
        rig.log << "cancel\n";
        rig.tnt.cancelAll();
        rig.listCharges();
        rig.listEntities();
        rig.run(40);
        rig.log << "after cancel shake " << fig(rig.tnt.cameraShake()) << "\n";
        out << rig.log.str();
    }
    {
        ChargeRig rig;
        rig.quietEdits = true;
        rig.floor(58, 62, 8, BlockId::Stone);
        rig.log << "orphans\n";
        rig.entities.spawnPrimedTnt({0.5f, 63.0f, 0.5f}, BlockId::LightningTnt, 1.0f);
        rig.entities.spawnPrimedTnt({4.5f, 63.0f, 0.5f}, BlockId::Stone, 0.0f);
        const uint32_t dead = rig.entities.spawnPrimedTnt({-4.5f, 63.0f, 0.5f}, BlockId::NuclearTnt, 2.0f);
        rig.entities.spawnPrimedTnt({0.5f, 63.0f, 6.5f}, BlockId::ZuvovozTnt, 20.0f);
        if (Entity* e = rig.entities.entityByNetId(dead))
            e->alive = false;
        rig.listener.pos = {0.5f, 64.0f, -10.5f};
        int seenRays = 0;
        for (int i = 0; i < 30; ++i) {
            rig.run(1);
            if (i < 3 || i % 4 == 0)
                rig.listCharges();
            if (rig.tnt.lastBlast().rays != seenRays) {
                seenRays = rig.tnt.lastBlast().rays;
                const BlastReport& r = rig.tnt.lastBlast();
                rig.log << "  s" << rig.step << " last reach " << fig(r.reach) << " kg " << fig(r.chargeKg)
                        << " destroyed " << r.destroyed << "\n";
            }
        }
        rig.tnt.adoptOrphans();
        rig.listCharges();
        out << rig.log.str();
    }
    {
        ChargeRig rig;
        rig.world.setBlock(0, 64, 0, BlockId::Grass);
        rig.world.setBlock(1, 64, 0, BlockId::Tnt);
        rig.world.setBlock(2, 64, 0, BlockId::Planks);
        rig.log << "edits\n";
        rig.tnt.edit({0, -1, 0}, BlockId::Stone);
        rig.tnt.edit({0, 256, 0}, BlockId::Stone);
        rig.tnt.edit({0, 64, 0}, BlockId::Grass);
        rig.log << " single\n";
        rig.tnt.edit({0, 64, 0}, BlockId::Dirt);
        rig.tnt.edit({1, 64, 0}, BlockId::Air);
        rig.tnt.edit({3, 64, 0}, BlockId::Stone);
        rig.tnt.edit({0, 0, 0}, BlockId::Stone);
        rig.tnt.edit({0, 255, 0}, BlockId::Stone);
        rig.log << " empty batch\n";
        rig.tnt.editBatch({});
        rig.log << " unchanged batch\n";
        rig.tnt.editBatch({{{9, 64, 9}, BlockId::Air, true}, {{0, 64, 0}, BlockId::Dirt, true}});
        rig.world.setBlock(1, 64, 0, BlockId::BouncyTnt);
        rig.log << " batch\n";
        rig.tnt.editBatch({{{0, 64, 0}, BlockId::Air, true},
                           {{1, 64, 0}, BlockId::Air, true},
                           {{2, 64, 0}, BlockId::Air, false},
                           {{2, 65, 0}, BlockId::Water, true},
                           {{0, -1, 0}, BlockId::Air, true},
                           {{0, 256, 0}, BlockId::Air, true},
                           {{0, 255, 0}, BlockId::Air, true},
                           {{0, 0, 0}, BlockId::Air, false}});
        out << rig.log.str();
    }
    testsupport::expectMatchesRecord("charge_edges", out.str());
}

namespace {

// Everything a blast left in a box about the charge, block by block: how many
// of each, their bounds and a sum over their cells.
void craterDiff(std::ostringstream& out, const World& before, const World& after, const glm::ivec3& c, int r)
{
    struct Group {
        int n = 0;
        glm::ivec3 lo{1 << 20};
        glm::ivec3 hi{-(1 << 20)};
        long long sum = 0;
    };
    std::map<std::pair<int, int>, Group> groups;
    for (int y = std::max(c.y - r, 0); y <= std::min(c.y + r, 255); ++y)
        for (int z = c.z - r; z <= c.z + r; ++z)
            for (int x = c.x - r; x <= c.x + r; ++x) {
                const BlockId a = before.getBlock(x, y, z);
                const BlockId b = after.getBlock(x, y, z);
                if (a == b)
                    continue;
                Group& g = groups[{int(a), int(b)}];
                ++g.n;
                g.lo = glm::min(g.lo, glm::ivec3(x, y, z) - c);
                g.hi = glm::max(g.hi, glm::ivec3(x, y, z) - c);
                g.sum += (x - c.x + 40) * 6151LL + (y - c.y + 40) * 97LL + (z - c.z + 40) * 1LL;
            }
    for (const auto& [k, g] : groups)
        out << "   " << k.first << ">" << k.second << " x" << g.n << " box " << cellText(g.lo) << ".."
            << cellText(g.hi) << " sum " << g.sum << "\n";
}

// Stone under grass strewn with obsidian that no charge breaks, a stone-brick
// half wall on the +x side only, a planks wall behind the charge on -z, and a
// pool on +z.
void halfWallSite(World& w, int top)
{
    for (int z = -16; z <= 16; ++z)
        for (int x = -16; x <= 16; ++x) {
            for (int y = std::max(top - 6, 0); y < top; ++y)
                w.setBlock(x, y, z, BlockId::Stone);
            w.setBlock(x, top, z, (x + 2 * z) % 5 == 0 ? BlockId::Obsidian : BlockId::Grass);
        }
    for (int y = top + 1; y <= std::min(top + 6, 255); ++y) {
        for (int z = -6; z <= 6; ++z)
            w.setBlock(3, y, z, BlockId::StoneBricks);
        for (int x = -8; x <= -1; ++x)
            w.setBlock(x, y, -4, BlockId::Planks);
    }
    for (int z = 5; z <= 8; ++z)
        for (int x = -3; x <= 0; ++x)
            w.setBlock(x, top, z, BlockId::Water);
}

} // namespace

// Every kind set off beside a half wall, so each side of the charge meets
// something else, and a few at the floor and the roof of the world.
TEST(ChargeRecords, EveryKindsCraterCellByCellByAHalfWall)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    auto blast = [&](const TntSpec& s, int top) {
        World before;
        halfWallSite(before, top);
        ChargeRig rig;
        rig.quietEdits = true;
        halfWallSite(rig.world, top);
        const glm::ivec3 cell(0, std::min(top + 1, 255), 0);
        rig.world.setBlock(cell.x, cell.y, cell.z, s.id);
        before.setBlock(cell.x, cell.y, cell.z, s.id);
        rig.listener.pos = {0.5f, float(top) + 1.0f, 40.5f};
        int destroyed = 0, yields = 0;
        uint64_t yieldHash = testsupport::kRecordHashStart;
        rig.tnt.onBlockDestroyed = [&](const glm::ivec3& at, BlockId old, uint8_t, bool y) {
            ++destroyed;
            yields += y;
            for (int v : {at.x, at.y, at.z, int(old), int(y)})
                yieldHash = testsupport::recordHashValue(yieldHash, static_cast<uint32_t>(v), 4);
        };
        const bool lit = rig.tnt.ignite(cell, 0.05f);
        rig.run(3);
        const BlastReport& r = rig.tnt.lastBlast();
        out << s.name << " top " << top << " lit " << lit << " reach " << fig(r.reach) << " conf "
            << fig(r.confinement) << " sub " << r.submerged << " rays " << r.rays << " destroyed " << r.destroyed
            << " ejected " << r.ejected << " yielded " << r.yielded << " chained " << r.chained << "\n";
        out << "  lost " << destroyed << " yields " << yields << " " << std::hex << yieldHash << std::dec << "\n";
        out << rig.log.str();
        craterDiff(out, before, rig.world, cell, 18);
    };
    for (const TntSpec& s : TntSystem::specs())
        blast(s, 62);
    for (BlockId b : {BlockId::Tnt, BlockId::OceanTnt, BlockId::LavaTnt, BlockId::SiliconTnt, BlockId::BlackHoleTnt,
                      BlockId::IceAgeTnt})
        for (int top : {1, 254})
            blast(TntSystem::spec(b), top);
    testsupport::expectMatchesRecord("charge_craters", out.str());
}

// The mining charge against every block: which it breaks, and that all it
// breaks yields.
TEST(ChargeRecords, TheMiningChargeOverEveryBlock)
{
    BlockRegistry::init();
    ItemRegistry::init();
    ChargeRig rig;
    std::ostringstream out;
    int destroyed = 0, yields = 0;
    rig.tnt.onBlockDestroyed = [&](const glm::ivec3&, BlockId, uint8_t, bool y) {
        ++destroyed;
        yields += y;
    };
    rig.quietEdits = true;
    out << "breaks";
    for (int i = 1; i < kBlockCount; ++i) {
        const BlockId b = static_cast<BlockId>(i);
        if (TntSystem::isTnt(b))
            continue;
        rig.world.setBlock(1, 64, 0, b);
        if (rig.world.getBlock(1, 64, 0) != b)
            continue;
        rig.tnt.blastRays({0.5f, 64.5f, 0.5f}, 4.0f, 0.0f, TntEffect::Mining, 9u);
        if (rig.world.getBlock(1, 64, 0) == BlockId::Air)
            out << " " << i;
        rig.world.setBlock(1, 64, 0, BlockId::Air);
    }
    out << "\ndestroyed " << destroyed << " yielded " << yields << " report " << rig.tnt.lastBlast().yielded
        << " ejected " << rig.tnt.lastBlast().ejected << "\n";
    testsupport::expectMatchesRecord("mining_charge_blocks", out.str());
}

namespace {

std::string volumeText(const BitVolume& v)
{
    std::ostringstream out;
    out << "filled " << v.filled() << " sole " << int(v.soleMaterial()) << " pal";
    for (BlockId b : v.palette)
        out << " " << int(b);
    out << " counts";
    for (uint16_t c : v.counts)
        out << " " << c;
    out << " boxes " << v.boxes.size() << " bounds " << vec(v.bounds.min) << ".." << vec(v.bounds.max);
    uint64_t h = testsupport::kRecordHashStart;
    for (const AABB& b : v.boxes)
        for (float f : {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z})
            h = testsupport::recordHashValue(h, static_cast<uint64_t>(std::lround(f * 16.0f)), 1);
    std::vector<uint8_t> bytes;
    Chisel::encode(v, bytes);
    out << " boxhash " << std::hex << h << " bytes " << std::dec << bytes.size() << " "
        << std::hex << testsupport::recordHash(bytes.data(), bytes.size()) << std::dec;
    BitVolume back;
    size_t pos = 0;
    const bool read = Chisel::decode(bytes.data(), bytes.size(), pos, back);
    out << " back " << read << (pos == bytes.size()) << (back.bits == v.bits) << (back.palette == v.palette);
    return out.str();
}

std::string editText(const Chisel::Edit& e)
{
    std::string s = "changed " + std::to_string(e.changed) + " gained";
    for (BlockId b : e.gained)
        s += " " + std::to_string(int(b));
    s += " lost";
    for (BlockId b : e.lost)
        s += " " + std::to_string(int(b));
    return s;
}

} // namespace

// Carves and fills of every group size at the corners, the middle and past
// the far side of a cell, with a second and third material, down to an empty
// volume; each step's volume (palette, counts, boxes, bytes, read back).
TEST(ChiselRecords, CarvesAndFillsOfEverySizeStepByStep)
{
    BlockRegistry::init();
    std::ostringstream out;
    BitVolume v = Chisel::solid(BlockId::Stone);
    out << "solid " << volumeText(v) << "\n";
    const glm::ivec3 groups[] = {{0, 0, 0}, {15, 15, 15}, {8, 0, 4}, {-3, 20, 7}, {12, 12, 0}};
    for (int size : {0, 1, 2, 3, 4, 8, 16, 17})
        for (const glm::ivec3& g : groups) {
            BitVolume c = v;
            const Chisel::Edit e = Chisel::carve(c, g, size);
            out << "carve " << size << " at " << cellText(g) << ": " << editText(e) << " | " << volumeText(c) << "\n";
        }
    const struct {
        bool carve;
        glm::ivec3 g;
        int size;
        BlockId material;
    } steps[] = {
        {true, {0, 0, 0}, 8, BlockId::Air},
        {false, {0, 0, 0}, 4, BlockId::Planks},
        {false, {4, 0, 0}, 4, BlockId::Dirt},
        {false, {0, 0, 0}, 8, BlockId::Stone},
        {false, {0, 4, 0}, 4, BlockId::Water},
        {false, {0, 4, 0}, 4, BlockId::Tnt},
        {false, {0, 4, 0}, 4, BlockId::Air},
        {true, {0, 8, 0}, 8, BlockId::Air},
        {true, {8, 8, 8}, 8, BlockId::Air},
        {true, {0, 0, 8}, 8, BlockId::Air},
        {false, {0, 12, 12}, 2, BlockId::Planks},
        {true, {8, 0, 0}, 8, BlockId::Air},
        {true, {0, 8, 8}, 8, BlockId::Air},
        {true, {8, 0, 8}, 8, BlockId::Air},
        {true, {8, 8, 0}, 8, BlockId::Air},
        {true, {0, 0, 0}, 8, BlockId::Air},
        {true, {0, 0, 0}, 16, BlockId::Air},
        {false, {15, 15, 15}, 1, BlockId::Dirt},
        {true, {15, 15, 15}, 1, BlockId::Air},
    };
    for (const auto& s : steps) {
        const Chisel::Edit e = s.carve ? Chisel::carve(v, s.g, s.size) : Chisel::fill(v, s.g, s.size, s.material);
        out << (s.carve ? "carve " : "fill ") << int(s.material) << " " << s.size << " at " << cellText(s.g) << ": "
            << editText(e) << " | " << volumeText(v) << "\n";
    }
    BitVolume many = Chisel::solid(BlockId::Stone);
    int added = 0;
    for (int i = 1; i < kBlockCount && added < 300; ++i) {
        const BlockId b = static_cast<BlockId>(i);
        if (!Chisel::chiselable(b))
            continue;
        Chisel::carve(many, {added % 16, (added / 16) % 16, 0}, 1);
        if (Chisel::fill(many, {added % 16, (added / 16) % 16, 0}, 1, b).changed > 0)
            ++added;
    }
    out << "many " << added << ": " << volumeText(many) << "\n";
    out << "chiselable";
    for (int i = 0; i < kBlockCount; ++i)
        if (Chisel::chiselable(static_cast<BlockId>(i)))
            out << " " << i;
    out << "\n";
    testsupport::expectMatchesRecord("chisel_steps", out.str());
}

// Targets from every face at the corners, edges and middle of a cell, for
// each size; the group's box; the group under points at and past the edges.
TEST(ChiselRecords, TargetsFromEveryFaceAndTheirBoxes)
{
    std::ostringstream out;
    const glm::ivec3 cell(-3, 70, 5);
    const glm::ivec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const float spots[] = {0.0f, 0.03f, 0.5f, 0.97f};
    for (const glm::ivec3& n : normals)
        for (float u : spots)
            for (float w : spots) {
                glm::vec3 local;
                int ua = -1;
                for (int a = 0; a < 3; ++a) {
                    if (n[a] != 0) {
                        local[a] = n[a] > 0 ? 1.0f : 0.0f;
                    } else {
                        local[a] = ua < 0 ? u : w;
                        ua = a;
                    }
                }
                const glm::vec3 hit = glm::vec3(cell) + local;
                out << "n " << cellText(n) << " at " << vec(local) << ":";
                for (int size : {0, 1, 2, 4, 16, 17}) {
                    const Chisel::Target c = Chisel::carveTarget(cell, n, hit, size);
                    const Chisel::Target p = Chisel::placeTarget(cell, n, hit, size);
                    const AABB box = Chisel::groupBox(c);
                    out << " s" << size << " c " << cellText(c.cell) << "/" << cellText(c.group) << "/" << c.size
                        << " p " << cellText(p.cell) << "/" << cellText(p.group) << " box " << vec(box.min) << ".."
                        << vec(box.max);
                }
                out << "\n";
            }
    for (float f : {-0.5f, 0.0f, 0.0624f, 0.0626f, 0.5f, 0.999f, 1.0f, 1.5f})
        for (int size : {0, 1, 3, 16, 20})
            out << "groupAt " << fig(f) << " s" << size << " " << cellText(Chisel::groupAt({f, 1.0f - f, 0.5f}, size))
                << "\n";
    testsupport::expectMatchesRecord("chisel_targets", out.str());
}

// Rays from each side, the corners and from inside against a carved step,
// and strokes on a world cell: carving a plain block, filling new and known
// materials, the cell emptied, and cells no stroke may touch.
TEST(ChiselRecords, RaysAgainstACarvedStepAndStrokesOnTheWorld)
{
    BlockRegistry::init();
    std::ostringstream out;
    BitVolume v = Chisel::solid(BlockId::Stone);
    Chisel::carve(v, {8, 8, 0}, 8);
    Chisel::carve(v, {0, 8, 8}, 8);
    Chisel::carve(v, {8, 8, 8}, 8);
    Chisel::carve(v, {8, 0, 8}, 4);
    const glm::vec3 origins[] = {{-1.0f, 0.7f, 0.3f}, {2.0f, 0.7f, 0.3f}, {0.3f, 2.0f, 0.7f}, {0.7f, -1.0f, 0.3f},
                                 {0.3f, 0.7f, -1.0f}, {0.7f, 0.3f, 2.0f}, {0.6f, 0.6f, 0.6f}, {-0.5f, -0.5f, -0.5f},
                                 {1.5f, 1.5f, 1.5f}, {0.25f, 0.25f, 0.25f}};
    for (const glm::vec3& o : origins)
        for (const glm::vec3& d : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                                   glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::vec3(0.6f, -0.64f, 0.48f),
                                   glm::vec3(-0.48f, -0.6f, -0.64f)}) {
            const Chisel::BitHit h = Chisel::raycast(v, o, d, 3.0f);
            if (h.hit)
                out << "ray " << vec(o) << " dir " << vec(d) << ": t " << fig(h.t) << " bit " << cellText(h.bit)
                    << " n " << cellText(h.normal) << "\n";
            else
                out << "ray " << vec(o) << " dir " << vec(d) << ": miss\n";
        }
    out << "short " << Chisel::raycast(v, {-1.0f, 0.2f, 0.2f}, {1, 0, 0}, 0.9f).hit << " empty "
        << Chisel::raycast(BitVolume{}, {-1.0f, 0.2f, 0.2f}, {1, 0, 0}, 3.0f).hit << "\n";

    World w;
    w.setBlock(0, 64, 0, BlockId::Planks);
    w.setBlock(1, 64, 0, BlockId::Water);
    w.setBlock(2, 64, 0, BlockId::CraftingTable);
    w.setBlock(3, 64, 0, BlockId::TallGrass);
    auto strokeAt = [&](const glm::ivec3& cell, const glm::ivec3& group, int size, BlockId m, bool allow) {
        Chisel::Target t;
        t.cell = cell;
        t.group = group;
        t.size = size;
        const Chisel::StrokeResult r = Chisel::stroke(w, t, m, allow);
        out << "stroke " << cellText(cell) << " g " << cellText(group) << " s" << size << " m " << int(m) << " new "
            << allow << ": applied " << r.applied << " became " << int(r.became) << " st " << int(r.state)
            << " cost " << int(r.cost) << " refund";
        for (BlockId b : r.refund)
            out << " " << int(b);
        out << " | now " << int(w.getBlock(cell.x, cell.y, cell.z)) << " st "
            << int(cell.y >= 0 && cell.y <= 255 ? w.getBlockState(cell.x, cell.y, cell.z) : 0);
        if (cell.y >= 0 && cell.y <= 255)
            if (const auto stored = w.chiselAt(cell.x, cell.y, cell.z))
                out << " | " << volumeText(*stored);
        out << "\n";
    };
    strokeAt({0, 64, 0}, {0, 0, 0}, 8, BlockId::Air, false);
    strokeAt({0, 64, 0}, {0, 0, 0}, 8, BlockId::Air, false);
    strokeAt({0, 64, 0}, {0, 0, 0}, 4, BlockId::Stone, false);
    strokeAt({0, 64, 0}, {0, 0, 0}, 4, BlockId::Stone, true);
    strokeAt({0, 64, 0}, {4, 0, 0}, 4, BlockId::Planks, false);
    strokeAt({0, 64, 0}, {0, 0, 0}, 16, BlockId::Air, false);
    strokeAt({0, 64, 0}, {0, 0, 0}, 16, BlockId::Dirt, true);
    strokeAt({1, 64, 0}, {0, 0, 0}, 4, BlockId::Air, false);
    strokeAt({1, 64, 0}, {0, 0, 0}, 4, BlockId::Stone, true);
    strokeAt({2, 64, 0}, {0, 0, 0}, 4, BlockId::Air, false);
    strokeAt({3, 64, 0}, {0, 0, 0}, 4, BlockId::Stone, true);
    strokeAt({4, 64, 0}, {12, 12, 12}, 4, BlockId::Stone, true);
    strokeAt({4, 64, 0}, {12, 12, 12}, 4, BlockId::Stone, true);
    strokeAt({5, 64, 0}, {0, 0, 0}, 4, BlockId::Air, false);
    strokeAt({0, -1, 0}, {0, 0, 0}, 4, BlockId::Stone, true);
    strokeAt({0, 256, 0}, {0, 0, 0}, 4, BlockId::Stone, true);
    strokeAt({0, 255, 0}, {0, 0, 0}, 4, BlockId::Stone, true);
    strokeAt({0, 0, 0}, {0, 0, 0}, 4, BlockId::Stone, true);
    testsupport::expectMatchesRecord("chisel_strokes", out.str());
}

namespace {

// Fluid adds the process's world-clock offset to the times it is given, so
// these runs hold it at zero and put it back.
struct SeamClockAtZero {
    double before = WorldClock::get().offset;
    SeamClockAtZero() { WorldClock::get().offset = 0.0; }
    ~SeamClockAtZero() { WorldClock::get().offset = before; }
    SeamClockAtZero(const SeamClockAtZero&) = delete;
    SeamClockAtZero& operator=(const SeamClockAtZero&) = delete;
};

char seamCell(const World& w, int x, int y, int z)
{
    const BlockId b = w.getBlock(x, y, z);
    switch (b) {
    case BlockId::Air: return '.';
    case BlockId::Water: return "0123456789abcdefg"[std::clamp(volumeAt(w, {x, y, z}, BlockId::Water), 0, 16)];
    case BlockId::Lava: return "lLMNP"[std::clamp(volumeAt(w, {x, y, z}, BlockId::Lava), 0, 4)];
    case BlockId::Stone: return '#';
    case BlockId::Glass: return 'G';
    case BlockId::Planks: return 'W';
    case BlockId::TallGrass: return 't';
    case BlockId::Sand: return 's';
    case BlockId::Obsidian: return 'X';
    case BlockId::Cobblestone: return 'C';
    default: return '?';
    }
}

} // namespace

// Water and lava let out beside each side of the chunk seams at x 16 and
// z 0, on a floor that stops at unloaded ground, past a hole, a sill and
// every kind of neighbour: each layer's cells at fixed ticks.
TEST(FluidSeamRecords, PoursOnEachSideOfTheChunkSeams)
{
    BlockRegistry::init();
    const SeamClockAtZero clock;
    std::ostringstream out;
    struct Pour {
        glm::ivec3 at;
        BlockId fluid;
    };
    const Pour scenes[][2] = {
        {{{15, 61, 5}, BlockId::Water}, {{8, 61, -1}, BlockId::Water}},
        {{{16, 61, 5}, BlockId::Water}, {{8, 61, 0}, BlockId::Water}},
        {{{15, 61, -6}, BlockId::Lava}, {{16, 61, 6}, BlockId::Lava}},
        {{{12, 61, 0}, BlockId::Water}, {{14, 61, 0}, BlockId::Lava}},
    };
    for (int scene = 0; scene < 4; ++scene) {
        World w;
        for (int z = -12; z <= 11; ++z)
            for (int x = 4; x <= 27; ++x) {
                w.setBlock(x, 59, z, BlockId::Stone);
                w.setBlock(x, 60, z, BlockId::Stone);
            }
        w.setBlock(20, 60, 5, BlockId::Air);
        w.setBlock(20, 59, 5, BlockId::Air);
        for (int z = -12; z <= -8; ++z)
            w.setBlock(18, 61, z, BlockId::Stone);
        w.setBlock(13, 61, 5, BlockId::Glass);
        w.setBlock(13, 61, 6, BlockId::Planks);
        w.setBlock(13, 61, 4, BlockId::TallGrass);
        w.setBlock(17, 61, 7, BlockId::Sand);
        w.setBlock(17, 61, 3, BlockId::TallGrass);
        Fluid f(w);
        int edits = 0;
        f.onEdit = [&](const glm::ivec3&, BlockId, uint8_t) { ++edits; };
        for (const Pour& p : scenes[scene])
            for (int dy = 0; dy < 3; ++dy)
                f.setVolume(p.at + glm::ivec3(0, dy, 0), p.fluid, Fluid::fullVolume(p.fluid), 0.0);
        out << "scene " << scene << "\n";
        for (int i = 1; i <= 90; ++i) {
            const Fluid::Stats s = f.tick(0.05 * i, 1.0e9);
            if (i % 30 != 0)
                continue;
            out << " t" << i << " updates " << s.updates << " edits " << edits << " pending " << f.pending() << "\n";
            for (int y = 58; y <= 63; ++y) {
                std::string rows;
                bool any = false;
                for (int z = -13; z <= 12; ++z) {
                    for (int x = 3; x <= 28; ++x) {
                        const char c = seamCell(w, x, y, z);
                        any = any || (c != '.' && c != '#');
                        rows += c;
                    }
                    rows += ' ';
                }
                if (any)
                    out << "  y" << y << " " << rows << "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("fluid_seams", out.str());
}

// The cell rules' queries over columns of every height up to the roof of
// the world, partial tops and neighbours at each reach, for both fluids:
// what a cell takes, the way downhill, a column's units and a mouth's head.
TEST(FluidSeamRecords, RuleQueriesOverColumnsOfEveryHeight)
{
    BlockRegistry::init();
    const SeamClockAtZero clock;
    std::ostringstream out;
    World w;
    for (int z = -4; z <= 40; ++z)
        for (int x = -4; x <= 40; ++x)
            w.setBlock(x, 100, z, BlockId::Stone);
    Fluid f(w);
    // Columns along x: heights 1, 2, 63, 64, 65, 70, one standing from y 200 to the roof.
    const struct {
        int x;
        int y0;
        int cells;
        int top;
    } columns[] = {{0, 101, 1, 16}, {4, 101, 2, 9}, {8, 101, 63, 16}, {12, 101, 64, 16},
                   {16, 101, 65, 3}, {20, 101, 70, 16}, {24, 200, 56, 16}};
    for (const BlockId fluid : {BlockId::Water, BlockId::Lava}) {
        const int full = Fluid::fullVolume(fluid);
        for (const auto& c : columns) {
            const int z = fluid == BlockId::Water ? 0 : 20;
            for (int i = 0; i < c.cells; ++i)
                f.setVolume({c.x, c.y0 + i, z}, fluid, i + 1 == c.cells ? std::min(c.top, full) : full, 0.0);
            const glm::ivec3 base(c.x, c.y0, z);
            out << int(fluid) << " column x" << c.x << " from " << c.y0 << " cells " << c.cells << ": units "
                << f.columnUnits(base, fluid) << " from mid " << f.columnUnits(base + glm::ivec3(0, c.cells / 2, 0), fluid)
                << " head";
            for (int limit : {1, 2, 8, 64, 300})
                out << " " << f.waterHead(base, fluid, limit);
            out << " around " << f.headAround(base, fluid) << " beside";
            for (const glm::ivec3 d : {glm::ivec3(1, 0, 0), glm::ivec3(-2, 0, 0), glm::ivec3(0, 0, 3),
                                       glm::ivec3(0, 0, -3), glm::ivec3(3, -1, 0), glm::ivec3(0, -2, 2),
                                       glm::ivec3(1, 0, 1), glm::ivec3(0, 0, 4)})
                out << " " << f.headAround(base + d, fluid);
            out << " mouth " << f.mouthHead(base + glm::ivec3(0, 0, 1), fluid) << "\n";
        }
    }
    out << "unloaded mouth " << f.mouthHead({500, 101, 500}, BlockId::Water) << " around "
        << f.headAround({500, 101, 500}, BlockId::Water) << "\n";
    // What a cell takes: every block beside water and lava, out of the world and unloaded.
    out << "receives";
    for (int i = 0; i < kBlockCount; ++i) {
        w.setBlock(30, 101, 30, static_cast<BlockId>(i));
        out << " " << canReceive(w, {30, 101, 30}, BlockId::Water) << canReceive(w, {30, 101, 30}, BlockId::Lava);
    }
    w.setBlock(30, 101, 30, BlockId::Air);
    out << "\nedges " << canReceive(w, {30, -1, 30}, BlockId::Water) << canReceive(w, {30, 0, 30}, BlockId::Water)
        << canReceive(w, {30, 255, 30}, BlockId::Water) << canReceive(w, {30, 256, 30}, BlockId::Water)
        << canReceive(w, {500, 101, 500}, BlockId::Water) << " loaded " << hasLoadedChunk(w, {30, 101, 30})
        << hasLoadedChunk(w, {500, 101, 500}) << hasLoadedChunk(w, {-4, 101, -4}) << hasLoadedChunk(w, {-17, 101, 0})
        << "\n";
    // The way downhill from a ledge to holes at each distance and on each side.
    for (int z = 32; z <= 40; ++z)
        for (int x = 28; x <= 40; ++x)
            w.setBlock(x, 101, z, BlockId::Stone);
    for (const glm::ivec3 hole : {glm::ivec3(35, 101, 36), glm::ivec3(36, 101, 36), glm::ivec3(37, 101, 36),
                                  glm::ivec3(38, 101, 36), glm::ivec3(39, 101, 36)}) {
        w.setBlock(hole.x, hole.y, hole.z, BlockId::Air);
        out << "hole " << cellText(hole) << ":";
        for (const glm::ivec3 from : {glm::ivec3(34, 102, 36), glm::ivec3(36, 102, 33), glm::ivec3(36, 102, 39),
                                      glm::ivec3(40, 102, 36), glm::ivec3(31, 102, 36)})
            out << " " << downhillDistance(w, from, BlockId::Water) << "/" << downhillDistance(w, from, BlockId::Lava);
        out << "\n";
        w.setBlock(hole.x, hole.y, hole.z, BlockId::Stone);
    }
    testsupport::expectMatchesRecord("fluid_rule_queries", out.str());
}

// A pool four deep over a shaft, its mouth in the open, at a chunk's corner
// and with wet pockets beside the shaft's top: the whirlpools that form,
// their rate and reach as the shaft fills, and the pull round them.
TEST(FluidSeamRecords, WhirlpoolsOverShaftsFromBirthToEmpty)
{
    BlockRegistry::init();
    const SeamClockAtZero clock;
    std::ostringstream out;
    for (const glm::ivec3 mouth : {glm::ivec3(4, 60, 4), glm::ivec3(16, 60, 0), glm::ivec3(4, 60, -20)}) {
        World w;
        for (int z = mouth.z - 5; z <= mouth.z + 5; ++z)
            for (int x = mouth.x - 5; x <= mouth.x + 5; ++x)
                for (int y = 48; y <= 66; ++y) {
                    const bool rim = std::abs(x - mouth.x) == 5 || std::abs(z - mouth.z) == 5;
                    if (rim || y <= 60 || y == 48)
                        w.setBlock(x, y, z, BlockId::Stone);
                }
        for (int y = 49; y <= 60; ++y)
            w.setBlock(mouth.x, y, mouth.z, BlockId::Air);
        Fluid f(w);
        if (mouth.z < 0)
            for (int dx : {-1, 1})
                f.setVolume({mouth.x + dx, 60, mouth.z}, BlockId::Water, 16, 0.0);
        for (int z = mouth.z - 4; z <= mouth.z + 4; ++z)
            for (int x = mouth.x - 4; x <= mouth.x + 4; ++x)
                for (int y = 61; y <= 64; ++y)
                    f.setVolume({x, y, z}, BlockId::Water, 16, 0.0);
        out << "mouth " << cellText(mouth) << "\n";
        for (int i = 1; i <= 70; ++i) {
            f.tick(0.05 * i, 1.0e9);
            if (i % 10 != 0 && i > 5)
                continue;
            int units = 0;
            for (int z = mouth.z - 4; z <= mouth.z + 4; ++z)
                for (int x = mouth.x - 4; x <= mouth.x + 4; ++x)
                    for (int y = 49; y <= 65; ++y)
                        units += volumeAt(w, {x, y, z}, BlockId::Water);
            out << " t" << i << " units " << units << " pending " << f.pending() << " drains " << f.drains().size()
                << "\n";
            for (const FluidDrain& d : f.drains())
                out << "  drain " << vec(d.pos) << " surface " << fig(d.surfaceY) << " rate " << fig(d.flow) << " rot "
                    << fig(d.rotation) << " drained " << fig(d.drained) << " radius " << fig(d.radius())
                    << " strength " << fig(d.strength()) << "\n";
            for (const glm::ivec3 o : {glm::ivec3(0, 1, 0), glm::ivec3(2, 1, 0), glm::ivec3(-2, 2, 1),
                                       glm::ivec3(0, 3, -3), glm::ivec3(4, 1, 4), glm::ivec3(-4, 3, 0),
                                       glm::ivec3(0, 1, -4), glm::ivec3(0, -3, 0), glm::ivec3(1, 5, 1)}) {
                const glm::ivec3 c = mouth + o;
                const FluidPush p = f.pushAt(glm::vec3(c) + glm::vec3(0.5f, 0.0f, 0.5f), {0.6f, 1.8f, 0.6f}, 0.05 * i);
                out << "  push " << cellText(o) << " " << vec(p.current) << " d" << fig(p.drag) << "\n";
            }
        }
    }
    testsupport::expectMatchesRecord("fluid_whirlpools", out.str());
}

// Lighting a fire: every kind of cell, in reach and just past it on each
// axis, with and without the striker and the right to build.
TEST(FireRecords, IgnitionAtEveryKindOfCellAndTheEdgeOfReach)
{
    BlockRegistry::init();
    World w;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            w.setBlock(x, 63, z, BlockId::Stone);
    w.setBlock(3, 64, 4, BlockId::TallGrass);
    w.setBlock(3, 64, 5, BlockId::Water);
    w.setBlock(3, 64, 6, BlockId::Planks);
    w.setBlock(3, 64, 7, BlockId::Fire);
    std::ostringstream out;
    const glm::ivec3 cells[] = {{3, 64, 3}, {3, 64, 4}, {3, 64, 5}, {3, 64, 6}, {3, 64, 7},  {3, 63, 3},
                                {3, -1, 3}, {3, 0, 3},  {3, 255, 3}, {3, 256, 3}, {20, 64, 3}, {-1, 64, 3}};
    const glm::vec3 offsets[] = {{0.0f, 0.0f, 0.0f},  {4.5f, 0.0f, 0.0f}, {-4.5f, 0.0f, 0.0f}, {0.0f, 4.5f, 0.0f},
                                 {0.0f, -4.5f, 0.0f}, {0.0f, 0.0f, 4.5f}, {0.0f, 0.0f, -4.5f}, {4.51f, 0.0f, 0.0f},
                                 {3.2f, 3.2f, 0.0f},  {0.0f, 3.19f, -3.19f}};
    for (const glm::ivec3& c : cells) {
        out << "cell " << cellText(c) << ":";
        for (const glm::vec3& o : offsets) {
            const glm::vec3 eye = glm::vec3(c) + glm::vec3(0.5f) + o;
            out << " " << validFireIgnition(w, c, eye, items::FlintAndSteel, true, 4.5f);
        }
        const glm::vec3 eye = glm::vec3(c) + glm::vec3(0.5f, 1.0f, 0.5f);
        out << " | other item " << validFireIgnition(w, c, eye, items::FlintAndSteel + 1, true)
            << " not allowed " << validFireIgnition(w, c, eye, items::FlintAndSteel, false) << " default reach "
            << validFireIgnition(w, c, eye + glm::vec3(5.9f, 0.0f, 0.0f), items::FlintAndSteel, true)
            << validFireIgnition(w, c, eye + glm::vec3(6.1f, 0.0f, 0.0f), items::FlintAndSteel, true) << "\n";
    }
    testsupport::expectMatchesRecord("fire_ignition", out.str());
}

// A gust from a fire in every direction, over fuel at each distance and one
// past its reach, at the edge of loaded ground and from a cell that holds no
// fire; each fire age rolls its own chance.
TEST(FireRecords, GustsInEveryDirectionOverFuelAtEachDistance)
{
    BlockRegistry::init();
    const SeamClockAtZero clock;
    std::ostringstream out;
    const glm::ivec3 dirs[] = {{1, 0, 0},  {-1, 0, 0}, {0, 0, 1},  {0, 0, -1}, {1, 0, 1},
                               {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {0, 1, 0},  {0, 0, 0}, {2, 0, 0}};
    for (const glm::ivec3& start : {glm::ivec3(8, 64, 8), glm::ivec3(1, 64, 1), glm::ivec3(14, 64, 14)}) {
        for (uint8_t age = 0; age < 6; ++age) {
            out << "fire " << cellText(start) << " age " << int(age) << ":";
            for (const glm::ivec3& d : dirs) {
                World w;
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        w.setBlock(x, 63, z, BlockId::Stone);
                for (int k = 1; k <= 4; ++k) {
                    const glm::ivec3 c = start + d * k;
                    if (c.x >= 0 && c.x < 16 && c.z >= 0 && c.z < 16 && c.y < 256)
                        w.setBlock(c.x, c.y, c.z, k == 2 ? BlockId::Stone : BlockId::Planks);
                }
                w.setBlockWithState(start.x, start.y, start.z, BlockId::Fire, age);
                FireSystem fire(w, 77u);
                const bool lit = fire.windGust(start, d, 0.0);
                int where = 0;
                for (int k = 1; k <= 4; ++k) {
                    const glm::ivec3 c = start + d * k;
                    if (c.y < 256 && w.getBlock(c.x, c.y, c.z) == BlockId::Fire)
                        where = k;
                }
                out << " " << lit << where;
            }
            World bare;
            bare.setBlock(8, 63, 8, BlockId::Stone);
            FireSystem none(bare, 77u);
            out << " | no fire " << none.windGust({8, 64, 8}, {1, 0, 0}, 0.0) << "\n";
        }
    }
    testsupport::expectMatchesRecord("fire_gusts", out.str());
}

// Every biome's flower and ground cover for every roll, folded into runs, so
// each weight of each table shows; a patch value at each step and past 1.
TEST(FloraRecords, EveryBiomesFlowersAndCoverAtEveryRoll)
{
    BlockRegistry::init();
    std::ostringstream out;
    auto runs = [&](auto pick) {
        int last = -1, n = 0;
        for (uint32_t roll = 0; roll <= 100; ++roll) {
            const int b = int(pick(roll));
            if (b != last && n > 0) {
                out << " " << last << "x" << n;
                n = 0;
            }
            last = b;
            ++n;
        }
        out << " " << last << "x" << n;
    };
    for (int biome = 0; biome <= 66; ++biome) {
        const Biome bi = static_cast<Biome>(biome);
        out << "biome " << biome << " flowers";
        runs([&](uint32_t r) { return Flora::pickFlower(bi, r); });
        out << " | cover";
        runs([&](uint32_t r) { return Flora::pickGroundCover(bi, r); });
        out << " | patch";
        for (float t : {-0.1f, 0.0f, 0.2f, 0.339f, 0.34f, 0.5f, 0.64f, 0.8f, 0.84f, 0.999f, 1.0f, 1.5f})
            out << " " << int(Flora::patchFlower(bi, t));
        out << "\n";
    }
    testsupport::expectMatchesRecord("flora_pick_tables", out.str());
}

// The harm, pressure and charge figures at and about their edges, and what a
// body's box sees of a blast, how a cell is shut in and when a point is wet.
TEST(BlastFigureRecords, HarmPressureExposureAndConfinementAtTheirEdges)
{
    BlockRegistry::init();
    std::ostringstream out;
    for (float radius : {0.5f, 4.0f, 7.0f, 20.0f}) {
        out << "radius " << fig(radius) << ":";
        for (float d : {-1.0f, 0.0f, 0.05f, 0.3f, 1.0f, 0.5f * radius, radius - 0.01f, radius, radius + 0.01f})
            out << " " << fig(BlastPhysics::harmFraction(d, radius));
        out << " | kPa";
        for (float d : {0.0f, 0.05f, 1.0f, radius})
            out << " " << fig(BlastPhysics::overpressureKPa(d, BlastPhysics::chargeKgFor(radius)));
        out << " kg " << fig(BlastPhysics::chargeKgFor(radius)) << "\n";
    }
    out << "kg small " << fig(1000.0f * BlastPhysics::chargeKgFor(0.0f)) << " " << fig(1000.0f * BlastPhysics::chargeKgFor(0.5f))
        << " " << fig(1000.0f * BlastPhysics::chargeKgFor(0.6f)) << " pressure of nothing "
        << fig(BlastPhysics::overpressureKPa(1.0f, 0.0f)) << "\n";
    World w;
    for (int z = -8; z <= 8; ++z)
        for (int x = -8; x <= 8; ++x)
            w.setBlock(x, 63, z, BlockId::Stone);
    for (int y = 64; y <= 67; ++y)
        for (int z = -3; z <= 3; ++z)
            w.setBlock(3, y, z, BlockId::Stone);
    for (int y = 64; y <= 66; ++y)
        w.setBlock(-3, y, 0, BlockId::Glass);
    w.setBlock(0, 64, 5, BlockId::Water);
    w.setBlock(0, 65, 5, BlockId::Water);
    w.setBlock(0, 64, 7, BlockId::Water);
    const glm::vec3 centre(0.5f, 64.5f, 0.5f);
    for (const glm::vec3 at : {glm::vec3(5.0f, 64.0f, 0.2f), glm::vec3(5.0f, 64.0f, 3.2f), glm::vec3(5.0f, 64.0f, 4.0f),
                               glm::vec3(-5.0f, 64.0f, 0.2f), glm::vec3(0.2f, 64.0f, 6.0f), glm::vec3(0.2f, 68.5f, -5.0f),
                               glm::vec3(1.0f, 64.0f, 1.0f)})
        out << "exposure at " << vec(at) << " " << fig(BlastPhysics::exposure(w, centre, at, at + glm::vec3(0.6f, 1.8f, 0.6f)))
            << "\n";
    auto cell = [&](const glm::ivec3& c) { return fig(BlastPhysics::confinement(w, c)); };
    out << "confinement open " << cell({0, 64, 0}) << " by the wall " << cell({2, 64, 0}) << " in the ground "
        << cell({0, 62, 0}) << " under " << cell({0, 63, 0}) << " at the glass " << cell({-2, 65, 0}) << " in water "
        << cell({0, 64, 5}) << " unloaded " << cell({100, 64, 100}) << "\n";
    out << "submerged";
    for (const glm::vec3 p : {glm::vec3(0.5f, 64.5f, 5.5f), glm::vec3(0.5f, 65.9f, 5.5f), glm::vec3(0.5f, 66.1f, 5.5f),
                              glm::vec3(0.5f, 64.5f, 4.5f), glm::vec3(0.5f, 63.5f, 5.5f), glm::vec3(0.5f, 62.5f, 5.5f),
                              glm::vec3(0.5f, 63.5f, 7.5f), glm::vec3(0.5f, 62.5f, 7.5f)})
        out << " " << BlastPhysics::submerged(w, p);
    out << "\n";
    testsupport::expectMatchesRecord("blast_figures", out.str());
}

// The scan for primed charges nobody lit here runs every half second: one
// spawned just after a scan is taken up at the next and not before.
TEST(ChargeRecords, OrphansAreTakenUpAtEachHalfSecondsScan)
{
    BlockRegistry::init();
    ItemRegistry::init();
    ChargeRig rig;
    rig.quietEdits = true;
    rig.listener.pos = {0.5f, 64.0f, 30.5f};
    std::ostringstream out;
    rig.run(1, 0.25f);
    rig.entities.spawnPrimedTnt({0.5f, 64.0f, 0.5f}, BlockId::SakuraTnt, 4.0f);
    for (int i = 0; i < 4; ++i) {
        rig.run(1, 0.25f);
        out << "step " << rig.step << " active " << rig.tnt.activeCount() << "\n";
        if (i == 1)
            rig.entities.spawnPrimedTnt({4.5f, 64.0f, 0.5f}, BlockId::Tnt, 4.0f);
    }
    testsupport::expectMatchesRecord("charge_orphan_scans", out.str());
}

// Bone meal on turf over many seeds, in open ground, beside cover and plants,
// on a slope and over a biome with dead bushes: every plant it would set.
TEST(FloraRecords, BoneMealOnTurfOverManySeeds)
{
    BlockRegistry::init();
    World w;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            const int top = 10 + (x >= 11 ? 1 : 0);
            for (int y = 8; y <= top; ++y)
                w.setBlock(x, y, z, y == top ? BlockId::Grass : BlockId::Dirt);
        }
    w.setBlock(6, 11, 8, BlockId::TallGrass);
    w.setBlock(9, 11, 6, BlockId::Dandelion);
    w.setBlock(5, 11, 5, BlockId::Stone);
    std::ostringstream out;
    const Flora::BiomeAt savanna = [](int x, int) { return static_cast<Biome>(x < 8 ? 62 : 3); };
    for (const glm::ivec3 at : {glm::ivec3(8, 10, 8), glm::ivec3(10, 10, 8), glm::ivec3(6, 10, 8)})
        for (int b = 0; b < 2; ++b) {
            out << "at " << cellText(at) << (b ? " savanna/forest" : " plains") << ":";
            uint64_t h = testsupport::kRecordHashStart;
            int total = 0;
            for (uint32_t seed = 1; seed <= 24; ++seed) {
                Flora::TickOutput o;
                const bool did = Flora::applyBoneMeal(w, at, b ? savanna : Flora::BiomeAt{}, seed, o);
                total += static_cast<int>(o.edits.size());
                if (seed <= 4)
                    out << " " << did << "/" << o.edits.size();
                for (const Flora::Edit& e : o.edits)
                    for (int v : {e.pos.x, e.pos.y, e.pos.z, int(e.expect), int(e.block)})
                        h = testsupport::recordHashValue(h, static_cast<uint32_t>(v), 4);
            }
            out << " total " << total << " " << std::hex << h << std::dec << "\n";
        }
    testsupport::expectMatchesRecord("flora_bone_meal_turf", out.str());
}
