#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "entity/BloodPools.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/FishSpecies.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "game/progression/CurseSoak.h"
#include "game/progression/WinterQuest.h"
#include "entity/Dislocator.h"
#include "inventory/Inventory.h"
#include "render/MobRenderer.h"
#include "world/Chunk.h"
#include "world/ChunkSize.h"
#include "world/Lighting.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

constexpr uint8_t kWildlifeGlobVariant = 9;

int wildlifeFloorMod(int v) { return ((v % CHUNK_W) + CHUNK_W) % CHUNK_W; }
int wildlifeFloorDiv(int v) { return (v - wildlifeFloorMod(v)) / CHUNK_W; }
int floormod(int v, int m) { return ((v % m) + m) % m; }

std::unique_ptr<Chunk> wildlifeChunkAt(const WorldGen& gen, int x, int z)
{
    auto c = std::make_unique<Chunk>(ChunkPos{wildlifeFloorDiv(x), wildlifeFloorDiv(z)});
    gen.generateChunk(*c);
    return c;
}

// Fish species, mob kinds, models, spawn eggs, the dislocator item and its drop.
void wildlifeSpeciesAndMobs()
{
    CHECK(kFishSpeciesCount == 18);
    CHECK(kDislocatorCapacity == 2 && kDislocatorGlobs == 7);
    CHECK(fishSpecies((uint8_t)FishSpecies::FryDepotFish).drop == (ItemId)items::FryDepot);
    CHECK(fishSpecies((uint8_t)FishSpecies::CoffeeFish).drop == (ItemId)items::CoffeeCup);
    std::array<int32_t, 18> seenSalt{}, seenFresh{};
    uint32_t roll = 0;
    for (int i = 0; i < 4000; ++i) {
        ++seenSalt[std::min<size_t>(fishSpeciesForWater(true, roll), 17)];
        ++seenFresh[std::min<size_t>(fishSpeciesForWater(false, roll), 17)];
        roll += 2654435761u;
    }
    bool habitatOk = true, everySpecies = true;
    for (size_t i = 0; i < fishSpeciesDefs().size(); ++i) {
        const FishSpeciesDef& d = fishSpeciesDefs()[i];
        if (d.habitat == 1 && seenFresh[i] != 0)
            habitatOk = false;
        if (d.habitat == 2 && seenSalt[i] != 0)
            habitatOk = false;
        if (seenSalt[i] == 0 && seenFresh[i] == 0)
            everySpecies = false;
        CHECK(d.name && d.name[0] && d.scale > 0.0f && d.schoolMin >= 1 && d.schoolMax >= d.schoolMin);
        CHECK(MobRenderer::modelMetrics(EntityType::Fish).parts > 0);
    }
    CHECK(habitatOk);
    CHECK(everySpecies);
    CHECK(seenSalt[(size_t)FishSpecies::FryDepotFish] && seenFresh[(size_t)FishSpecies::FryDepotFish]);
    CHECK(seenSalt[(size_t)FishSpecies::CoffeeFish] && seenFresh[(size_t)FishSpecies::CoffeeFish]);

    CHECK(isHostile(EntityType::Boymoder) && isMobType(EntityType::Boymoder) && isAquatic(EntityType::Boymoder));
    CHECK(EntityType::Boymoder != EntityType::Winter);
    CHECK(isPassive(EntityType::Winter) && !isHostile(EntityType::Winter) && isMobType(EntityType::Winter));
    CHECK(sizeof(EntityType) == 1);
    CHECK(MobRenderer::modelMetrics(EntityType::Boymoder).eyes >= 2 &&
          MobRenderer::modelMetrics(EntityType::Boymoder).arms == 2);
    CHECK(MobRenderer::modelMetrics(EntityType::Winter).eyes >= 2 &&
          MobRenderer::modelMetrics(EntityType::Winter).arms == 2);
    CHECK(entityForSpawnEgg(items::WildlifeSpawnEggFirst) == EntityType::Boymoder);
    CHECK(entityForSpawnEgg(items::WildlifeSpawnEggFirst + 1) == EntityType::Winter);
    CHECK(spawnEggForEntity(EntityType::Winter) == (ItemId)(items::WildlifeSpawnEggFirst + 1));
    CHECK(items::WildlifeSpawnEggFirst == items::CervicalDislocator + 1);

    CHECK(ItemRegistry::byName("cervical_dislocator") == (ItemId)items::CervicalDislocator);
    CHECK(ItemRegistry::get((ItemId)items::CervicalDislocator).maxStack == 1);
    CHECK(MobRenderer::itemGeometry(items::CervicalDislocator) == MobRenderer::ItemGeometry::Model);
    bool rareGun = false;
    for (const MobDef::Drop& drop : mobDef(EntityType::Boymoder).drops)
        if (drop.id == items::CervicalDislocator)
            rareGun = std::fabs(drop.chance - 0.06f) < 0.000001f && drop.chance < 0.1f;
    CHECK(rareGun);
}

