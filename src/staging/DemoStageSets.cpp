/*
 * Builds the sets and previews of the demo stage by writing blocks, entities, containers and
 * inventory slots straight into the current dimension and session. stageDemoSet picks at most one
 * set, while stagePreviewSwitches runs the previews one phase at a time so the caller can put its
 * own steps between phases. In the sets sy is the ground layer, so things stand at sy + 1, and the
 * camera mostly looks from the -z side. Block edits are followed by a relight or a warm-up, and
 * the camera pose usually comes last. The gallery and armour helpers only compute lists, and
 * stageWildlifeCapture works apart from the stage column and returns a status.
 */
#include "staging/DemoStageSets.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/FishSpecies.h"
#include "entity/MobData.h"
#include "block/ItemRegistry.h"
#include "game/explosives/TntSystem.h"
#include "game/sidemodes/BusDrive.h"
#include "game/portalguns/JorvSample.h"
#include "ui/InventoryScreen.h"
#include "world/dynamics/FireSystem.h"
#include "world/structures/LootTable.h"
#include "player/ChiselDemo.h"
#include "session/Session.h"
#include "dimension/PortalArrival.h"
#include "session/play/CommandActions.h"
#include "staging/StagingEditors.h"
#include "server/WinterQuestInPlay.h"
#include "session/run/WorldWiring.h"
#include "session/world/Streaming.h"
#include "util/Log.h"
#include "world/structures/Structures.h"
#include "world/ChunkManager.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/PowerGrid.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

// The type is the raw number of an EntityType. The returned reference is for setting up this one
// entity; copy what you need from it before spawning the next.
Entity& setsSpawn(Session& s, int type, const glm::vec3& at, float yaw)
{
    Entity& e = currentDimension(s.world)->entities->spawn(static_cast<EntityType>(type), at);
    e.yaw = yaw;
    return e;
}

void setsSlot(Session& s, int slot, int item, int count)
{
    s.world.inventory.slot(slot) = ItemStack(static_cast<ItemId>(item), count);
}

// Pose P: flying, camera synced, chunks warmed up when asked, then the look.
void setsPose(Session& s, const glm::vec3& p, const glm::vec3& look, bool warm)
{
    s.world.player.pos = p;
    s.world.player.flying = true;
    s.world.player.syncCamera();
    if (warm)
        warmUpChunksAt(s, p);
    s.world.player.camera.lookAt(look);
}

// Placed: the flying flag stays as it is.
void setsPlace(Session& s, const glm::vec3& p, const glm::vec3& look)
{
    s.world.player.pos = p;
    s.world.player.syncCamera();
    s.world.player.camera.lookAt(look);
}

// Relights and remeshes the loaded chunks that a square of radius r touches. The shift by 4 rounds
// down for negative blocks too: with sx 5 and r 12 it runs from -7 >> 4 = -1 to 17 >> 4 = 1, three
// chunks across. The relights are processed at once, so the first picture does not show the old
// light.
void setsRelight(Session& s, int sx, int sz, int r)
{
    Dimension& d = *currentDimension(s.world);
    for (int cz = (sz - r) >> 4; cz <= (sz + r) >> 4; ++cz)
        for (int cx = (sx - r) >> 4; cx <= (sx + r) >> 4; ++cx) {
            if (!d.world.getChunk(ChunkPos{cx, cz}))
                continue; // the warm-up lights it when it loads
            d.world.queueRelight(ChunkPos{cx, cz});
            d.cm->markRemesh(ChunkPos{cx, cz});
        }
    d.world.processRelights(64);
}

// Machines keep their counters in the same slot array as their items, so a counter's index must be
// one the machine does not use for an item.
void setsCounter(ContainerStore::Slots& slots, int slot, int value)
{
    MachineSlots::setState(slots[static_cast<size_t>(slot)], value);
}

void stageJadeTechSet(Session& s, int sx, int sy, int sz)
{
    // This first pose only moves the player over the stage. The ground below is then warmed up, so
    // that the chunks are there before blocks are written into them.
    setsPose(s, {sx + 0.5f, sy + 6.0f, sz + 0.5f}, {sx + 0.5f, sy + 1.0f, sz + 0.5f}, false);
    warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 0.5f});
    World& w = currentDimension(s.world)->world;
    const int y0 = sy + 1;
    // Lays a marble floor of 25 by 25 blocks at sy and clears the 13 layers above it, so neither
    // hills nor trees stand in the machines.
    for (int z = sz - 12; z <= sz + 12; ++z)
        for (int x = sx - 12; x <= sx + 12; ++x) {
            w.setBlock(x, y0 - 1, z, BlockId::LavenderMarble);
            for (int y = y0; y <= y0 + 12; ++y)
                w.setBlock(x, y, z, BlockId::Air);
        }
    // Offsets from here are dx and dz at floor level. The main wire runs along dz 0 from block 200
    // to block 228, with one branch to the 229 at (1, 4) and one to the 227 at (-1, -3).
    const glm::ivec3 base{sx, y0, sz};
    const BlockId wire = static_cast<BlockId>(226);
    setBlockAtOffset(s.world, base, -4, 0, static_cast<BlockId>(200), 2);
    for (int dx = -3; dx <= 1; ++dx)
        setBlockAtOffset(s.world, base, dx, 0, wire, 0);
    for (int dz = 1; dz <= 3; ++dz)
        setBlockAtOffset(s.world, base, 1, dz, wire, 0);
    setBlockAtOffset(s.world, base, -1, -1, wire, 0);
    setBlockAtOffset(s.world, base, -1, -2, wire, 0);
    // A separate stretch that shares no cell with the main wire; it leads to the second 229, which
    // is given a charge of 0 below.
    for (int dx = 3; dx <= 5; ++dx)
        setBlockAtOffset(s.world, base, dx, -2, wire, 0);
    setBlockAtOffset(s.world, base, 2, 0, static_cast<BlockId>(228), 2);
    setBlockAtOffset(s.world, base, 1, 4, static_cast<BlockId>(229), 2);
    setBlockAtOffset(s.world, base, -1, -3, static_cast<BlockId>(227), 2);
    setBlockAtOffset(s.world, base, 6, -2, static_cast<BlockId>(229), 2);
    for (int y = y0 - 8; y <= y0 - 2; ++y)
        w.setBlock(sx - 1, y, sz - 3, static_cast<BlockId>(64)); // the crude under the derrick
    // Sets the machine's charge and returns its slots, so each machine's items and counters can be
    // filled in right after it. The blocks are already placed at this point.
    ContainerStore::Slots& chamber = setElenAtOffset(s.world, base, -4, 0, 24000);
    chamber[1] = ItemStack(static_cast<ItemId>(449), 16);
    setsCounter(chamber, 23, 500);
    setsCounter(chamber, 24, 800);
    ContainerStore::Slots& refinery = setElenAtOffset(s.world, base, 2, 0, 12000);
    refinery[0] = ItemStack(static_cast<ItemId>(748), 4);
    refinery[2] = ItemStack(static_cast<ItemId>(591), 6);
    setElenAtOffset(s.world, base, 1, 4, 10000)[0] = ItemStack(static_cast<ItemId>(19), 8);
    setElenAtOffset(s.world, base, -1, -3, 6666);
    setElenAtOffset(s.world, base, 6, -2, 0)[0] = ItemStack(static_cast<ItemId>(19), 4);
    setsRelight(s, sx, sz, 12);
    // Pairs of item id and count, one for each hotbar slot from left to right.
    const int hotbar[9][2] = {{226, 32}, {748, 8}, {591, 8}, {750, 1}, {749, 1}, {227, 1}, {228, 1}, {229, 1}, {200, 1}};
    for (int i = 0; i < 9; ++i)
        setsSlot(s, i, hotbar[i][0], hotbar[i][1]);
    setsSlot(s, Inventory::OFFHAND, 749, 1);
    setsSlot(s, 39, 750, 1); // the feet armour slot
    // Both views look from the +z side, unlike most sets here: the readout view stands 2.7 blocks
    // from block 228, the other takes in the whole net from a corner.
    if (s.world.args.techReadout)
        setsPose(s, {sx + 0.5f, y0 + 1.6f, sz + 3.2f}, {sx + 2.5f, y0 + 0.5f, sz + 0.5f}, true);
    else
        setsPose(s, {sx - 3.5f, y0 + 2.6f, sz + 5.0f}, {sx + 0.0f, y0 + 0.6f, sz + 0.0f}, true);
}

