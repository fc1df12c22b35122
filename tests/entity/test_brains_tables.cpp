// The choices and tables of the mob brains walked over every case at once
// and held against their records: the pillar boss's tactic over a grid of
// situations, what a crafting mob makes from every pack of stuff and which
// tool it takes to every block, how hard every block hits when thrown, what
// a watching neighbour brain learns of players with different habits, and how
// storms carry each kind.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/NeighborBrain.h"
#include "entity/Player.h"
#include "entity/ThrowDamage.h"
#include "entity/VillagerLife.h"
#include "entity/ZuvovozTactics.h"
#include "inventory/Inventory.h"
#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/Tornado.h"
#include "world/DimId.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>

namespace tevak2 {
namespace {

// Fixed three-decimal text keeps the records stable. Anything smaller than 0.0005 in size becomes
// plain zero first, so -0.0003 prints as 0.000 and never as -0.000. NaN fails that comparison and
// goes to the stream unchanged.
std::string brainFixed(float v)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << (std::abs(v) < 0.0005f ? 0.0f : v);
    return s.str();
}

// The parts are joined by commas without spaces, so a vector stays one word in the space-separated
// record lines.
std::string brainVec(const glm::vec3& v) { return brainFixed(v.x) + "," + brainFixed(v.y) + "," + brainFixed(v.z); }

// Sky light under a roof fades with depth under it; the rest of the box is open.
void brainShadeUnder(World& w, glm::ivec3 lo, glm::ivec3 hi)
{
    // Both corners are included. The level is the x offset plus the z offset from the low corner,
    // taken modulo 16, and is the same at each height. The low corner is dark at 0 and a cell 2
    // along x and 3 along z gets 5. In boxes with offsets adding up to 16 or more, the pattern
    // starts again from 0.
    for (int y = lo.y; y <= hi.y; ++y)
        for (int z = lo.z; z <= hi.z; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                w.setSky(x, y, z, static_cast<uint8_t>((x - lo.x + z - lo.z) % 16));
}

// Each distance and height pair yields one record line that sums up 4 * 8 * 512 = 16384
// situations, which makes 210 lines for the 21 distances and 10 heights. A line holds a count per
// tactic, a short readable sample and a hash of the whole run.
TEST(BrainTablesRecord, ThePillarBossChoosesOverEverySituation)
{
    // Several samples sit close together on both sides of a round number, such as 4.9 and 5.1 or
    // 17.9 and 18.1. A choice that switches at 5 or 18 then shows as a difference between
    // neighbouring lines.
    const float distances[] = {0.0f, 2.3f, 2.5f, 2.9f, 4.9f, 5.1f, 6.1f, 6.3f, 13.0f, 14.0f, 17.9f,
                               18.1f, 19.0f, 19.5f, 21.9f, 22.1f, 23.0f, 25.0f, 25.5f, 27.0f, 33.0f};
    const float heights[] = {-3.0f, -1.6f, 0.0f, 1.3f, 1.4f, 2.1f, 2.3f, 3.3f, 3.5f, 5.0f};
    const float healths[] = {0.2f, 0.4f, 0.6f, 1.0f};
    // Indexed by the number of the tactic, so the letters must stay in the order of the enum's
    // values. The count array below also has eight places, so a ninth tactic needs both of them
    // and the printing loop extended.
    const char letters[] = "SGFCTBPD";
    std::ostringstream out;
    for (const float d : distances)
        for (const float h : heights) {
            // Counts, hash and sample start afresh for each distance and height, so a changed line
            // in the record points straight at the pair that behaves differently.
            int counts[8] = {};
            uint64_t hash = testsupport::kRecordHashStart;
            std::string firsts;
            for (const float hp : healths)
                for (int last = 0; last < 8; ++last)
                    for (int flags = 0; flags < 512; ++flags) {
                        ZuvovozSituation s;
                        s.distance = d;
                        s.heightDiff = h;
                        s.healthFraction = hp;
                        s.lastTactic = static_cast<uint8_t>(last);
                        // The nine bits of flags cover 512 combinations. The low five are plain
                        // yes or no facts and the upper four pick between two numbers. For example
                        // 37 is 32 + 4 + 1: the player is seen, the boss has blocks and the unseen
                        // time is 0.5.
                        s.seesPlayer = flags & 1;
                        s.stuck = flags & 2;
                        s.hasBlocks = flags & 4;
                        s.driveReady = flags & 8;
                        s.playerAirborne = flags & 16;
                        s.unseenTime = (flags & 32) ? 0.5f : 0.2f;
                        s.bodyScale = (flags & 64) ? 2.25f : 0.8f;
                        s.playerHealthFraction = (flags & 128) ? 0.1f : 1.0f;
                        s.bossSpeed = 6.0f;
                        // One bit moves the player's speed and the closing speed together, so the
                        // grid holds only the pairs 5.5 with -2 and 4 with -1.
                        s.playerSpeed = (flags & 256) ? 5.5f : 4.0f;
                        s.closingSpeed = (flags & 256) ? -2.0f : -1.0f;
                        const int t = static_cast<int>(chooseZuvovozTactic(s));
                        ++counts[t];
                        // Counts stay equal when two situations swap their tactics, so the choices
                        // are also fed to a hash one by one. The nesting order of the loops is
                        // therefore part of what is recorded.
                        hash = testsupport::recordHashValue(hash, static_cast<uint64_t>(t), 1);
                        // The readable sample is 32 letters long: last tactic 2, full health and
                        // the five plain facts in counting order, with the upper four bits at
                        // zero. Comparing hp exactly works because it is the very literal from the
                        // table.
                        if (last == 2 && hp == 1.0f && flags < 32)
                            firsts += letters[t];
                    }
            out << "d " << d << " h " << h << ":";
            for (int t = 0; t < 8; ++t)
                out << " " << letters[t] << counts[t];
            // Hex mode stays on in a stream until it is changed, so without the return to dec the
            // tactic counts of the next line would come out in hex.
            out << " " << firsts << " #" << std::hex << hash << std::dec << "\n";
        }
    // The short form with its fixed unseen time and last tactic.
    for (const float d : distances) {
        // A line has 80 letters: eight for each height, in the order of the three flag bits.
        out << "plain d " << d << ":";
        for (const float h : heights)
            for (int flags = 0; flags < 8; ++flags)
                out << letters[static_cast<int>(
                    chooseZuvovozTactic(d, h, 4.0f, 6.0f, 0.5f, flags & 1, flags & 2, flags & 4))];
        out << "\n";
    }
    // The fractions and the negative z matter when a position is turned into a block: -1.7 rounded
    // down is -2, but cut towards zero it is -1.
    const glm::vec3 player(3.2f, 64.0f, -1.7f);
    // The velocities and offsets include the zero vector and an offset that points straight up,
    // where there is no horizontal direction to work from. The five of each make 25 lines.
    for (const glm::vec3 vel : {glm::vec3(0.0f), glm::vec3(0.5f, 0.0f, 0.3f), glm::vec3(0.7f, 0.0f, 0.0f),
                                glm::vec3(-4.0f, 1.0f, 2.0f), glm::vec3(0.0f, 0.0f, -6.0f)})
        for (const glm::vec3 to : {glm::vec3(0.0f), glm::vec3(0.0f, 3.0f, 0.0f), glm::vec3(5.0f, 0.0f, 0.0f),
                                   glm::vec3(-2.0f, 0.0f, -7.0f), glm::vec3(0.3f, 0.0f, 4.0f)}) {
            const glm::ivec3 b = zuvovozEscapeBlock(player, vel, to);
            // The flank sign is asked with its two arguments both ways round. Pursuit is asked
            // once at the plain offset and once from nine times as far with other settings.
            out << "escape v " << brainVec(vel) << " to " << brainVec(to) << ": " << b.x << "," << b.y << "," << b.z
                << " side " << zuvovozFlankSign(to, vel) << "/" << zuvovozFlankSign(vel, to) << " lead "
                << brainVec(zuvovozShotgunAim(player + to, player, vel)) << " pursue "
                << brainVec(zuvovozPursuitPoint(player + to, player, vel, 4.0f, 0.8f)) << " "
                << brainVec(zuvovozPursuitPoint(player + to * 9.0f, player, vel, 0.05f, 1.5f)) << "\n";
        }
    testsupport::expectMatchesRecord("brain_pillar_boss_choices", out.str());
}

// Stacks are written in bag order, so a change in where an item lands shows up even if the totals
// stay the same. An empty bag ends with the bare word "bag".
std::string brainPackText(const Entity& e)
{
    std::ostringstream s;
    s << "hold " << e.equipMain << " wear";
    for (const uint16_t a : e.equipArmor)
        s << " " << a;
    s << " bag";
    for (const ItemStack& st : e.inventory)
        s << " " << st.id << "x" << st.count;
    return s.str();
}

// Runs 1458 packs, six materials with three amounts and one with two, through crafting without a
// station, with one, and with one a second time.
TEST(BrainTablesRecord, WhatACraftingMobMakesOfEveryPack)
{
    testsupport::initBlockTables();
    const uint16_t cobble = static_cast<uint16_t>(BlockId::Cobblestone);
    const uint16_t stone = static_cast<uint16_t>(BlockId::Stone);
    const uint16_t planks = static_cast<uint16_t>(BlockId::Planks);
    struct Stuff {
        uint16_t id;
        int counts[3];
    };
    // The order of the rows must match the order of the picks below. Stone lists only two amounts;
    // its third would be filled with zero, and its loop stops at two so that no pack is repeated.
    const Stuff stuff[] = {
        {items::Diamond, {0, 2, 5}}, {items::IronIngot, {0, 3, 8}}, {cobble, {0, 1, 3}},  {stone, {0, 2}},
        {planks, {0, 1, 4}},         {items::Stick, {0, 1, 4}},     {items::Leather, {0, 4, 7}},
    };
    std::ostringstream out;
    // Each pack counted in mixed radix over the seven materials, with logs on the odd ones.
    int pack = 0;
    // The innermost loop counts fastest, so a pack's number tells its contents. One step in the
    // last material adds 1, while one step in the first adds 3 * 3 * 2 * 3 * 3 * 3 = 486. Pack 486
    // is two diamonds and nothing else from the table.
    for (int d = 0; d < 3; ++d)
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 3; ++c)
                for (int st = 0; st < 2; ++st)
                    for (int p = 0; p < 3; ++p)
                        for (int k = 0; k < 3; ++k)
                            for (int l = 0; l < 3; ++l, ++pack) {
                                const int picks[] = {d, i, c, st, p, k, l};
                                Entity e;
                                e.type = EntityType::Zombie;
                                for (int m = 0; m < 7; ++m) {
                                    const int n = stuff[m].counts[picks[m]];
                                    // A zero amount adds no stack at all, so the bag holds no
                                    // empty entries that crafting might trip over.
                                    if (n > 0)
                                        e.inventory.emplace_back(stuff[m].id, n);
                                }
                                // Odd packs alternate between two item ids: pack 5 gets two of 8
                                // and pack 7 gets two of 237.
                                if (pack % 2)
                                    e.inventory.emplace_back(static_cast<uint16_t>(pack % 4 == 1 ? 8 : 237), 2);
                                // Some mobs start with a sword in hand and some with a chest piece
                                // on. The steps 5 and 7 share no factor with the twos and threes
                                // of the pack count, so the gear spreads over the different
                                // amounts. Packs 0, 35 and 70 have both.
                                if (pack % 5 == 0)
                                    e.equipMain = items::StoneSword;
                                if (pack % 7 == 0)
                                    e.equipArmor[1] = items::IronChest;
                                out << pack << " needs " << EntityManager::mobNeedsCraftStation(e);
                                // The copy has to be taken before any crafting, because crafting
                                // changes the mob it is given. Both runs then start from the same
                                // pack.
                                Entity field = e;
                                EntityManager::tryMobCrafting(field, false);
                                out << " | field " << brainPackText(field);
                                EntityManager::tryMobCrafting(e, true);
                                out << " | station " << brainPackText(e);
                                // The second pass works on what the first one left over, so the
                                // record shows whether crafting has settled or still finds
                                // something to make.
                                EntityManager::tryMobCrafting(e, true);
                                out << " | again " << brainPackText(e) << "\n";
                            }
    // Stacks fill to 64 and a bag holds sixteen of them.
    Entity bag;
    std::string steps;
    // Item 600 alone is offered 3 * 50 + 17 * 64 = 1238 times, more than the 16 * 64 = 1024 a full
    // bag can hold, so the bag must run out of room. The string of plus and minus signs shows the
    // answer of each round.
    for (int round = 0; round < 20; ++round) {
        const bool put = EntityManager::addMobItem(bag, 600, round < 3 ? 50 : 64);
        steps += put ? '+' : '-';
        // Each round also offers an id of its own, which competes with item 600 for slots. The
        // amounts run 0, 1, 2, 3, so every fourth round offers nothing.
        EntityManager::addMobItem(bag, static_cast<uint16_t>(700 + round), round % 4);
    }
    // Also asks for the empty item, a zero amount and a negative amount, against a bag that is
    // already crowded.
    out << "fill " << steps << " " << EntityManager::addMobItem(bag, ITEM_NONE, 1)
        << EntityManager::addMobItem(bag, 600, 0) << EntityManager::addMobItem(bag, 600, -3) << " count "
        << EntityManager::countMobItem(bag, 600) << " " << brainPackText(bag) << "\n";
    // The four removals differ in kind: 100 is more than one stack of 64 can supply, 2 of item 703
    // is part of the three offered, 9 of item 705 is more than the single one offered, and -1 is
    // not a real amount.
    EntityManager::removeMobItem(bag, 600, 100);
    EntityManager::removeMobItem(bag, 703, 2);
    EntityManager::removeMobItem(bag, 705, 9);
    EntityManager::removeMobItem(bag, 600, -1);
    out << "spent count " << EntityManager::countMobItem(bag, 600) << " " << brainPackText(bag) << "\n";
    testsupport::expectMatchesRecord("brain_crafting_packs", out.str());
}

TEST(BrainTablesRecord, EveryBlocksToolAndThrowAndEveryKindsHeft)
{
    testsupport::initBlockTables();
    // The kits list a better and a worse tool of one kind in both orders: wood before diamond
    // pickaxe, but diamond before stone shovel. A choice that merely took the first or the last
    // match would show. One kit is empty and one holds only swords.
    const std::vector<std::vector<ItemStack>> kits = {
        {},
        {{items::GoldenSword, 1}, {items::WoodShovel, 1}},
        {{items::IronPickaxe, 1}, {items::StoneAxe, 1}, {items::DiamondShovel, 1}, {items::StoneShovel, 1}},
        {{items::WoodPickaxe, 1}, {items::DiamondPickaxe, 1}, {items::WoodAxe, 1}, {items::DiamondAxe, 1},
         {items::IronSword, 1}},
        {{items::SteelSword, 1}, {items::WoodSword, 1}},
    };
    std::ostringstream out;
    for (int b = 0; b < kBlockCount; ++b) {
        const BlockId block = static_cast<BlockId>(b);
        out << b << " mass " << brainFixed(thrownBlockMass(block)) << " hits";
        for (const float speed : {0.0f, 3.6f, 17.0f, 18.0f, 40.0f, 54.0f, 60.0f})
            out << " " << brainFixed(thrownBlockDamage(block, speed));
        out << " takes";
        for (const auto& kit : kits) {
            // A new mob for each kit, since equipping changes what it holds and would carry over
            // to the next answer.
            Entity e;
            e.type = EntityType::Zombie;
            e.inventory = kit;
            // Block ids divisible by three start with a pickaxe already in hand, so the record
            // also covers whether a held tool is kept or exchanged.
            e.equipMain = b % 3 == 0 ? items::GoldenPickaxe : ITEM_NONE;
            EntityManager::autoEquipBestToolForBlock(e, block);
            out << " " << e.equipMain;
        }
        out << "\n";
    }
    for (const float volume : {0.0f, 0.05f, 0.3f, 1.0f, 5.0f, 12.0f, 20.0f})
        for (const float speed : {0.0f, 9.0f, 18.0f, 54.0f, 70.0f})
            out << "mob " << volume << " at " << speed << ": " << brainFixed(thrownMobDamage(volume, speed)) << "\n";

    World world;
    // The stone reaches up to y 63, so a body at y 64 stands on it. A pool lies in one corner and
    // a roof at y 70 covers another, which gives the exposure points below their different
    // surroundings.
    testsupport::fillCells(world, {-8, 60, -8}, {8, 63, 8}, BlockId::Stone);
    testsupport::fillCells(world, {2, 64, -8}, {8, 66, -4}, BlockId::Water);
    testsupport::fillCells(world, {-8, 70, 2}, {-2, 70, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    brainShadeUnder(world, {-8, 64, 2}, {-2, 69, 8});
    EntityManager m(world, 77, DimId::Overworld);
    for (int k = 0; k < static_cast<int>(EntityType::COUNT); ++k) {
        Entity e = m.makeMob(static_cast<EntityType>(k), {0.5f, 64.0f, 0.5f});
        out << "kind " << k << " heft " << brainFixed(tornadoMassResponse(e));
        // The scalings build on each other: the second size is 3 times the natural one, and the
        // third is 3 * 0.05 = 0.15 times it, not 0.05.
        e.size *= 3.0f;
        out << " large " << brainFixed(tornadoMassResponse(e));
        e.size *= 0.05f;
        out << " small " << brainFixed(tornadoMassResponse(e)) << "\n";
    }
    Entity probe = m.makeMob(EntityType::Cow, {0.5f, 64.0f, 0.5f});
    // In order: open ground, two depths in the pool, two heights under the roof, the roof's edge,
    // and a place far outside the filled cells. Cell -2 still lies under the roof, so x -1.5 is
    // shaded too, with sky level 6 + 3 = 9 against 2 + 3 = 5 deeper in.
    for (const glm::vec3 at : {glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(5.5f, 64.0f, -6.5f),
                               glm::vec3(5.5f, 65.5f, -6.5f), glm::vec3(-5.5f, 64.0f, 5.5f),
                               glm::vec3(-5.5f, 66.0f, 5.5f), glm::vec3(-1.5f, 64.0f, 5.5f),
                               glm::vec3(300.5f, 64.0f, 0.5f)}) {
        // The same cow is moved about, so differences between the lines come from the place and
        // not from the animal.
        probe.pos = at;
        out << "exposure at " << brainVec(at) << " " << brainFixed(tornadoExposure(world, probe)) << "\n";
    }
    testsupport::expectMatchesRecord("brain_tools_throws_heft", out.str());
}

TEST(BrainTablesRecord, StormsCarryEachKindByWhereItStands)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-24, 60, -24}, {24, 63, 24}, BlockId::Stone);
    testsupport::fillCells(world, {-24, 70, 6}, {-6, 70, 24}, BlockId::Stone);
    testsupport::markGenerated(world);
    // This roof is 19 cells wide each way, so the offsets add up to as much as 36 and the levels
    // pass through 0 to 15 more than once.
    brainShadeUnder(world, {-24, 64, 6}, {-6, 69, 24});
    const int count = static_cast<int>(EntityType::COUNT);
    std::ostringstream out;
    // Field 0 is the tornado and fields 1 to 4 are cataclysm forces. Each gets a new manager, so
    // speeds and stuns from one field do not leak into the next.
    for (int field = 0; field < 5; ++field) {
        EntityManager m(world, 91, DimId::Overworld);
        for (int k = 0; k < count; ++k) {
            // The kinds are laid out in a spiral: the angle grows by 0.61 radians per kind and the
            // radius cycles from 2 to 20. Every fourth one stands 3 higher. Kind 3, for example,
            // is 5 away from the middle at y 67.
            const float a = 0.61f * static_cast<float>(k);
            const float r = 2.0f + static_cast<float>(k % 19);
            Entity& e = m.spawn(static_cast<EntityType>(k), {r * std::cos(a), 64.0f + (k % 4 == 3 ? 3.0f : 0.0f),
                                                              r * std::sin(a)});
            e.vel = {0.3f * static_cast<float>(k % 5) - 0.6f, 0.0f, 0.2f};
            // Set even for those placed in the air, so a missing "ground" in the record means that
            // the field cleared it.
            e.onGround = true;
            // Kinds 0, 11, 22 and so on are dead when the wind arrives. Their lines show whether a
            // field still moves them.
            if (k % 11 == 0)
                e.alive = false;
        }
        if (field == 0) {
            TornadoState t;
            t.phase = TornadoPhase::Active;
            t.category = 3;
            t.intensity = 1.0f;
            t.radius = 12.0f;
            t.height = 80.0f;
            t.pos = {1.5f, 64.0f, -0.5f};
            for (int i = 0; i < 4; ++i)
                m.applyTornadoWind(t, 0.05f);
            // A step of no length after four real ones, so the record would show any push that
            // does not depend on time.
            m.applyTornadoWind(t, 0.0f);
        } else {
            CataclysmForce f;
            // Fields 1 to 3 take the kinds 0 to 2. Field 4 would be 3, which falls back to 0, so
            // it repeats the kind of field 1 from another centre, beyond the edge of the floor.
            f.kind = static_cast<CataclysmKind>(field - 1 > 2 ? 0 : field - 1);
            f.center = field == 4 ? glm::vec3(-30.0f, 64.0f, 10.0f) : glm::vec3(4.0f, 64.0f, -6.0f);
            f.direction = {0.0f, 0.0f, 1.0f};
            f.radius = f.kind == CataclysmKind::Tsunami ? 40.0f : 90.0f;
            f.width = 12.0f;
            f.intensity = 0.8f;
            f.accelA = 30.0f;
            f.accelB = 14.0f;
            f.accelC = 9.0f;
            f.ageSeconds = 2.5f;
            f.seed = 4321u;
            // A short step, a long one and a negative one come before the long run, so odd step
            // lengths are part of the outcome.
            m.applyCataclysmForce(f, 0.05f);
            m.applyCataclysmForce(f, 0.4f);
            m.applyCataclysmForce(f, -1.0f);
            // Long enough for the strongest to meet each field's speed caps.
            for (int i = 0; i < 40; ++i)
                m.applyCataclysmForce(f, 0.1f);
        }
        out << "field " << field << "\n";
        for (const Entity& e : m.entities())
            out << " " << int(e.type) << " v " << brainVec(e.vel) << " stun " << brainFixed(e.stunTime)
                << (e.onGround ? " ground" : "") << "\n";
    }
    testsupport::expectMatchesRecord("brain_storm_carry", out.str());
}