// The gun's phases, its fan and damage, and the first-person pose.
void wildlifeDislocatorGun()
{
    DislocatorState g;
    g.phase = DislocatorPhase::Draw;
    DislocatorInput r;
    r.dt = 1.0f / 60.0f;
    r.grounded = true;
    dislocatorEquip(g);
    CHECK(!dislocatorCanFire(g));
    for (int i = 0; i < 60; ++i)
        tickDislocator(g, r);
    CHECK(g.phase == DislocatorPhase::Idle && g.loaded == kDislocatorCapacity);
    int shots = 0, cycles = 0, reloads = 0, vialOuts = 0, vialIns = 0;
    float firstEmptyAt = -1.0f, reloadedAt = -1.0f;
    for (int n = 0; n < 1800; ++n) {
        r.trigger = true;
        const DislocatorTick e = tickDislocator(g, r);
        const float t = static_cast<float>(n) * r.dt;
        shots += e.fired;
        cycles += e.cycled;
        vialOuts += e.vialOut;
        vialIns += e.vialIn;
        reloads += e.reloaded;
        if (e.fired && g.loaded == 0 && firstEmptyAt < 0.0f)
            firstEmptyAt = t;
        if (e.reloaded && reloadedAt < 0.0f)
            reloadedAt = t;
    }
    CHECK(shots >= 10);
    CHECK(reloads >= 4 && vialOuts - reloads >= 0 && vialOuts - reloads <= 1 && vialIns - reloads >= 0 &&
          vialIns - reloads <= 1);
    CHECK(cycles >= reloads);
    CHECK(reloadedAt - firstEmptyAt >= kDislocatorReloadTime - 0.05f);

    DislocatorState full;
    r = DislocatorInput{};
    r.dt = 1.0f / 60.0f;
    r.grounded = true;
    r.reload = true;
    tickDislocator(full, r);
    CHECK(full.phase == DislocatorPhase::Inspect);
    r.trigger = true;
    r.reload = false;
    CHECK(tickDislocator(full, r).fired && full.loaded == kDislocatorCapacity - 1);
    DislocatorState partial;
    partial.loaded = 1;
    r.trigger = false;
    r.reload = true;
    CHECK(tickDislocator(partial, r).reloadStarted && partial.phase == DislocatorPhase::Reload);

    std::vector<glm::vec3> fan;
    uint32_t seed = 7;
    dislocatorFan(g, glm::vec3(0.0f, 0.0f, -1.0f), seed, fan);
    CHECK((int)fan.size() == kDislocatorGlobs);
    bool unit = true;
    for (const glm::vec3& d : fan)
        unit = unit && std::fabs(glm::length(d) - 1.0f) < 0.0001f && d.z < -0.9f;
    CHECK(unit);
    CHECK(dislocatorGlobDamage(1.0f) > dislocatorGlobDamage(kDislocatorRange));

    bool finite = true, armsReach = true;
    for (int phase = 0; phase <= 5; ++phase)
        for (int i = 0; i <= 40; ++i) {
            DislocatorState s{};
            s.phase = static_cast<DislocatorPhase>(phase);
            s.phaseTime = static_cast<float>(i) / 40.0f * 2.9f;
            s.loaded = 2;
            s.ads = static_cast<float>(i % 3) * 0.5f;
            s.sprint = i % 5 == 0 ? 1.0f : 0.0f;
            s.walkPhase = static_cast<float>(i) * 0.4f;
            s.walkAmount = 1.0f;
            const DislocatorPose pose = dislocatorPose(s, static_cast<float>(i) * 0.1f);
            for (const VmXform* x : {&pose.gun, &pose.rightHand, &pose.leftHand, &pose.vial}) {
                const glm::quat& q = x->rot;
                const bool ok = std::isfinite(x->pos.x) && std::isfinite(x->pos.y) && std::isfinite(x->pos.z) &&
                                std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
                                std::isfinite(q.w) && std::fabs(glm::length(q) - 1.0f) < 0.001f && x->pos.z < 0.0f;
                finite = finite && ok;
            }
            armsReach = armsReach && glm::length(pose.rightHand.pos) < 1.3f && glm::length(pose.leftHand.pos) < 1.4f;
        }
    CHECK(finite);
    CHECK(armsReach);
    DislocatorState idle{};
    idle.loaded = 2;
    const DislocatorPose rest = dislocatorPose(idle, 0.0f);
    const glm::vec3 fore = rest.gun.pos + rest.gun.rot * glm::vec3(0.0f, 0.0275f, -0.275f);
    CHECK(glm::length(rest.leftHand.pos - fore) < 1e-3f);
    CHECK(rest.look.vialAttached);
    DislocatorState reloading{};
    reloading.phase = DislocatorPhase::Reload;
    reloading.phaseTime = 1.16f;
    reloading.loaded = 2;
    const DislocatorPose mid = dislocatorPose(reloading, 0.0f);
    CHECK(!mid.look.vialAttached && glm::length(mid.leftHand.pos - fore) > 0.05f);
    DislocatorState aim{};
    aim.loaded = 2;
    aim.ads = 1.0f;
    CHECK(std::abs(dislocatorPose(aim, 0.0f).gun.pos.x) < 0.02f);
    DislocatorState kick{};
    kick.loaded = 2;
    DislocatorInput shot;
    shot.dt = 1.0f / 60.0f;
    shot.grounded = true;
    shot.trigger = true;
    tickDislocator(kick, shot);
    shot.trigger = false;
    for (int i = 0; i < 3; ++i)
        tickDislocator(kick, shot);
    CHECK(dislocatorPose(kick, 0.0f).gun.pos.z > rest.gun.pos.z + 0.01f);
    CHECK(kick.ear > 0.3f);
}