void stageFishSet(Session& s, int sx, int sy, int sz)
{
    for (int k = 0; k < 18; ++k) {
        // Two rows of nine, 1.6 blocks apart: fish 0 stands at sx - 6.4, fish 8 at sx + 6.4, and
        // fish 9 starts again at sx - 6.4 in the row 1.9 behind.
        const glm::vec3 at{sx - 6.4f + 1.6f * static_cast<float>(k % 9), sy + 1.02f, sz + 0.5f + (k >= 9 ? 1.9f : 0.0f)};
        Entity& fish = setsSpawn(s, 4, at, -90.0f);
        fish.variant = static_cast<uint8_t>(k);
        // The species scale multiplies the size that the spawn gave, so the fish keep their
        // relative sizes in the lineup.
        fish.size *= fishSpecies(static_cast<uint8_t>(k)).scale;
    }
    setsPlace(s, {sx + 0.5f, sy + 3.4f, sz - 6.5f}, {sx + 0.5f, sy + 1.1f, sz + 1.3f});
}

void stageBoymoderSet(Session& s, int sx, int sy, int sz)
{
    const glm::vec3 c{sx + 0.5f, sy + 1.0f, sz + 0.5f};
    const float offsets[3] = {-3.2f, -1.6f, 0.0f};
    const uint8_t variants[3] = {2, 2, 4};
    for (int i = 0; i < 3; ++i) {
        Entity& e = setsSpawn(s, 154, c + glm::vec3(offsets[i], 0.0f, 0.0f), -90.0f);
        e.variant = variants[i];
        // The group shares the stage centre as home, and these three get a radius of 18 around it.
        e.homePos = c;
        e.homeRadius = 18.0f;
        e.displayMain = 974;
    }
    setsSpawn(s, 155, c + glm::vec3(1.9f, 0.0f, 0.0f), -90.0f).homePos = c;
    for (const glm::vec3 off : {glm::vec3(3.1f, 0.0f, -0.8f), glm::vec3(4.0f, 0.0f, 0.6f)}) {
        Entity& e = setsSpawn(s, 47, c + off, -90.0f);
        e.variant = 64;
        e.homePos = c;
    }
    setsPlace(s, {sx + 0.3f, sy + 2.2f, sz - 5.0f}, {sx + 0.3f, sy + 1.1f, sz + 0.5f});
}