// One player's way of behaving, held constant over a whole run. The table below fills it by
// position, so a new or moved field means changing every row there.
struct BrainHabit {
    const char* name;
    float speed;
    // Goes into the vertical speed on every step, so it carries on after the hunt ends at step
    // 120.
    float climb; // per second while hunted
    bool sprinting, sheltered, hunted, swimming;
    uint16_t held;
    float health;
};

TEST(BrainTablesRecord, ANeighbourBrainLearnsEachPlayersHabits)
{
    testsupport::initBlockTables();
    const BrainHabit habits[] = {
        {"idle", 0.0f, 0.0f, false, false, false, false, 0xFFFF, 20.0f},
        {"runner", 6.0f, 0.0f, false, false, true, false, 0xFFFF, 20.0f},
        {"sprinter", 3.0f, 0.0f, true, false, false, false, items::IronSword, 20.0f},
        {"fleeing", 4.8f, 0.0f, false, false, true, false, 0xFFFF, 8.0f},
        {"pillarer", 0.5f, 1.2f, false, false, true, false, items::WoodAxe, 20.0f},
        {"digger", 0.5f, -1.4f, false, true, true, false, items::IronPickaxe, 20.0f},
        {"archer", 1.0f, 0.0f, false, true, true, false, 511, 14.0f},
        {"swimmer", 2.0f, 0.0f, false, false, false, true, 511, 20.0f},
    };
    std::ostringstream out;
    // Each habit gets a brain of its own, so what is learned from one player cannot colour the
    // next.
    for (const BrainHabit& h : habits) {
        NeighborBrain brain;
        glm::vec3 pos(10.0f, 64.0f, -3.0f);
        out << h.name << "\n";
        for (int step = 0; step < 150; ++step) {
            // The heading turns 0.05 radians per step, so a full circle takes about 126 of the 150
            // steps and the end of the walk crosses its own beginning. For the runner, 6 blocks a
            // second makes a circle of radius 12.
            const float a = 0.05f * static_cast<float>(step);
            const glm::vec3 vel(h.speed * std::cos(a), h.climb, h.speed * std::sin(a));
            NeighborObservation obs;
            obs.vel = vel;
            // Step 40 reports half a second while the player still moves only a tenth of a
            // second's way, like one long frame in the middle of a steady run.
            obs.dt = step == 40 ? 0.5f : 0.1f;
            obs.sprinting = h.sprinting;
            obs.sheltered = h.sheltered;
            // The hunt stops after step 119, so the last report, at step 149, shows what 30 calm
            // steps do to the learned values.
            obs.hunted = h.hunted && step < 120;
            obs.inLiquid = h.swimming;
            obs.health = h.health;
            obs.heldItem = h.held;
            // The move comes before the position is stored, so the brain sees where the player
            // stands after the step.
            pos += vel * 0.1f;
            obs.pos = pos;
            brain.observe(obs);
            // The two deaths and the hit fall between the reports at steps 59 and 89, so the line
            // for 89 is the first that can show them.
            if (step == 60)
                brain.noteMobDeath(pos, 3.0f);
            if (step == 70)
                brain.noteMobDeath(pos, 9.0f);
            if (step == 80)
                brain.noteMobLandedHit();
            if (step % 30 == 29) {
                // Both points start at zero, so the record has defined numbers to print even when
                // no den or cutoff is found. The calls are made before the printing so that the
                // points are filled in by then.
                glm::vec3 den(0.0f), cut(0.0f);
                const bool hasDen = brain.denPoint(den);
                const bool hasCut = brain.cutoffPoint(pos, vel, cut);
                out << " " << step << " conf " << brainFixed(brain.confidence()) << " breach "
                    << brainFixed(brain.breach())
                    << " flank " << brainFixed(brain.flank()) << " spread " << brainFixed(brain.spread()) << " trap "
                    << brainFixed(brain.trap()) << " patience " << brainFixed(brain.patience()) << " route "
                    << brainFixed(brain.routeConfidence()) << " ambush " << brainFixed(brain.ambush()) << " climb "
                    << brainFixed(brain.climbCounter()) << " dig " << brainFixed(brain.digCounter()) << " shelter "
                    << brainFixed(brain.shelterTell()) << " ranged " << brainFixed(brain.rangedTell()) << " melee "
                    << brainFixed(brain.meleeTell()) << " pressure " << brainFixed(brain.pressure()) << " den "
                    << hasDen
                    << " " << brainVec(den) << " cut " << hasCut << " " << brainVec(cut) << "\n";
            }
        }
        int active = 0;
        for (const NeighborBrain::RouteCell& r : brain.routes) {
            if (!r.active)
                continue;
            ++active;
            out << "  cell " << r.cell.x << "," << r.cell.y << "," << r.cell.z << " " << brainFixed(r.weight) << "\n";
        }
        // Comes after the cells are listed, since the fade changes them. The last line then tells
        // whether a den is still found and how much route confidence remains.
        brain.decayRoute(400.0f);
        glm::vec3 den(0.0f);
        out << "  active " << active << " after a long fade " << brain.denPoint(den) << " "
            << brainFixed(brain.routeConfidence()) << "\n";
    }
    // More places than slots: the weakest one gives way, a lighter newcomer does not.
    NeighborBrain crowd;
    // Four places more than there are slots. Weights cycle through 0.5 to 0.9, so place 7 is at x
    // 29 with 0.7. Equal weights can tie for the weakest, and the record pins which of them gives
    // way.
    for (int i = 0; i < NeighborBrain::kRouteSlots + 4; ++i)
        crowd.bumpRoute({4.0f * static_cast<float>(i) + 1.0f, 64.0f, 1.0f}, 0.5f + 0.1f * static_cast<float>(i % 5));
    // 0.1 is lighter than any weight handed out above and 2.0 is heavier, so these two show both
    // outcomes for a newcomer.
    crowd.bumpRoute({-40.0f, 64.0f, 0.0f}, 0.1f);
    crowd.bumpRoute({-80.0f, 64.0f, 0.0f}, 2.0f);
    for (const NeighborBrain::RouteCell& r : crowd.routes)
        out << "crowd " << r.active << " " << r.cell.x << "," << r.cell.y << "," << r.cell.z << " "
            << brainFixed(r.weight)
            << "\n";
    // An ordinary call, then one with a negative third argument and one with a zero fourth, each
    // with the same start and target.
    out << "approach " << brainFixed(NeighborBrain::approach(1.0f, 3.0f, 0.5f, 2.0f)) << " "
        << brainFixed(NeighborBrain::approach(1.0f, 3.0f, -1.0f, 2.0f)) << " "
        << brainFixed(NeighborBrain::approach(1.0f, 3.0f, 0.5f, 0.0f)) << "\n";
    testsupport::expectMatchesRecord("brain_neighbour_habits", out.str());
}