// Blood pools, the curse soak, the curse on a player and the offhand lock.
void wildlifeBloodAndCurse()
{
    {
        BloodPools pools;
        pools.add({0.0f, 10.0f, 0.0f}, 0.5f, 0.0f);
        pools.add({0.1f, 10.0f, 0.0f}, 0.5f, 0.0f);
        CHECK(pools.pools().size() == 1 && pools.pools()[0].radius > 0.6f);
        pools.add({6.0f, 10.0f, 0.0f}, 0.4f, 0.0f);
        CHECK(pools.pools().size() == 2);
        pools.update(2.0f);
        CHECK(pools.standingIn({0.2f, 10.0f, 0.1f}));
        CHECK(!pools.standingIn({3.0f, 10.0f, 0.0f}) && !pools.standingIn({0.0f, 13.0f, 0.0f}));
        // An empty list fails the fade check without reading a pool that is not there.
        if (pools.pools().empty())
            selftest::report(false, "BloodPools::fade(pools.pools()[0]) > 0.99f", __FILE__, __LINE__);
        else
            CHECK(BloodPools::fade(pools.pools()[0]) > 0.99f);
        pools.update(75.0f);
        CHECK(pools.pools().empty());
    }
    {
        CurseSoak soak;
        int ticks = 0;
        bool took = false;
        while (!took && ticks < 600) {
            took = soak.tick(true, 1.0f / 60.0f, false);
            ++ticks;
        }
        CHECK(took && std::abs(ticks / 60.0f - kCurseSoakSeconds) < 0.05f);
        CHECK(!soak.tick(true, 10.0f, true));
        for (int i = 0; i < 60; ++i)
            soak.tick(true, 1.0f / 60.0f, false);
        for (int i = 0; i < 600; ++i)
            soak.tick(false, 1.0f / 60.0f, false);
        CHECK(soak.soak == 0.0f);
    }
    {
        Player p;
        p.addEffect(EffectType::RabbitCurse, 1e9f, 0);
        p.maxHealthPenalty = 4.0f;
        p.applyStatBonuses();
        CHECK(p.maxHealth == 16.0f && p.health <= 16.0f);
        p.clearEffectsExceptCurse();
        CHECK(p.hasEffect(EffectType::RabbitCurse) && p.maxHealth == 16.0f);
        p.maxHealthPenalty = 20.0f;
        p.applyStatBonuses();
        CHECK(p.maxHealth == 0.0f && p.health == 0.0f);
        p.health = 0.0f;
        p.clearEffects();
        CHECK(!p.hasEffect(EffectType::RabbitCurse) && p.maxHealth == 20.0f && p.health == 20.0f);
        CHECK(std::string(effectName(EffectType::RabbitCurse)) == "RABBIT CURSE");
    }
    {
        Inventory inv;
        inv.slot(0) = ItemStack{items::CervicalDislocator, 1};
        inv.slot(1) = ItemStack{items::Apple, 1};
        inv.offhand() = ItemStack{itemOfBlock(BlockId::Torch), 4};
        inv.selected = 0;
        CHECK(inv.offhandLocked() && inv.usableOffhand().empty() && inv.offhand().count == 4);
        inv.selected = 1;
        CHECK(!inv.offhandLocked() && inv.usableOffhand().id == itemOfBlock(BlockId::Torch));
    }
}