// Three kinds have a set of their own and return early. Any other kind gets the same hotbar and a
// level view, and "pools" adds blood and a wounded player to that.
void stageWildlifeSet(Session& s, int sx, int sy, int sz)
{
    const std::string& kind = s.world.args.wildlife;
    if (kind == "fish") {
        stageFishSet(s, sx, sy, sz);
        return;
    }
    if (kind == "boymoders") {
        stageBoymoderSet(s, sx, sy, sz);
        return;
    }
    if (kind == "gunmodel") {
        // The drop waits in the pending list until the next update.
        EntityManager& em = *currentDimension(s.world)->entities;
        em.spawnDrop({sx + 0.5f, sy + 1.1f, sz + 0.5f}, 974, 1, glm::vec3(0.0f));
        // Takes the drop just queued from the back of the pending list, so nothing else may be
        // spawned between the two lines. The huge lifetime keeps it from expiring while the
        // picture is being prepared.
        Entity& drop = em.mutablePending().back();
        drop.lifetime = 1000000.0f;
        setsPose(s, {sx + 0.5f, sy + 0.5f, sz - 2.3f}, {sx + 0.5f, sy + 1.45f, sz + 0.5f}, false);
        return;
    }
    setsSlot(s, 0, 974, 1);
    setsSlot(s, 1, 975, 4);
    setsSlot(s, 2, 976, 4);
    setsSlot(s, 3, 673, 1);
    setsSlot(s, Inventory::OFFHAND, 25, 8);
    const bool pools = kind == "pools";
    if (pools) {
        EntityManager& em = *currentDimension(s.world)->entities;
        // Indexed by row, then place in the row; each pair is a size and an age. Three sizes and
        // four ages run in step through the ten pools, so no pair comes twice: row 1, place 2 is
        // 0.47 with age 64.
        const float sizeAge[2][5][2] = {{{0.35f, 0.2f}, {0.47f, 3.0f}, {0.59f, 20.0f}, {0.35f, 64.0f}, {0.47f, 0.2f}},
                                        {{0.59f, 3.0f}, {0.35f, 20.0f}, {0.47f, 64.0f}, {0.59f, 0.2f}, {0.35f, 3.0f}}};
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < 5; ++k)
                em.mutableBloodPools().add(
                    {sx - 2.1f + 1.3f * static_cast<float>(k), sy + 1.02f, sz + (row == 0 ? 3.0f : 4.6f)},
                    sizeAge[row][k][0], sizeAge[row][k][1]);
        const glm::vec3 globVel{0.0f, -2.0f, 8.0f};
        em.spawnBloodGlob({sx - 1.0f, sy + 1.8f, sz + 2.0f}, globVel, 0, 0, 1.0f);
        // Each of these globs starts a step higher than the one before, from sy + 0.1 to sy + 0.4,
        // so that with equal velocity they do not travel in one line.
        for (int k = 0; k < 4; ++k)
            em.spawnBloodGlob({sx - 0.5f + 0.5f * static_cast<float>(k), sy + 0.1f * static_cast<float>(k + 1), sz + 2.0f},
                              globVel, 0, 0, 1.0f);
        s.world.player.addEffect(static_cast<EffectType>(20), 1e9f, 0);
        s.world.player.maxHealthPenalty = 6.0f;
        // The penalty is only a field until the bonuses are applied again, so this call has to
        // follow it.
        s.world.player.applyStatBonuses();
    }
    s.world.player.pos = {sx + 0.5f, sy + 1.0f, sz - 1.0f};
    s.world.player.syncCamera();
    // Yaw 90 faces +z. The pools lie 4 and 5.6 blocks ahead of the player, hence the steeper
    // downward pitch for them.
    s.world.player.camera.yaw = 90.0f;
    s.world.player.camera.pitch = pools ? -28.0f : -4.0f;
    s.world.player.syncCamera();
}

void stageChiselSet(Session& s, int sx, int sy, int sz)
{
    stampChiselShowroom(currentDimension(s.world)->world, sx, sy, sz);
    setsRelight(s, sx, sz, 10);
    // The showroom is to be tried at once: a chisel in hand and planks to carve.
    setsSlot(s, s.world.inventory.selected, items::Chisel, 1);
    setsSlot(s, Inventory::OFFHAND, itemOfBlock(BlockId::Planks), 16);
    // The warm-up is centred on the showroom and not on the camera, so the pose below asks for
    // none of its own.
    warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 2.0f});
    setsPose(s, {sx + 0.5f, sy + 3.2f, sz - 5.0f}, {sx + 0.62f, sy + 1.5f, sz - 1.5f}, false);
}

void stageTntSet(Session& s, int sx, int sy, int sz)
{
    Dimension& d = *currentDimension(s.world);
    World& w = d.world;
    // Rebuilds 37 by 37 blocks of ground: grass at sy, three layers of dirt, stone from sy - 4
    // down to sy - 8, and 14 layers of air. The blasts then always cut into the same ground,
    // whatever the terrain was.
    for (int z = sz - 18; z <= sz + 18; ++z)
        for (int x = sx - 18; x <= sx + 18; ++x) {
            for (int y = sy - 8; y <= sy + 14; ++y)
                w.setBlock(x, y, z, y > sy ? BlockId::Air : y == sy ? BlockId::Grass
                                                 : y >= sy - 3 ? BlockId::Dirt : BlockId::Stone);
        }
    setsRelight(s, sx, sz, 18);
    // The charge lies two blocks under the grass, and the chest sits two blocks to its side and
    // one higher, with its contents stored before the blast.
    const glm::ivec3 buried{sx, sy - 2, sz + 6};
    w.setBlock(buried.x, buried.y, buried.z, BlockId::Tnt);
    ContainerStore::Slots chest{};
    chest[0] = ItemStack(static_cast<ItemId>(453), 12);
    chest[1] = ItemStack(static_cast<ItemId>(485), 30);
    chest[2] = ItemStack(static_cast<ItemId>(451), 20);
    w.setBlock(sx + 2, sy - 1, sz + 6, BlockId::Chest);
    d.containers.set({sx + 2, sy - 1, sz + 6}, chest);
    if (d.tnt) {
        // A stand-in far off listens to the first blast, so the player takes no harm.
        Player listener = s.world.player;
        listener.pos = {sx + 0.5f, sy + 1.0f, sz - 60.0f};
        Inventory empty;
        // A fuse of 0 with one short update sets the charge off at once. The four entity steps
        // that follow add 0.2 seconds, so what the blast queued is already in motion.
        d.tnt->ignite(buried, 0.0f);
        d.tnt->update(listener, 0.01f);
        for (int k = 0; k < 4; ++k)
            d.entities->update(listener, empty, 0.05f, s.world.now, false, false, false, {}, s.world.weather.timeOfDay);
    }
    // Block id, x offset and fuse for each charge. The fuses rise by 15 from 30 to 105, so the row
    // goes off one by one in the +x direction. It is placed after the first blast, which therefore
    // cannot disturb it.
    const int row[6][3] = {{30, -5, 30}, {149, -3, 45}, {156, -1, 60}, {155, 1, 75}, {153, 3, 90}, {168, 5, 105}};
    for (const auto& charge : row) {
        const glm::ivec3 cell{sx + charge[1], sy + 1, sz - 2};
        w.setBlock(cell.x, cell.y, cell.z, static_cast<BlockId>(charge[0]));
        if (d.tnt)
            d.tnt->ignite(cell, static_cast<float>(charge[2]));
    }
    warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 2.0f});
    setsPose(s, {sx + 0.5f, sy + 5.5f, sz - 11.0f}, {sx + 0.5f, sy - 0.5f, sz + 4.0f}, false);
}