TEST(BrainTablesRecord, VillagerLifeOverEveryBlockIdentityAndHour)
{
    testsupport::initBlockTables();
    namespace VL = VillagerLife;
    std::ostringstream out;
    // Asks about all sixteen states of every block. The ripeness text has one digit per state,
    // with state 0 first.
    for (int b = 0; b < kBlockCount; ++b) {
        const BlockId block = static_cast<BlockId>(b);
        std::string ripe;
        for (int state = 0; state < 16; ++state)
            ripe += VL::cropMature(block, static_cast<uint8_t>(state)) ? '1' : '0';
        const std::string flags = std::string(VL::plantSoil(block) ? "s" : "-") + (VL::isOre(block) ? "o" : "-") +
                                  (VL::quarryBlock(block) ? "q" : "-") + (VL::workstation(block) ? "w" : "-");
        // Only blocks with something to tell get a line. The string of zeros must be as long as
        // the state loop, 16, or it would never match and every block would be listed.
        if (ripe != "0000000000000000" || flags != "----" || VL::harvestItem(block) != ITEM_NONE)
            out << "block " << b << " ripe " << ripe << " " << flags << " yields " << VL::harvestItem(block) << "\n";
    }
    for (uint32_t id = 0; id < 48; ++id) {
        const VillagerProfile p = VL::profile(id * 977u + 1u);
        // The profile belongs to the spread-out identity, but the hash is taken from the small
        // loop number. For id 2 the line names identity 1955 beside the hash of 2.
        out << "identity " << id * 977u + 1u << " hash " << VL::identityHash(id) << " " << p.name << " "
            << VL::professionName(p.profession) << " " << VL::personalityName(p.personality) << "\n";
    }
    for (int k = 0; k <= 6; ++k) {
        const auto prof = static_cast<VillagerProfession>(k);
        // The same number is read as a profession and as a personality, so the two names on a line
        // have nothing else in common.
        out << "profession " << k << " " << VL::professionName(prof) << " "
            << VL::personalityName(static_cast<VillagerPersonality>(k)) << " item " << VL::workItem(prof)
            << " first " << VL::identityWithProfession(prof) << " after " << VL::identityWithProfession(prof, 5000)
            << "\n";
    }
    out << "hours";
    // Pairs such as 0.6799 and 0.68 lie on both sides of a possible change of routine. The times
    // outside 0 to 1 are whole days away from listed ones: 1.25 and -0.75 match 0.25, 1.7 matches
    // 0.7 and -0.2 matches 0.8. NaN comes last.
    for (const float f : {0.0f, 0.1999f, 0.2f, 0.25f, 0.2999f, 0.3f, 0.5f, 0.6799f, 0.68f, 0.7f, 0.7799f, 0.78f, 0.8f,
                          0.8199f, 0.82f, 0.9f, 1.25f, 1.7f, -0.75f, -0.2f, NAN})
        out << " " << int(VL::routineAt(f));
    out << "\n";
    // Most values come as a round number with its neighbours, so a limit that slips by one point
    // is noticed. The names are asked with the raw value, not the clamped one.
    for (const int r : {-1000, -101, -100, -99, -61, -60, -59, -21, -20, -19, -1, 0, 1, 19, 20, 21, 49, 50, 51, 59, 60,
                        61, 79, 80, 81, 99, 100, 101, 149, 150, 399, 400, 749, 750, 1000})
        out << "reputation " << r << " " << VL::clampReputation(r) << " " << VL::reputationName(r) << " prosperity "
            << VL::prosperityName(r) << "\n";
    testsupport::expectMatchesRecord("brain_villager_life", out.str());
}