// Two blood globs past a village pet, then a guard firing from under water.
void wildlifeGlobsAndGunner()
{
    {
        World world;
        selftest::fillCells(world, {-12, 10, -12}, {12, 10, 12}, BlockId::Stone);
        Player player;
        selftest::placePlayer(player, {0.5f, 11.0f, 6.5f});
        Inventory inventory;
        auto mobsStore = std::make_unique<EntityManager>(world, 45325u, DimId::Overworld);
        EntityManager& mobs = *mobsStore;
        float playerHurt = 0.0f;
        mobs.onPlayerHurt = [&playerHurt](float damage, const glm::vec3&) { playerHurt += damage; };
        Entity& pet = mobs.spawn(EntityType::Kith47, {0.5f, 11.0f, -2.5f});
        pet.variant = WinterQuest::kVillagePetKith47;
        pet.homePos = pet.pos;
        const uint32_t petId = pet.netId;
        const float petHealth = pet.health;
        mobs.spawnBloodGlob({0.5f, 11.4f, -4.0f}, {0.0f, 4.0f, 22.0f}, 0, 424242u, 3.0f);
        mobs.spawnBloodGlob({0.5f, 12.6f, 6.5f}, {0.0f, -6.0f, 0.0f}, 0, 0u, 3.0f);
        for (int n = 0; n < 90; ++n)
            selftest::stepEntities(mobs, player, inventory, 1.0f / 60.0f, n / 60.0, false);
        const Entity* petAfter = selftest::findByNetId(mobs, petId);
        CHECK(petAfter && petAfter->health >= petHealth - 1e-3f);
        CHECK(playerHurt > 0.0f && playerHurt < 3.0f * 1.5f);
        CHECK(!mobs.bloodPools().pools().empty());
        CHECK(mobs.bloodPools().standingIn(player.pos));
    }
    {
        World world;
        selftest::fillCells(world, {-16, 10, -16}, {16, 10, 16}, BlockId::Sand);
        selftest::fillCells(world, {-16, 11, -16}, {16, 20, 16}, BlockId::Water);
        Player player;
        selftest::placePlayer(player, {0.5f, 12.0f, 7.5f});
        Inventory inventory;
        auto mobs = std::make_unique<EntityManager>(world, 45281u, DimId::Overworld);
        mobs->onPlayerHurt = [](float, const glm::vec3&) {};
        Entity& guard = mobs->spawn(EntityType::Boymoder, {0.5f, 13.0f, -5.0f});
        guard.health = 1000000.0f;
        const uint32_t guardId = guard.netId;
        std::vector<float> shotTimes;
        int prevGlobs = 0;
        float maxY = 0.0f;
        bool sawReloading = false;
        for (int n = 0; n < 840; ++n) {
            selftest::stepEntities(*mobs, player, inventory, 1.0f / 60.0f, n / 60.0, false);
            int globs = 0;
            for (const Entity& e : mobs->entities())
                globs += e.alive && e.type == EntityType::Projectile && e.variant == kWildlifeGlobVariant;
            if (globs > prevGlobs + 3)
                shotTimes.push_back(static_cast<float>(n) / 60.0f);
            prevGlobs = globs;
            if (const Entity* b = selftest::findByNetId(*mobs, guardId)) {
                maxY = std::max(maxY, b->pos.y + b->size.y);
                sawReloading = sawReloading || (b->variant & 4) != 0;
            }
            player.pos = glm::vec3(0.5f, 12.0f, 7.5f);
        }
        CHECK(shotTimes.size() >= 3);
        CHECK(sawReloading);
        if (shotTimes.size() >= 3) {
            CHECK(shotTimes[1] - shotTimes[0] < kDislocatorMobReloadTime * 0.5f);
            CHECK(shotTimes[2] - shotTimes[1] >= kDislocatorMobReloadTime - 0.1f);
        }
        CHECK(maxY < 21.0f);
        const Entity* after = selftest::findByNetId(*mobs, guardId);
        CHECK(after && after->displayMain == items::CervicalDislocator && after->equipMain == ITEM_NONE);
    }
}