// Raw EntityType numbers in standing order, along +x. stageCreatureSets raises the creature at
// index 29, type 27, by its position, so an entry added before it would pass the lift on to
// another creature; the count 34 is repeated there too.
constexpr int kSetsLineup[34] = {0,  1,  4,  5,  6,  7,  8,  10, 11, 12, 13, 26, 14, 15, 98, 110, 111,
                                 113, 23, 24, 84, 16, 17, 18, 19, 20, 21, 22, 28, 27, 37, 38, 32, 129};

// Levels a square of 29 by 29 blocks: grass at sy on dirt, and 12 layers of air above. Callers
// warm the chunks up first, so that there is something to write into.
void clearCreatureStage(Session& s, int sx, int sy, int sz)
{
    World& w = currentDimension(s.world)->world;
    for (int z = sz - 14; z <= sz + 14; ++z)
        for (int x = sx - 14; x <= sx + 14; ++x) {
            for (int y = sy + 1; y <= sy + 12; ++y)
                w.setBlock(x, y, z, BlockId::Air);
            w.setBlock(x, sy, z, BlockId::Grass);
            w.setBlock(x, sy - 1, z, BlockId::Dirt);
        }
    setsRelight(s, sx, sz, 14);
}

// Shows up to six mobs in two rows of three, 4 blocks apart, with the second row 3.3 blocks
// further back. Mob 4, for example, stands at sx in the back row.
void stageGallery(Session& s, int sx, int sy, int sz)
{
    const std::vector<int> mobs = galleryPage(s.world.args.mobGallery);
    for (size_t i = 0; i < mobs.size(); ++i) {
        const glm::vec3 at{sx - 4.0f + 4.0f * static_cast<float>(i % 3), sy + 1.0f, sz + (i >= 3 ? 3.3f : 0.0f)};
        Entity& e = setsSpawn(s, mobs[i], at, -72.0f);
        const EntityType type = static_cast<EntityType>(mobs[i]);
        if (isPassive(type)) {
            const glm::vec3 box = mobDef(type).size;
            const float size = std::max({box.x, box.y, box.z});
            // Scales by the longest side of the body. A side of 3.4 gives 0.5 and so fits 1.7
            // blocks; a side of 1 keeps its size because of the cap at 1. Tiny ones of 0.1 or less
            // are enlarged 17 times, or they would hardly be seen.
            e.size *= size <= 0.1f ? 17.0f : std::min(1.7f / size, 1.0f);
        }
    }
    setsPlace(s, {sx + 0.5f, sy + 4.3f, sz - 8.0f}, {sx + 0.5f, sy + 1.2f, sz + 1.4f});
}

void stageNeighbourSet(Session& s, int sx, int sy, int sz)
{
    World& w = currentDimension(s.world)->world;
    w.setBlock(sx + 1, sy + 1, sz + 1, static_cast<BlockId>(26));
    // Three small oaks behind the mobs, with a trunk of five blocks. The leaves fill two layers of
    // 5 by 5 without the four corners, and the first layer leaves out the middle so the top of the
    // trunk is not overwritten.
    for (const glm::ivec2 t : {glm::ivec2(-7, 6), glm::ivec2(6, 7), glm::ivec2(0, 9)}) {
        const int tx = sx + t.x, tz = sz + t.y;
        for (int y = sy + 1; y <= sy + 5; ++y)
            w.setBlock(tx, y, tz, BlockId::WoodOak);
        for (int y = sy + 5; y <= sy + 6; ++y)
            for (int dz = -2; dz <= 2; ++dz)
                for (int dx = -2; dx <= 2; ++dx)
                    if (std::abs(dx) + std::abs(dz) <= 3 && !(y == sy + 5 && dx == 0 && dz == 0))
                        w.setBlock(tx + dx, y, tz + dz, BlockId::LeavesOak);
    }
    setsRelight(s, sx, sz, 14);
    warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 0.5f});
    struct ArmedMob {
        int type, item;
        float dx;
        // Handed to neighbourArmour: 0 and up is a full set, -1 a mixed pair, and -2 bare.
        int tier;
    };
    const ArmedMob armed[6] = {{16, 475, -5.5f, 2}, {16, 459, -3.3f, 1}, {18, 511, -1.1f, 0},
                               {18, 463, 1.1f, 3},  {5, 469, 3.3f, -1},  {22, 4, 5.5f, -2}};
    for (const ArmedMob& m : armed) {
        Entity& e = setsSpawn(s, m.type, {sx + m.dx + 0.5f, sy + 1.0f, sz + 0.5f}, 180.0f);
        e.equipMain = static_cast<uint16_t>(m.item);
        e.equipArmor = neighbourArmour(m.tier);
        e.inventory = {ItemStack(static_cast<ItemId>(451), 6), ItemStack(static_cast<ItemId>(448), 4)};
    }
    EntityManager& em = *currentDimension(s.world)->entities;
    const float dropX[4] = {-2.0f, -0.4f, 1.2f, 2.8f};
    for (int k = 0; k < 4; ++k)
        em.spawnDrop({sx + dropX[k], sy + 1.3f, sz + 3.5f}, k % 2 == 0 ? 8 : 451, 2, glm::vec3(0.0f));
    setsPlace(s, {sx + 0.5f, sy + 2.3f, sz - 7.5f}, {sx + 0.5f, sy + 1.4f, sz + 0.5f});
}

void stageFamilySet(Session& s, int sx, int sy, int sz)
{
    // Spawns one cow on the stage line at the given x; the family ties are filled in by hand
    // below.
    auto cow = [&](float x) -> Entity& { return setsSpawn(s, 0, {x, sy + 1.0f, sz + 0.5f}, 180.0f); };
    Entity& a = cow(sx - 4.5f);
    a.grandparent = true;
    // The id is copied out before the next cow is spawned, so nothing depends on the reference
    // once the entity store may have grown.
    const uint32_t idA = a.familyId;
    Entity& b = cow(sx - 2.1f);
    b.grandparent = true;
    const uint32_t idB = b.familyId;
    Entity& c = cow(sx + 0.3f);
    // The third cow is the child of the first two. The fourth gets no ties, and the calf, one
    // generation on, has the third and the second as its parents.
    c.familyGeneration = 1;
    c.parentFamilyA = idA;
    c.parentFamilyB = idB;
    const uint32_t idC = c.familyId;
    cow(sx + 2.7f);
    Entity& calf = cow(sx + 5.1f);
    calf.age = -100.0f;
    calf.size *= 0.55f;
    calf.familyGeneration = 2;
    calf.parentFamilyA = idC;
    calf.parentFamilyB = idB;
}