std::string brainBodyText(const Entity& e)
{
    // Streams write eight-bit integers as characters, so small fields are cast to int to appear as
    // numbers. The words at the end are present only when their flag is set.
    std::ostringstream s;
    s << int(e.type) << " v" << int(e.variant) << " at " << brainVec(e.pos) << " vel " << brainVec(e.vel) << " size "
      << brainVec(e.size) << " hp " << brainFixed(e.health) << " dmg " << brainFixed(e.projectileDamage) << " owner "
      << int(e.ownerPlayer) << " shooter " << e.shooterNetId << " wish " << brainVec(e.wishDir)
      << (e.backlashArmed ? " backlash" : "") << (e.alive ? "" : " gone");
    return s.str();
}

TEST(BrainTablesRecord, EveryShotAndVolleyAndEachSummonsRule)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 60, -8}, {8, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    EntityManager m(world, 5, DimId::Overworld);
    std::ostringstream out;
    const glm::vec3 at(0.5f, 65.0f, 0.5f);
    // The four arrows carry an ordinary damage, a large one, a negative one and NaN. What the shot
    // really keeps is read back from its body text below.
    m.spawnArrow(at, {3.0f, 1.0f, 0.0f}, 1, 2, 7.5f, true);
    m.spawnArrow(at, {0.0f, 0.0f, -3.0f}, 0, 0, 40.0f, false);
    m.spawnArrow(at, {0.0f, 0.0f, -3.0f}, 0, 0, -2.0f, false);
    m.spawnArrow(at, {0.0f, 0.0f, -3.0f}, 0, 0, NAN, false);
    m.spawnPebble(at, {1.0f, 2.0f, 3.0f}, 2, 4.0f, true);
    m.spawnPebble(at, {1.0f, 2.0f, 3.0f}, 2, 4.0f, false);
    m.spawnTwilightShard(at, {0.0f, 5.0f, 0.0f}, 3, 30.0f);
    m.spawnFireball(at, {2.0f, 0.0f, 2.0f}, 12, 77, true);
    m.spawnFireball(at, {2.0f, 0.0f, 2.0f}, 0, 0, false);
    // Fifteen variants with a damage of 20 plus their number, so 50 for variant 30. Variant 35
    // gets 400 and variant 38 gets NaN instead.
    for (int v = 30; v <= 44; ++v)
        out << "ultra " << v << " "
            << m.spawnUltraProjectile(static_cast<uint8_t>(v), at, {0.0f, 0.0f, 9.0f},
                                      v == 35 ? 400.0f : v == 38 ? NAN : 20.0f + v, 1)
            << "\n";
    // Besides plain directions, the aims include straight up, a very short one of about 0.07 and
    // one with NaN, where a spread around the aim is hardest to work out.
    for (const glm::vec3 aim : {glm::vec3(30.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -10.0f),
                                glm::vec3(0.0f, 60.0f, 0.0f), glm::vec3(20.0f, 20.0f, 60.0f),
                                glm::vec3(0.05f, 0.0f, 0.05f), glm::vec3(NAN, 0.0f, 1.0f)}) {
        m.spawnMintVolley(at, aim, 1, 6.0f);
        m.spawnLunarVolley(at, aim, 2, 8.0f);
    }
    // The shots are read from the waiting list first, before the flush moves them among the living
    // entities.
    for (const Entity& e : m.pending())
        out << brainBodyText(e) << "\n";
    m.flushPending();
    // The speeds are printed while frozen and again after the thaw. Together with the lines above,
    // that shows whether a rocket gets its old flight back.
    m.setUltraRocketsFrozen(true);
    out << "frozen";
    for (const Entity& e : m.entities())
        if (e.variant == 39 || e.variant == 38)
            out << " " << int(e.variant) << ":" << brainVec(e.vel) << "/" << brainVec(e.wishDir);
    m.setUltraRocketsFrozen(false);
    out << "\nthawed";
    for (const Entity& e : m.entities())
        if (e.variant == 39 || e.variant == 38)
            out << " " << int(e.variant) << ":" << brainVec(e.vel) << "/" << brainVec(e.wishDir);
    out << "\n";
    // Removes the shots, so the summons that follow share the world only with the animals spawned
    // for them.
    m.mutableEntities().clear();

    // Spirits: one of each kind per target, a new call retiring the owner's old one.
    const uint32_t cow = m.spawn(EntityType::Cow, {3.5f, 64.0f, 0.5f}).netId;
    const uint32_t pig = m.spawn(EntityType::Pig, {-3.5f, 64.0f, 0.5f}).netId;
    const uint32_t cat = m.spawn(EntityType::HologramCat, {0.5f, 64.0f, 3.5f}).netId;
    const uint32_t cat2 = m.spawn(EntityType::HologramCat, {0.5f, 64.0f, -3.5f}).netId;
    const uint32_t lone = m.spawn(EntityType::HologramCat, {0.5f, 64.0f, -40.5f}).netId;
    m.flushPending();
    // The cats get different owners so that a command can be aimed at one player's cats. The lone
    // one stands far outside the stone floor.
    m.entityByNetId(cat2)->ownerPlayer = 2;
    m.entityByNetId(cat2)->variant = 1;
    m.entityByNetId(lone)->ownerPlayer = 3;
    // The drop's id is read from the back of the list after a flush, which relies on new entities
    // being added at the end.
    const uint32_t drop = [&] {
        m.spawnDrop({0.5f, 64.0f, 0.5f}, items::Stick, 1);
        m.flushPending();
        return m.entities().back().netId;
    }();
    // The order of the calls matters, as a later summons meets what an earlier one left. Since
    // C++17 the parts of a << chain run from left to right.
    out << "trinity on cow " << m.summonSpiritTrinity(at, cow, 1) << " again " << m.summonSpiritTrinity(at, cow, 1)
        << " on pig " << m.summonSpiritTrinity(at, pig, 1) << " by another " << m.summonSpiritTrinity(at, pig, 2)
        << "\n";
    m.flushPending();
    const uint32_t spirit = m.summonSpiritWolf(at, cow, 3);
    // Flushed before its id is used as a target, so the wolf is in the list when the next summons
    // looks for it.
    m.flushPending();
    out << "wolf " << (spirit != 0) << " on a spirit " << m.summonSpiritWolf(at, spirit, 3) << " on none "
        << m.summonSpiritWolf(at, 0, 3) << " on a stick " << m.summonSpiritWolf(at, drop, 3) << " on nobody "
        << m.summonSpiritWolf(at, 99999, 3) << " not a spirit kind "
        << m.summonSpiritGuardian(EntityType::Cow, at, cow, 3) << "\n";
    // The second argument picks whose cats are meant. Player 2 was given one above, while no cat
    // was given to player 5.
    out << "cats on cow " << m.commandHologramCats(cow, 0) << " for 2 " << m.commandHologramCats(pig, 2) << " for 5 "
        << m.commandHologramCats(pig, 5) << " on a cat " << m.commandHologramCats(cat, 0) << " on none "
        << m.commandHologramCats(0, 0) << " on a stick " << m.commandHologramCats(drop, 0) << "\n";
    int hairballs = 0;
    // Petting can answer differently from one time to the next, so the same cat is petted 40 times
    // and the record keeps the number of successes.
    for (int i = 0; i < 40; ++i)
        hairballs += m.petHologramCat(cat) ? 1 : 0;
    out << "pets " << hairballs << " pet a cow " << m.petHologramCat(cow) << " pet none " << m.petHologramCat(0)
        << "\n";
    m.flushPending();
    for (const Entity& e : m.entities())
        out << " " << brainBodyText(e) << " target " << e.spiritTarget << (e.shielded ? " shielded" : "")
            << (e.tamed ? " tamed" : "") << (e.angry ? " angry" : "") << " idle " << brainFixed(e.idleTimer) << "\n";
    // The spirits and the sent cats go after their quarries.
    Player player;
    player.mode = GameMode::Survival;
    player.pos = {-6.5f, 64.0f, -6.5f};
    // Called after the position is set so that the camera follows the player to the new place.
    player.syncCamera();
    Inventory inventory;
    // Sixty steps of 0.05 make three seconds. The clock passed in runs along with them, from 0.05
    // to 3.0.
    for (int step = 0; step < 60; ++step)
        m.update(player, inventory, 0.05f, 0.05 * (step + 1), false, true, false, {}, 0.5f);
    for (const Entity& e : m.entities())
        if (e.alive)
            out << " after " << int(e.type) << " v" << int(e.variant) << " at " << brainVec(e.pos) << " hp "
                << brainFixed(e.health) << " target " << e.spiritTarget << (e.angry ? " angry" : "") << "\n";
    out << "player hp " << brainFixed(player.health) << "\n";
    testsupport::expectMatchesRecord("brain_shots_and_summons", out.str());
}