// Where the generator puts a village on the sea floor and what it holds.
void wildlifeVillages()
{
    bool found = false;
    for (uint32_t seed : {1337u, 42u, 7u, 2026u, 9001u}) {
        auto genStore = std::make_unique<WorldGen>(seed, GenMode::Overworld, SuperflatConfig{});
        const WorldGen& gen = *genStore;
        glm::ivec3 v(0);
        if (!Structures::nearestBoymoderVillage(gen, 0, 0, v))
            continue;
        found = true;
        glm::ivec3 again(0);
        CHECK(Structures::boymoderVillageAt(gen, v.x + 3, v.z - 2, again) && again == v);
        const glm::ivec3 chestPos = Structures::boymoderShrineChest(v);
        // lootKindAt gives the kind as a byte; the failure line names the kind.
        selftest::report(Structures::lootKindAt(gen, chestPos) == LootKind::BoymoderShrineChest,
                         "Structures::lootKindAt(gen, chestPos) == LootKind::BoymoderShrineChest", __FILE__, __LINE__);
        int raidSummoners = 0;
        for (const ItemStack& st : LootTable::roll(LootKind::BoymoderShrineChest, 1234u))
            if (st.id == items::HomeroomRaidActivator)
                raidSummoners += st.count;
        CHECK(raidSummoners == 1);
        const auto aStore = wildlifeChunkAt(gen, chestPos.x, chestPos.z);
        const auto bStore = wildlifeChunkAt(gen, chestPos.x, chestPos.z);
        const Chunk& a = *aStore;
        const Chunk& b = *bStore;
        const int lx = floormod(chestPos.x, CHUNK_W), lz = floormod(chestPos.z, CHUNK_W);
        CHECK(a.getBlock(lx, chestPos.y, lz) == BlockId::Chest);
        CHECK(a.getBlock(lx, chestPos.y + 3, lz) == BlockId::Water);
        const glm::ivec3 lamp(v.x + 2, v.y + 1, v.z + 2);
        const auto litStore = wildlifeChunkAt(gen, lamp.x, lamp.z);
        Chunk& lit = *litStore;
        Lighting::computeChunk(lit);
        const int lampX = wildlifeFloorMod(lamp.x), lampZ = wildlifeFloorMod(lamp.z);
        const int waterX = lampX == 15 ? 14 : lampX + 1;
        CHECK(lit.getBlock(waterX, lamp.y, lampZ) == BlockId::Water);
        CHECK(lit.getBlockLight(waterX, lamp.y, lampZ) > 0);
        bool same = true;
        for (int y = 1; y <= 255 && same; ++y)
            for (int z = 0; z < CHUNK_W; ++z)
                for (int x = 0; x < CHUNK_W; ++x)
                    same = same && a.getBlock(x, y, z) == b.getBlock(x, y, z);
        CHECK(same);
        const glm::ivec3 statue(v.x - 5, v.y + 1, v.z);
        const auto scStore = wildlifeChunkAt(gen, statue.x, statue.z);
        const Chunk& sc = *scStore;
        CHECK(sc.getBlock(floormod(statue.x, CHUNK_W), statue.y, floormod(statue.z, CHUNK_W)) == BlockId::CrystalBookcase);
        const glm::ivec3 hut = Structures::boymoderHutCenter(v, 0);
        const auto hcStore = wildlifeChunkAt(gen, hut.x, hut.z);
        const Chunk& hc = *hcStore;
        CHECK(hc.getBlock(floormod(hut.x, CHUNK_W), hut.y + 3, floormod(hut.z, CHUNK_W)) == BlockId::Lumenite);
        break;
    }
    CHECK(found);
}

} // namespace

void testWildlifeUpdate()
{
    selftest::describe("wildlife update (fish, boymoders, Cervical Dislocator)");
    BlockRegistry::init();
    ItemRegistry::init();
    wildlifeSpeciesAndMobs();
    wildlifeDislocatorGun();
    wildlifeBloodAndCurse();
    wildlifeGlobsAndGunner();
    wildlifeVillages();
}

} // namespace tevak2