void stageCreatureSets(Session& s, int sx, int sy, int sz)
{
    const Args& a = s.world.args;
    // Moves the player above the stage for loading only; each branch below sets its own final
    // view. The chunks are warmed up before the ground is cleared and again after it, so the view
    // is ready with the new blocks.
    setsPose(s, {sx + 0.5f, sy + 30.0f, sz + 0.5f}, {sx + 0.5f, sy + 1.0f, sz + 0.5f}, false);
    warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 0.5f});
    clearCreatureStage(s, sx, sy, sz);
    warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 0.5f});
    if (a.mobGallery >= 0) {
        // Only warns about a page past the end; galleryPage itself falls back to the last one.
        if (a.mobGallery > lastGalleryPage())
            logWarn("--mob-gallery %d: the gallery has pages 0 to %d; page %d is shown", a.mobGallery,
                    lastGalleryPage(), lastGalleryPage());
        stageGallery(s, sx, sy, sz);
        return;
    }
    if (a.neighbor) {
        stageNeighbourSet(s, sx, sy, sz);
        return;
    }
    if (a.family) {
        stageFamilySet(s, sx, sy, sz);
    } else {
        // The line has a spacing of 2 and runs from sx - 32.5 to sx + 33.5.
        for (int k = 0; k < 34; ++k)
            setsSpawn(s, kSetsLineup[k], {sx - 33 + 2 * k + 0.5f, k == 29 ? sy + 3.5f : sy + 1.0f, sz + 0.5f}, 180.0f);
    }
    setsPlace(s, {sx + 0.5f, sy + 3.0f, sz - 11.0f}, {sx + 0.5f, sy + 1.4f, sz + 0.5f});
}

} // namespace

namespace {

// Lists the mob types from 0 to 156 in ascending order, without 5 and 25. The pages are cut from
// this order, so a newly admitted type moves the ones after it along.
std::vector<int> galleryMobs()
{
    std::vector<int> mobs;
    for (int t = 0; t <= 156; ++t)
        if (t != 5 && t != 25 && isMobType(static_cast<EntityType>(t)))
            mobs.push_back(t);
    return mobs;
}

} // namespace

// Six mobs to a page, counted from 0: 12 mobs give 11 / 6 = 1 and 13 give 12 / 6 = 2. An empty
// list also gives 0.
int lastGalleryPage()
{
    return std::max((static_cast<int>(galleryMobs().size()) - 1) / 6, 0);
}

// A negative page or an empty list gives nothing, and a page past the end gives the last. With 13
// mobs, page 9 becomes page 2, which starts at 12 and holds the one mob left.
std::vector<int> galleryPage(int page)
{
    const std::vector<int> mobs = galleryMobs();
    if (mobs.empty() || page < 0)
        return {};
    const int last = lastGalleryPage();
    const size_t first = static_cast<size_t>(std::min(page, last)) * 6;
    return {mobs.begin() + static_cast<std::ptrdiff_t>(first),
            mobs.begin() + static_cast<std::ptrdiff_t>(std::min(first + 6, mobs.size()))};
}

// Four consecutive ids per tier, starting at 494: tier 0 is 494 to 497 and tier 3 is 506 to 509.
// Tier -1 takes the first piece of tier 1 and the last of tier 2, and lower numbers leave the
// slots empty.
std::array<uint16_t, 4> neighbourArmour(int tier)
{
    std::array<uint16_t, 4> armour{ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE};
    if (tier >= 0)
        for (int i = 0; i < 4; ++i)
            armour[static_cast<size_t>(i)] = static_cast<uint16_t>(494 + 4 * tier + i);
    else if (tier == -1) {
        armour[0] = 498;
        armour[3] = 505;
    }
    return armour;
}

void previewItemRender(Session& s, int sx, int sy, int sz)
{
    const Args& a = s.world.args;
    World& w = currentDimension(s.world)->world;
    for (int z = sz - 6; z <= sz + 3; ++z)
        for (int x = sx - 4; x <= sx + 4; ++x) {
            w.setBlock(x, sy, z, BlockId::Grass);
            for (int y = sy + 1; y <= sy + 7; ++y)
                w.setBlock(x, y, z, BlockId::Air);
        }
    // The default item in hand. A held preview replaces it below, and an unknown name leaves it
    // there after the warning.
    setsSlot(s, 0, 692, 16);
    if (!a.heldPreview.empty()) {
        const ItemId item = ItemRegistry::fromResourceId(a.heldPreview);
        if (item == ITEM_NONE)
            logWarn("Unknown held preview item: %s", a.heldPreview.c_str());
        else
            s.world.inventory.slot(0) = ItemStack(item, 1);
    }
    EntityManager& em = *currentDimension(s.world)->entities;
    em.spawnDrop({sx - 1.25f, sy + 1.15f, sz - 0.5f}, 692, 1, glm::vec3(0.0f));
    em.spawnDrop({sx + 1.25f, sy + 1.15f, sz - 0.5f}, 552, 1, glm::vec3(0.0f));
    setsPose(s, {sx + 0.5f, sy + 2.3f, sz - 5.0f}, {sx + 0.5f, sy + 1.45f, sz - 0.5f}, false);
    if (!a.mobCardPreview.empty()) {
        // The skeleton stands between the two drops, and the camera is turned to a point 0.9 above
        // its feet, near the middle of the body.
        const Entity& skeleton = setsSpawn(s, 18, {sx + 0.5f, sy + 1.0f, sz - 0.5f}, 90.0f);
        s.world.player.camera.lookAt(skeleton.pos + glm::vec3(0.0f, 0.9f, 0.0f));
    }
    warmUpChunksAt(s, s.world.player.pos);
}