TEST(BrainTablesRecord, EveryKindGrabbedCarriedAndThrown)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-8, 60, -8}, {8, 63, 8}, BlockId::Stone);
    testsupport::markGenerated(world);
    std::ostringstream out;
    const int count = static_cast<int>(EntityType::COUNT);
    for (int k = 0; k < count; ++k) {
        // A new manager for each kind, with a cow spawned first so that the tested mob sits at
        // index 1. Calls by index and calls by netId then cannot be mixed up unnoticed.
        EntityManager m(world, 9, DimId::Overworld);
        m.spawn(EntityType::Cow, {3.5f, 64.0f, 3.5f});
        const uint32_t id = m.spawn(static_cast<EntityType>(k), {0.5f, 64.0f, 0.5f}).netId;
        m.flushPending();
        // Fetched after the flush, when the mob has its place in the list. The same reference then
        // shows the effects of grab, carry and throw.
        Entity& e = m.mutableEntities()[1];
        // A path, a leash, a burning fuse, an alert and some speed are set first, so that the
        // record shows which of them survive being picked up and thrown.
        e.path.push_back({1, 64, 1});
        e.leashed = true;
        e.fuse = 1.0f;
        e.alert = 2.0f;
        e.vel = {1.0f, 0.0f, 0.0f};
        // The second grab asks for a mob that is already in hand, just as the second release below
        // asks for one already let go.
        out << k << " grab " << m.grabMob(1) << m.grabMob(1);
        out << " carry " << m.carryMobByNetId(id, {2.0f, 66.0f, 2.0f}, 45.0f) << " at " << brainVec(e.pos) << " yaw "
            << brainFixed(e.yaw) << " path " << e.path.size() << " leash " << e.leashed << " fuse "
            << brainFixed(e.fuse);
        // The two throws are about 5.98 and 6.40 fast, one just below 6 and one above it, so a
        // rule that turns on a speed of 6 treats odd and even kinds differently.
        const glm::vec3 throwVel = k % 2 ? glm::vec3(0.0f, 1.0f, -5.9f) : glm::vec3(4.0f, 3.0f, 4.0f);
        out << " throw " << m.releaseMobByNetId(id, throwVel) << m.releaseMobByNetId(id, throwVel) << " vel "
            << brainVec(e.vel) << " yaw " << brainFixed(e.yaw) << " impact " << brainFixed(e.thrownTime)
            << (e.angry ? " angry" : "") << " alert " << brainFixed(e.alert) << "\n";
    }
    EntityManager m(world, 9, DimId::Overworld);
    const uint32_t id = m.spawn(EntityType::Pig, {0.5f, 64.0f, 0.5f}).netId;
    m.flushPending();
    // With one pig at index 0, both -1 and 1 are outside the list. The carry and release calls try
    // id 0 and then a pig that nobody holds.
    out << "edges " << m.grabMob(-1) << m.grabMob(1) << m.carryMobByNetId(0, {}, 0.0f)
        << m.carryMobByNetId(id, {}, 0.0f) << m.releaseMobByNetId(0, {}) << m.releaseMobByNetId(id, {});
    // Being ridden and sitting in a vehicle are tried one at a time, each undone before the next
    // grab, so each answer has a single cause.
    m.mutableEntities()[0].ridden = true;
    out << m.grabMob(0);
    m.mutableEntities()[0].ridden = false;
    m.mutableEntities()[0].vehicleNetId = 5;
    out << m.grabMob(0);
    m.mutableEntities()[0].vehicleNetId = 0;
    out << m.grabMob(0);
    // The first in the list answers to its netId as well as any other.
    out << m.carryMobByNetId(id, {1.0f, 70.0f, 1.0f}, 10.0f);
    // These four calls return nothing. Had one of them reached the pig, its height of 80 or its
    // yaw of 20 could show up in what follows.
    m.carryMob(1, {1.0f, 80.0f, 1.0f}, 20.0f);
    m.carryMob(-1, {1.0f, 80.0f, 1.0f}, 20.0f);
    m.releaseMob(1, {0.0f, 0.0f, 0.0f});
    m.releaseMob(-1, {0.0f, 0.0f, 0.0f});
    out << m.releaseMobByNetId(id, {0.0f, 0.0f, 9.0f}) << m.grabMob(0);
    m.carryMob(0, {2.0f, 70.0f, 2.0f}, 30.0f);
    m.releaseMob(0, {0.0f, 0.0f, 0.0f});
    // A second release, now with real speed, of a pig already put down. The impact time printed
    // below would give away a throw.
    m.releaseMob(0, {9.0f, 0.0f, 0.0f});
    const Entity& pig = m.entities()[0];
    out << " pig " << brainVec(pig.pos) << " yaw " << brainFixed(pig.yaw) << " impact " << brainFixed(pig.thrownTime)
        << " held " << pig.heldByPlayer;
    m.mutableEntities()[0].alive = false;
    out << " dead " << m.grabMob(0) << "\n";
    testsupport::expectMatchesRecord("brain_grab_and_throw", out.str());
}

