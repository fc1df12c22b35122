/*
 * Checks the gun's item and recipe entries, the addresses that lead to pockets, the shot that
 * opens a portal, and the terrain and saved state behind it. An address made from a world seed and
 * a serial is the thread through it all: it picks the profile, the generator's output and the save
 * directory. The registries are filled first because the later checks look up blocks and items.
 * Two addresses from the same seed are then carried into the save checks, where neither pocket may
 * see the other's contents.
 */
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/Tile.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/portalguns/JorvPocket.h"
#include "game/portalguns/JorvPortalShot.h"
#include "game/portalguns/PortalFluid.h"
#include "level/LevelData.h"
#include "render/MobRenderer.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>

namespace tevak2 {

namespace {

// Runs 20 ticks of 0.05, a total of 1.0, which the callers rely on to finish the flight and leave
// an opening.
void fireJorvShot(JorvPortalShot& shot, const World& world, const glm::vec3& from, float scale)
{
    shot.fire(from, {0.0f, 0.0f, -1.0f}, 0, false, scale);
    for (int i = 0; i < 20; ++i)
        shot.tick(world, 0.05f);
}

// Probes with a segment two blocks long, from one block on the +z side of the body to one on the
// -z side. That fits the shots here, which all travel along -z. The crossing parameter t is thrown
// away.
bool crossesOpening(const PortalOpening& o, const glm::vec3& body)
{
    float t = 0.0f;
    return portalCrossed(o, body + glm::vec3(0, 0, 1), body - glm::vec3(0, 0, 1), t);
}

// Saving is on, so whatever one Dimension writes for an address is found by the next one built
// with the same root and address.
std::unique_ptr<Dimension> jorvPocketAt(const std::string& root, uint32_t address)
{
    return std::make_unique<Dimension>(DimId::JorvPocket, address, jorvPocketDirectory(root, address), true,
                                       GenMode::Overworld, SuperflatConfig{});
}

void checkJorvShots()
{
    auto world = std::make_unique<World>();
    JorvPortalShot shot;
    shot.fire({0, 5, 0}, {0, 0, -1}, 0, false, 1.0f);
    CHECK(shot.flying && !shot.opening.open);
    // A single tick must carry the shot more than one block without opening it; the 20 ticks after
    // that must end the flight in mid-air, since this world is still empty.
    shot.tick(*world, 0.05f);
    CHECK(shot.flying && shot.position.z < -1.0f);
    for (int i = 0; i < 20; ++i)
        shot.tick(*world, 0.05f);
    CHECK(!shot.flying && shot.opening.open && shot.opening.openT == 1.0f);
    CHECK(crossesOpening(shot.opening, shot.opening.center));

    // A stone floor whose top is at y = 1, under the whole path of the shots that follow.
    for (int x = -2; x <= 2; ++x)
        for (int z = -12; z <= 1; ++z)
            world->setBlock(x, 0, z, BlockId::Stone);
    fireJorvShot(shot, *world, {0, 2.62f, 0}, 1.0f);
    CHECK(shot.opening.open);
    // Shots start 1.62 * s above the floor, and a body point 0.9 * s above it must pass through
    // the opening. For s = 0.225 that is a start at y 1.3645 and a body at 1.2025; for s = 1.75 it
    // is 3.835 and 2.575. The opening therefore has to suit very small and very large shooters.
    for (const float s : {0.225f, 0.45f, 1.0f, 1.75f}) {
        fireJorvShot(shot, *world, {0, 1 + 1.62f * s, 0}, s);
        CHECK(shot.opening.open);
        CHECK(crossesOpening(shot.opening, {0, 1 + 0.9f * s, shot.opening.center.z}));
    }
}

void checkJorvGeneration()
{
    // Indexed by address % 5, so addresses 100 to 104 visit each entry once, starting with
    // CrystalIsles for 100.
    static const Biome kExpected[5] = {Biome::CrystalIsles, static_cast<Biome>(48), static_cast<Biome>(34),
                                       Biome::LavenderCliffs, Biome::JadeCity};
    for (uint32_t address = 100; address <= 104; ++address) {
        // Two separate generators for one address must fill a chunk identically, which shows that
        // terrain depends on the address and not on leftover state.
        const WorldGen first(address, GenMode::JorvPocket, SuperflatConfig{});
        const WorldGen twin(address, GenMode::JorvPocket, SuperflatConfig{});
        CHECK(first.allowsNaturalDisasters() == (jorvDimensionProfile(address).storm == 2));
        Chunk a({0, 0}), b({0, 0});
        first.generateChunk(a);
        twin.generateChunk(b);
        int solids = 0;
        bool same = true;
        for (int y = 0; y < 256; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    const BlockId ba = a.getBlock(x, y, z);
                    solids += ba != BlockId::Air ? 1 : 0;
                    same = same && ba == b.getBlock(x, y, z);
                }
        // More than 1024 non-air blocks, the equivalent of four full layers. Liquids count too.
        CHECK(solids > 16 * 16 * 4);
        CHECK(same);
        // Finds the highest place in column (0, 0) with a solid floor and two cells free of solids
        // and liquids. The scan starts at 254 so that the head cell, y + 1, stays within 255;
        // landing stays 0 if there is no such place.
        int landing = 0;
        for (int y = 254; y >= 2 && landing == 0; --y) {
            const BlockDef& below = BlockRegistry::get(a.getBlock(0, y - 1, 0));
            const BlockDef& feet = BlockRegistry::get(a.getBlock(0, y, 0));
            const BlockDef& head = BlockRegistry::get(a.getBlock(0, y + 1, 0));
            if (below.solid && !feet.solid && !feet.liquid && !head.solid && !head.liquid)
                landing = y;
        }
        CHECK(landing > 1);
        CHECK(first.biomeAt(0, 0) == kExpected[address % 5]);
    }
}

// Writes the pocket and return fields to a level file and reads them into a fresh LevelData, so a
// field that is not stored comes back without its value and fails.
void checkJorvReturnFields(uint32_t a)
{
    LevelData saved;
    saved.jorvPocketSeed = a;
    saved.jorvPocketSerial = 7;
    saved.jorvReturnValid = true;
    saved.jorvReturnDim = 12;
    saved.jorvReturnX = 14.25;
    saved.jorvReturnY = 88.5;
    saved.jorvReturnZ = -7.75;
    LevelData loaded;
    const ScratchFolder scratch("tevak2-jorv-portal");
    const std::string file = scratch.path + "/level.dat";
    CHECK(saveLevel(file, saved));
    CHECK(loadLevel(file, loaded));
    CHECK(loaded.jorvPocketSeed == a && loaded.jorvPocketSerial == 7);
    CHECK(loaded.jorvReturnValid && loaded.jorvReturnDim == 12);
    CHECK(std::fabs(loaded.jorvReturnX - 14.25) < 1e-9);
    CHECK(std::fabs(loaded.jorvReturnY - 88.5) < 1e-9);
    // The saved z is -7.75, so adding 7.75 brings the difference to zero.
    CHECK(std::fabs(loaded.jorvReturnZ + 7.75) < 1e-9);
}

// Fills pocket a, closes it, opens it again and compares, with pocket b beside it under the same
// root to show that the two stay apart.
void checkJorvPocketState(uint32_t a, uint32_t b)
{
    const ScratchFolder scratch("tevak2-jorv-state");
    const std::filesystem::path root = scratch.path;
    const glm::ivec3 chest(2, 114, 3), grave(4, 114, 5), hub(6, 114, 7), machine(8, 114, 9);
    auto first = jorvPocketAt(root.string(), a);
    CHECK(!first->jorvStateRestored);
    // Entity gravity is the genome's value divided by 30, so a gravity of 15 gives a scale of 0.5.
    CHECK(std::fabs(first->entities->gravityScale() - first->cm->gen().jorvGenome()->env.gravity / 30.0f) < 1e-5f);
    first->containers.at(chest)[0] = ItemStack{items::PortalGun, 1};
    first->graves.set(grave, {ItemStack{items::JorvsPortalGun, 1}});
    first->automationVaults.add(hub, items::PortalGun, 40000);
    first->automationVaults.setOrder(hub, machine, 2, 9, true);
    Entity& cow = first->entities->spawn(EntityType::Cow, {1.0f, 114.0f, 1.0f});
    cow.tamed = true;
    cow.leashed = true;
    cow.inventory = {ItemStack{items::PortalGun, 1}};
    FluidParcel parcel;
    parcel.fluid = BlockId::Water;
    parcel.volume = 4;
    parcel.pos = {2.0f, 116.0f, 3.0f};
    parcel.vel = {8.0f, 12.0f, -4.0f};
    parcel.age = 0.25f;
    CHECK(first->fluid->launch(parcel, 0.0));
    CHECK(first->saveJorvState());

    auto other = jorvPocketAt(root.string(), b);
    CHECK(!other->jorvStateRestored && other->containers.entries.empty() && other->entities->entities().empty());
    other->containers.at(chest)[0] = ItemStack{items::JorvsPortalGun, 1};
    // Pocket b gets no saveJorvState call, yet its item is expected after reopening, so destroying
    // a Dimension must write its state as well.
    other.reset();
    // Both are closed before reopening, so no directory has two live dimensions working on it.
    first.reset();

    first = jorvPocketAt(root.string(), a);
    other = jorvPocketAt(root.string(), b);
    CHECK(first->jorvStateRestored && other->jorvStateRestored);
    CHECK(first->flyingFluidRestored && other->flyingFluidRestored);
    CHECK(first->fluid->airborneVolume(BlockId::Water) == 4 && other->fluid->parcels().empty());
    // front() on an empty vector is undefined, so the details are read only if a parcel came back.
    // Exact comparison is fine: these values have exact float forms and nothing ticks between
    // saving and loading.
    if (!first->fluid->parcels().empty()) {
        const FluidParcel& p = first->fluid->parcels().front();
        CHECK(p.pos == glm::vec3(2.0f, 116.0f, 3.0f) && p.vel == glm::vec3(8.0f, 12.0f, -4.0f));
        CHECK(p.age == 0.25f);
    }
    CHECK(first->containers.at(chest)[0].id == items::PortalGun);
    CHECK(other->containers.at(chest)[0].id == items::JorvsPortalGun);
    CHECK(first->graves.exists(grave) && !other->graves.exists(grave));
    CHECK(first->automationVaults.count(hub, items::PortalGun) == 40000);
    const AutomationVaultStore::MachineControl* order = first->automationVaults.control(hub, machine);
    CHECK(order != nullptr && order->amount == 9 && order->repeating);
    const std::vector<Entity>& mobs = first->entities->entities();
    CHECK(mobs.size() == 1);
    if (!mobs.empty()) {
        CHECK(mobs[0].type == EntityType::Cow && mobs[0].tamed && mobs[0].leashed);
        CHECK(mobs[0].inventory.size() == 1 && mobs[0].inventory[0].id == items::PortalGun);
    }
    other.reset();
    first.reset();
}

} // namespace

void testJorvPortalGun()
{
    selftest::describe("Jorv portal gun: addressed dimensions and return save");
    BlockRegistry::init();
    ItemRegistry::init();
    CHECK(kJorvMaxSamples == 12);
    CHECK(kJorvMaxTuned == 4);

    const ItemDef& gun = ItemRegistry::get(items::JorvsPortalGun);
    CHECK(gun.maxStack == 1);
    CHECK(gun.icon == static_cast<uint16_t>(Tile::IconJorvsPortalGun));
    CHECK(std::string(gun.name) == "jorvs_portal_gun");
    // Stays false when no recipe yields the gun.
    bool forged = false;
    for (const Recipe& r : Crafting::recipes()) {
        if (r.out.id != items::JorvsPortalGun)
            continue;
        CHECK(r.out.count == 1);
        forged = r.station == Station::InfernoForge;
    }
    CHECK(forged);

    // The address must be repeatable and must depend on both arguments: serials 1 and 2 differ
    // under seed 1337, and seeds 1337 and 1338 differ at serial 1.
    const uint32_t a = jorvPocketAddress(1337, 1), b = jorvPocketAddress(1337, 2);
    CHECK(a != 0);
    CHECK(jorvPocketAddress(1337, 1) == a);
    CHECK(b != a);
    CHECK(jorvPocketAddress(1338, 1) != a);
    CHECK(jorvPocketDirectory("/tmp/world", a).find("/DIM-JORV-") != std::string::npos);
    CHECK(std::string(jorvPocketProfileName(a)).size() > 4);
    CHECK(MobRenderer::itemGeometry(items::PortalGun) == MobRenderer::ItemGeometry::Model &&
          MobRenderer::itemGeometry(items::JorvsPortalGun) == MobRenderer::ItemGeometry::Model);

    std::unordered_set<uint32_t> addresses;
    std::unordered_set<int32_t> gravities, sizes, skies, surfaces, storms;
    for (uint32_t i = 1; i <= 1024; ++i) {
        const uint32_t address = jorvPocketAddress(1337, i);
        // insert reports false for a repeated address, so one collision among the 1024 serials
        // fails here.
        CHECK(addresses.insert(address).second);
        const JorvDimensionProfile p = jorvDimensionProfile(address);
        CHECK(p.gravity >= 5.0f && p.gravity <= 48.0f && p.playerScale >= 0.45f && p.playerScale <= 1.75f);
        CHECK(p.caveThreshold >= 0.3f && p.caveThreshold <= 0.75f);
        CHECK(BlockRegistry::get(p.surface).solid);
        // Floats are cut to integer buckets so that tiny differences do not pass as variety:
        // gravities 12.504 and 12.509 both land in 1250.
        gravities.insert(static_cast<int32_t>(p.gravity * 100.0f));
        sizes.insert(static_cast<int32_t>(p.playerScale * 100.0f));
        skies.insert(static_cast<int32_t>(p.sky[0] * 1000.0f));
        surfaces.insert(static_cast<int32_t>(p.surface));
        storms.insert(p.storm);
    }
    // Player scales from 0.45 to 1.75 give about 131 buckets, so more than 100 means that most of
    // the range is really used.
    CHECK(gravities.size() > 500 && sizes.size() > 100 && skies.size() > 100);
    CHECK(surfaces.size() >= 10 && storms.size() == 4);

    checkJorvShots();
    checkJorvGeneration();
    checkJorvReturnFields(a);
    checkJorvPocketState(a, b);
}

} // namespace tevak2