void previewWildfire(Session& s, int sx, int sz)
{
    Dimension& d = *currentDimension(s.world);
    // The scenery previews take the ground height from the generator instead of sy, so everything
    // here is measured from h.
    const int h = d.generator().terrainHeightAt(sx, sz);
    warmUpChunksAt(s, {sx + 0.5f, h + 1.0f, sz + 0.5f});
    for (int z = sz - 5; z <= sz + 5; ++z)
        for (int x = sx - 6; x <= sx + 6; ++x) {
            d.world.setBlock(x, h, z, BlockId::Stone);
            for (int y = h + 1; y <= h + 6; ++y)
                d.world.setBlock(x, y, z, BlockId::Air);
        }
    // Five stacks of plank, log and leaves, two blocks apart, each with block 169 on the camera's
    // side. Where the dimension has a fire system, that cell is also scheduled for the present
    // moment, so the fire starts to act without delay.
    for (int x = sx - 4; x <= sx + 4; x += 2) {
        d.world.setBlock(x, h + 1, sz + 1, BlockId::Planks);
        d.world.setBlock(x, h + 2, sz + 1, BlockId::WoodOak);
        d.world.setBlock(x, h + 3, sz + 1, BlockId::LeavesOak);
        d.world.setBlockWithState(x, h + 1, sz, static_cast<BlockId>(169), 2);
        if (d.fire)
            d.fire->schedule({x, h + 1, sz}, s.world.now);
    }
    setsSpawn(s, 0, {sx + 0.5f, h + 1.0f, sz + 3.5f}, 0.0f).burnTime = 6.0f;
    setsPose(s, {sx + 0.5f, h + 4.2f, sz - 10.5f}, {sx + 0.5f, h + 2.0f, sz + 1.5f}, false);
    warmUpChunksAt(s, s.world.player.pos);
}

void previewBus(Session& s, int sx, int sz)
{
    const int h = currentDimension(s.world)->generator().terrainHeightAt(sx, sz);
    // Starts from a fresh state, so nothing of an earlier drive is kept.
    s.world.bus = BusDriveState{};
    s.world.bus.active = true;
    s.world.bus.pos = {sx + 0.5f, h + 1.0f, sz + 0.5f};
    s.world.bus.yaw = 90.0f;
    setsPose(s, {sx + 12.5f, h + 6.0f, sz + 15.5f}, s.world.bus.pos + glm::vec3(0.0f, 1.0f, 0.0f), false);
    warmUpChunksAt(s, s.world.player.pos);
}

void previewToskoRide(Session& s, int sx, int sz)
{
    Dimension& d = *currentDimension(s.world);
    const int h = d.generator().terrainHeightAt(sx, sz);
    // A stone wall 14 blocks high for the cube to cling to. Its near face is at sx + 2, and the
    // cube's centre sits 0.58 in front of it.
    for (int z = sz - 4; z <= sz + 4; ++z)
        for (int y = h + 1; y <= h + 14; ++y)
            d.world.setBlock(sx + 2, y, z, BlockId::Stone);
    Entity& cube = setsSpawn(s, 6, {sx + 1.42f, h + 6.0f, sz + 0.5f}, 0.0f);
    cube.ridden = true;
    cube.onGround = true;
    const glm::vec3 mount = cube.pos;
    s.world.player.riding = true;
    // The rider sits 0.56 further from the wall than the cube and 0.55 higher, looking steeply up
    // along it. setsPlace is used because the flying flag must not be set for a ride.
    setsPlace(s, {sx + 0.86f, h + 6.55f, sz + 0.5f}, mount + glm::vec3(-1.2f, 6.0f, 0.3f));
    warmUpChunksAt(s, s.world.player.pos);
}

void previewJorvWheel(Session& s)
{
    const int hotbar[5][2] = {{935, 1}, {119, 12}, {376, 20}, {341, 8}, {38, 32}};
    for (int i = 0; i < 5; ++i)
        setsSlot(s, i, hotbar[i][0], hotbar[i][1]);
    const BlockId blocks[3] = {BlockId::SolGrass, BlockId::ZodazedTurf, BlockId::CaramelSand};
    const uint8_t fields[3][3] = {{3, 8, 2}, {12, 6, 1}, {11, 5, 0}};
    // The gun's own samples, so the tuning and hover lines speak of what the ring shows.
    std::vector<JorvSample>& samples = s.world.level.jorvSamples;
    samples.clear();
    for (int i = 0; i < 3; ++i) {
        // The block gives the basic sample; its biome, terrain and weight are then replaced from
        // the table row of the same index.
        JorvSample sample = sampleFromBlock(blocks[i]);
        sample.biome = fields[i][0];
        sample.terrain = fields[i][1];
        sample.weight = fields[i][2];
        sample.fromInventory = 0; // taken where it stood, as its biome and terrain say
        samples.push_back(sample);
    }
    // Opened only once the samples are complete, and the hovered entry is set after opening so
    // that the opening cannot reset it.
    s.play.screens.jorvWheel.open(samples, s.world.inventory, 0.0);
    s.play.screens.jorvWheel.hovered = 1;
}

// A caged cow with the traits of a fine animal, as a cage keeps it.
ItemStack stagedCagedAnimal()
{
    // The animal's data travels inside the item stack itself, so the cage can be put into any slot
    // and its tooltip has what it needs.
    ItemStack cage(items::AnimalCage, 1);
    CagedAnimalData& a = cage.caged;
    a.type = static_cast<uint8_t>(EntityType::Cow);
    a.health = 0.8f;
    a.age = 0.0f;
    a.familyId = 4242;
    a.familyGeneration = 2;
    a.traitOriginDimension = static_cast<uint8_t>(DimId::Overworld);
    a.traitOriginBiome = 2;
    return cage;
}