// A cell the world's edit guard keeps is not broken, drops nothing and tells
// no one; the cell beside it breaks and drops its block.
TEST(BrainTablesRecord, AMobBreaksNoCellTheEditGuardKeeps)
{
    testsupport::initBlockTables();
    World world;
    testsupport::fillCells(world, {-4, 60, -4}, {4, 64, 4}, BlockId::Stone);
    testsupport::markGenerated(world);
    // The guard answers true for the one cell that has to stay. Its neighbour at x 2 is the same
    // stone in the same layer, so the guard is the only difference between the two attempts.
    world.editGuard = [](const glm::ivec3& c) { return c == glm::ivec3(1, 64, 1); };
    EntityManager m(world, 3, DimId::Overworld);
    int told = 0;
    // Counts the reports of broken blocks, so silence about the kept cell can be checked as well
    // as the one report for its neighbour.
    m.onMobBrokeBlock = [&told](const glm::ivec3&, BlockId) { ++told; };
    EXPECT_FALSE(m.tryMobBreakBlock({1, 64, 1}, true));
    EXPECT_EQ(world.getBlock(1, 64, 1), BlockId::Stone);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(m.pending().empty());
    EXPECT_TRUE(m.tryMobBreakBlock({2, 64, 1}, true));
    EXPECT_EQ(world.getBlock(2, 64, 1), BlockId::Air);
    EXPECT_EQ(told, 1);
    // An ASSERT rather than an EXPECT, because it ends the test here if the list is empty, before
    // the next line reads its first element.
    ASSERT_EQ(m.pending().size(), 1u);
    EXPECT_EQ(m.pending()[0].itemId, static_cast<uint16_t>(BlockId::Stone));
    world.editGuard = nullptr;
}

} // namespace
} // namespace tevak2