void previewInventory(Session& s)
{
    const Args& a = s.world.args;
    if (!a.craftMenu) {
        const int items[][2] = {{8, 12},  {448, 8}, {475, 1}, {18, 30}, {451, 4}, {488, 3},
                                {487, 2}, {557, 1}, {558, 3}, {690, 3}, {691, 1}, {692, 1},
                                {511, 1}, {142, 4}, {143, 1}, {693, 2}, {694, 2}, {695, 2}};
        // These are added rather than put into fixed slots, so the inventory decides where they go
        // and the order of the list shapes the layout.
        for (const auto& it : items)
            s.world.inventory.add(static_cast<ItemId>(it[0]), it[1]);
        // Pieces from three different tiers of neighbourArmour's numbering, with armour slot 2
        // left alone, so the panel shows filled places beside an unfilled one.
        s.world.inventory.armor(0) = ItemStack(static_cast<ItemId>(502), 1);
        s.world.inventory.armor(1) = ItemStack(static_cast<ItemId>(499), 1);
        s.world.inventory.armor(3) = ItemStack(static_cast<ItemId>(497), 1);
        s.world.inventory.offhand() = ItemStack(static_cast<ItemId>(510), 1);
        for (int id = 1; id <= 34; ++id)
            s.world.inventory.add(static_cast<ItemId>(id), 5);
        // The tooltip items overwrite slot 0 after the filling above, so they end up in a known
        // place; when both switches are set, the feed stays.
        if (a.cageTooltip)
            s.world.inventory.slot(0) = stagedCagedAnimal();
        if (a.animalFeedTooltip)
            s.world.inventory.slot(0) = ItemStack(items::AnimalFeed, 16);
    }
    if (!s.inventoryScreen)
        return;
    if (!a.craftMenu && a.cageTooltip)
        s.inventoryScreen->stageCageHover_ = true;
    if (!a.craftMenu && a.animalFeedTooltip)
        s.inventoryScreen->stageHoverItem_ = items::AnimalFeed;
    if (a.chest) {
        Dimension& d = *currentDimension(s.world);
        const glm::ivec3 cell{0, 70, 0};
        // The fixed seed 1234 makes the roll repeatable, so the chest shows the same loot in each
        // run.
        d.containers.set(cell, LootTable::roll(LootKind::DungeonChest, 1234));
        // The screen is handed a pointer into the dimension's container store, so that entry must
        // outlive the open screen.
        s.inventoryScreen->openChest(d.containers.at(cell).data());
    } else if (a.consoleCraft) {
        s.inventoryScreen->openConsoleCrafting(true);
    } else {
        s.inventoryScreen->open(true);
    }
}

// A machine block at (0, 70, z) with its container.
ContainerStore::Slots& previewMachine(Session& s, int z, int block)
{
    // The foundry, furnace and refinery previews pass z 1, 2 and 3, so that each gets a cell and a
    // container of its own.
    Dimension& d = *currentDimension(s.world);
    d.world.setBlock(0, 70, z, static_cast<BlockId>(block));
    return d.containers.at({0, 70, z});
}

// The machine management hub with a rubber refiner and an electric furnace
// on its item wire, each named and given an order.
void previewHub(Session& s)
{
    Dimension& d = *currentDimension(s.world);
    const glm::ivec3 hub{0, 70, 3}, refiner{3, 70, 3}, furnace{3, 70, 5};
    d.world.setBlock(hub.x, hub.y, hub.z, static_cast<BlockId>(276));
    // Two wires lead from the hub to the refiner, and the third lies between the refiner and the
    // furnace, so the way from the hub to the furnace passes the refiner's cell.
    for (const glm::ivec3 w : {glm::ivec3(1, 70, 3), glm::ivec3(2, 70, 3), glm::ivec3(3, 70, 4)})
        d.world.setBlock(w.x, w.y, w.z, static_cast<BlockId>(275));
    d.world.setBlock(refiner.x, refiner.y, refiner.z, static_cast<BlockId>(265));
    d.world.setBlock(furnace.x, furnace.y, furnace.z, static_cast<BlockId>(277));
    // The three references are held side by side, so a later at() must not move the entries that
    // were fetched before it.
    ContainerStore::Slots& h = d.containers.at(hub);
    ContainerStore::Slots& r = d.containers.at(refiner);
    ContainerStore::Slots& e = d.containers.at(furnace);
    JadeMachines::rememberType(h, static_cast<BlockId>(276));
    JadeMachines::rememberType(r, static_cast<BlockId>(265));
    JadeMachines::rememberType(e, static_cast<BlockId>(277));
    PowerGrid::setElen(r, 4200);
    PowerGrid::setElen(e, 7600);
    setsCounter(h, 23, 2);
    setsCounter(r, 20, 53);
    // Names and orders are stored under the hub's cell together with the machine's, so both
    // positions must match the blocks placed above.
    d.automationVaults.renameMachine(hub, refiner, "POLYMER EAST");
    d.automationVaults.setOrder(hub, refiner, 0, 12, true);
    d.automationVaults.renameMachine(hub, furnace, "SMELTER LINE");
    d.automationVaults.setOrder(hub, furnace, 0, 8, false);
    s.world.inventory.add(static_cast<ItemId>(591), 16);
    s.world.inventory.add(static_cast<ItemId>(451), 8);
    // The overview is computed when the screen opens, so the types, charges, names and orders all
    // have to be in place before this call.
    s.inventoryScreen->openJadeMachine(
        h.data(), static_cast<BlockId>(276),
        JadeMachines::machineManagementOverview(d.world, d.containers, d.automationVaults, hub));
}

// Does nothing without an inventory screen, which previewHub relies on. The switches are tested
// one by one, so several may stage their machine, each opening its screen in turn.
void previewMachines(Session& s)
{
    const Args& a = s.world.args;
    if (!s.inventoryScreen)
        return;
    auto add = [&](int item, int count) { s.world.inventory.add(static_cast<ItemId>(item), count); };
    if (a.forge) {
        add(451, 6);
        add(449, 4);
        add(527, 1);
        add(460, 1);
        add(448, 8);
        s.inventoryScreen->openInfernoForge();
    }
    if (a.foundry) {
        ContainerStore::Slots& c = previewMachine(s, 1, 116);
        c[1] = ItemStack(static_cast<ItemId>(560), 3);
        c[3] = ItemStack(static_cast<ItemId>(574), 1);
        setsCounter(c, 25, 24);
        setsCounter(c, 26, 60);
        add(575, 5);
        add(576, 1);
        s.inventoryScreen->openMetalFoundry(c.data());
    }
    if (a.furnace || a.distiller) {
        // The distiller and the furnace share one path and one cell; when both are asked for, the
        // distiller decides the block, items, counters and screen mode.
        ContainerStore::Slots& c = previewMachine(s, 2, a.distiller ? 143 : 27);
        c[1] = a.distiller ? ItemStack(static_cast<ItemId>(523), 3) : ItemStack(static_cast<ItemId>(449), 3);
        c[2] = a.distiller ? ItemStack(static_cast<ItemId>(709), 1) : ItemStack(static_cast<ItemId>(451), 2);
        const int counters[3] = {a.distiller ? 560 : 520, 800, a.distiller ? 62 : 118};
        // The three values go into slots 3, 4 and 5, after the item slots filled above.
        for (int i = 0; i < 3; ++i)
            setsCounter(c, 3 + i, counters[i]);
        if (a.distiller) {
            add(708, 8);
            add(523, 8);
            add(693, 3);
        } else {
            add(19, 8);
            add(449, 8);
            add(513, 4);
            add(4, 12);
        }
        s.inventoryScreen->openFurnace(c.data(), a.distiller ? MachineMode::Distiller : MachineMode::Furnace);
        s.inventoryScreen->stageFuelHover_ = a.fuelTooltip;
    }
    if (a.refinery) {
        ContainerStore::Slots& c = previewMachine(s, 3, 228);
        c[2] = ItemStack(static_cast<ItemId>(591), 4);
        setsCounter(c, 5, 40);
        PowerGrid::setElen(c, 12000);
        add(748, 12);
        add(226, 24);
        s.inventoryScreen->openFurnace(c.data(), MachineMode::Refinery);
    }
    if (a.hubui)
        previewHub(s);
}

// Returns -1 when the wildlife switch names none of its three scenes, 0 once the scene is posed,
// and 5 when the village or the quest's caves cannot be had, after logging the reason.
int stageWildlifeCapture(Session& s)
{
    const std::string& kind = s.world.args.wildlife;
    const bool trail = kind == "wintertrail", shrine = kind == "wintershrine";
    if (!trail && !shrine && kind != "village")
        return -1;
    Dimension& d = *currentDimension(s.world);
    glm::ivec3 f(0);
    if (!Structures::nearestBoymoderVillage(d.generator(), 0, 0, f)) {
        logError(trail || shrine ? "Winter quest capture: no underwater village near the origin"
                                 : "--wildlife village: no underwater village near the origin");
        return 5;
    }
    if (!trail && !shrine) {
        logInfo("--wildlife village: village at %d %d %d", f.x, f.y, f.z);
        setsPose(s, {f.x + 0.5f, f.y + 9.0f, f.z - 13.0f}, {f.x + 0.5f, f.y + 1.0f, f.z + 1.0f}, true);
        return 0;
    }
    // The point the camera looks at, measured from the village: 8.5 blocks along +z for the trail,
    // or 8.35 down and 10.5 along -z for the shrine. The pose is then set a few blocks away from
    // it.
    const glm::vec3 q = trail ? glm::vec3(f.x + 0.5f, f.y, f.z + 8.5f) : glm::vec3(f.x + 0.5f, f.y - 8.35f, f.z - 10.5f);
    const glm::vec3 pose = trail ? q + glm::vec3(-2.0f, 4.0f, -2.75f) : q + glm::vec3(2.25f, -0.2f, 2.55f);
    // Warms up the chunks around the pose before the quest stop runs on them.
    setsPose(s, pose, q, true);
    if (!winterQuestStop(s.world, d, 0, f, nullptr, 0)) {
        logError("Winter quest capture: flooded caves did not generate");
        return 5;
    }
    // The shrine needs the later stops as well, run in order after stop 0 has succeeded.
    if (shrine) {
        winterQuestStop(s.world, d, 1, f, nullptr, 0);
        winterQuestStop(s.world, d, 2, f, nullptr, 0);
    }
    s.world.player.camera.lookAt(q);
    return 0;
}

// Handles one phase per call and returns. What falls through both tests is the screen phase, where
// the wheels come before the inventory and the machines, so a machine's screen opens after the
// plain inventory.
void stagePreviewSwitches(Session& s, int sx, int sy, int sz, PreviewPhase phase)
{
    const Args& a = s.world.args;
    if (phase == PreviewPhase::ItemRender) {
        if (a.itemRender || !a.heldPreview.empty() || !a.mobCardPreview.empty())
            previewItemRender(s, sx, sy, sz);
        return;
    }
    if (phase == PreviewPhase::Scenery) {
        if (a.wildfire)
            previewWildfire(s, sx, sz);
        if (a.bus)
            previewBus(s, sx, sz);
        if (a.toskoRide)
            previewToskoRide(s, sx, sz);
        return;
    }
    if (a.modeWheel) {
        s.play.modeWheel.open(s.world.player.mode, 0.0);
        s.play.modeWheel.hovered = 6;
    }
    if (a.jorvWheel)
        previewJorvWheel(s);
    if (a.inv)
        previewInventory(s);
    previewMachines(s);
    // Any layout name other than "grid" or "stacks" gives the free board; an empty one leaves the
    // mode alone.
    if (!a.invLayout.empty() && s.inventoryScreen)
        s.inventoryScreen->board_.mode = a.invLayout == "grid"     ? NoteBoard::Grid
                                          : a.invLayout == "stacks" ? NoteBoard::Stacks
                                                                    : NoteBoard::Free;
}

// At most one set is built, the first that matches in this order, and false means that no set was
// asked for. The mob gallery is reached only through the creature branch, so its page number alone
// does not start it.
bool stageDemoSet(Session& s, int sx, int sy, int sz)
{
    const Args& a = s.world.args;
    if (a.jadetech) {
        stageJadeTechSet(s, sx, sy, sz);
    } else if (!a.wildlife.empty()) {
        warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 0.5f});
        clearCreatureStage(s, sx, sy, sz);
        warmUpChunksAt(s, {sx + 0.5f, sy + 1.0f, sz + 0.5f});
        stageWildlifeSet(s, sx, sy, sz);
    } else if (a.chiselDemo) {
        stageChiselSet(s, sx, sy, sz);
    } else if (a.tntDemo) {
        stageTntSet(s, sx, sy, sz);
    } else if (a.mobs || a.family || a.neighbor) {
        stageCreatureSets(s, sx, sy, sz);
    } else {
        return false;
    }
    return true;
}

} // namespace tevak2
