// The registry operations of the elemental dungeon runs, which build, fill and
// close each run's own dimension.

#include "world/machines/VoroRadeveve.h"

#include "dimension/Dimension.h"
#include "world/ChunkManager.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "world/ContainerStore.h"
#include "world/gen/WorldGen.h"
#include "world/Chunk.h"
#include "world/structures/LootTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

namespace tevak2 {

namespace {

constexpr float kRunWholePlane = 1e30f;
constexpr float kRunHomeRadius = 42.0f;
// Squared blocks, compared without taking a root: 81 keeps a new mob at least 9 blocks from a
// player, measured horizontally.
constexpr float kRunPlayerExclusionSq = 81.0f;
constexpr uint32_t kRunKeyEvery = 50;

// Reads four bytes from the system's random device. A failed open or a short read gives 0, which
// leaves the XOR in create unchanged, so the run seed then rests on the clock, the run id, the
// gate, the element and the given seed.
uint32_t runDeviceRandom()
{
    uint32_t r = 0;
    if (std::FILE* f = std::fopen("/dev/urandom", "rb")) {
        if (std::fread(&r, sizeof r, 1, f) != 1)
            r = 0;
        std::fclose(f);
    }
    return r;
}

bool anyInside(const VoroRadeveve::Run& run, const std::vector<glm::vec3>& players)
{
    return std::any_of(players.begin(), players.end(), [&](const glm::vec3& p) { return run.contains(p); });
}

uint64_t runChunkKey(const ChunkPos& c)
{
    // Both halves go through uint32_t first; a negative z would otherwise sign-extend over the x
    // half. Chunk (1, -1) gives 0x00000001FFFFFFFF.
    return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.z);
}

// Packs a cell as 24 bits of x, 24 of z and 9 of y. The offset of 2^23 makes horizontal
// coordinates from -8388608 to 8388607 non-negative, so x = -1 becomes 8388607. Beyond that range,
// or for y outside 0 to 511, keys wrap and repeat.
uint64_t runContainerKey(int x, int y, int z)
{
    const uint64_t kx = static_cast<uint64_t>(static_cast<int64_t>(x) + 8388608) & 0xFFFFFFu;
    const uint64_t kz = static_cast<uint64_t>(static_cast<int64_t>(z) + 8388608) & 0xFFFFFFu;
    return kx | (kz << 24) | (static_cast<uint64_t>(y & 511) << 48);
}

ContainerStore::Slots heartChest(int element, int slot)
{
    ContainerStore::Slots slots{};
    const ItemId heart =
        element == VoroRadeveve::kRainbowElement ? items::RainbowHeart : VoroRadeveve::heartForElement(element);
    slots[static_cast<size_t>(slot)] = ItemStack(heart, 1);
    return slots;
}

// Unloads the loaded chunks the test accepts.
template <typename Accept>
void unloadChunks(Dimension& d, Accept accept)
{
    // Through the streaming when there is one, so the chunk's mesh goes too.
    for (const ChunkPos& c : d.world.loadedKeys()) {
        if (!accept(c))
            continue;
        if (d.cm)
            d.cm->removeChunk(c);
        else
            d.world.removeChunk(c);
    }
}

} // namespace

// Drops the runs without going through destroyRun, so their folders stay on disk. The closed ids
// must go too, because numbering restarts at 1 and an old id would otherwise match a new run.
void VoroRadeveve::reset()
{
    openRuns.clear();
    closedRunIds.clear();
    nextRunId = 1;
    killTable = {};
}

// Shared end of create and restore, which check their arguments first. The dimension is persistent
// in a folder named by instanceId, so reopening with the same id and seed finds the chunks saved
// there.
VoroRadeveve::CreateResult VoroRadeveve::openRun(const glm::ivec3& gate, uint8_t element, uint32_t runSeed,
                                                 const std::string& instanceId, uint32_t id)
{
    Run run;
    run.id = id;
    run.groupId = id;
    run.instanceId = instanceId;
    run.element = element;
    run.sourceGate = gate;
    run.dimension = std::make_shared<Dimension>(DimId::Dungeon, runSeed, baseDirectory + "/" + instanceId, true,
                                                GenMode::Dungeon, SuperflatConfig{});
    CreateResult out;
    out.ok = true;
    out.runId = id;
    out.instanceId = instanceId;
    out.element = element;
    out.spawn = run.spawn;
    out.dimension = run.dimension;
    // The result is filled before this line because the move gives away the run's strings and its
    // dimension pointer.
    openRuns.push_back(std::move(run));
    return out;
}

VoroRadeveve::CreateResult VoroRadeveve::create(Dimension& source, const glm::ivec3& gate, uint16_t stone,
                                                uint32_t seed)
{
    const int element = elementForStone(stone);
    if (element < 0 || source.id != DimId::Dungeon)
        return {};
    // A gate leads to one open run at a time: a second activation joins it and uses up no id or
    // seed. The stone's element is not compared with that of the open run.
    if (const Run* open = runForSourceGate(gate)) {
        CreateResult joined{true, open->id, open->instanceId, open->element, open->spawn, true, open->dimension};
        return joined;
    }
    const uint32_t id = nextRunId++;
    const uint32_t r = runDeviceRandom();
    const uint32_t t = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint32_t e = static_cast<uint32_t>(element);
    const uint32_t v = mix(static_cast<uint32_t>(gate.x)) ^ mix(static_cast<uint32_t>(gate.z)) ^ (e * 0x85EBCA6Bu) ^
                       seed ^ t ^ r ^ (id * 0x9E3779B9u);
    const uint32_t m = mix(v);
    // Rounds the hash down to a multiple of 11 and adds the element, so the seed's remainder by 11
    // carries the element. With m = 100 and e = 4 this gives 99 + 4 = 103, and 103 % 11 is 4.
    const uint32_t runSeed = 11u * (m / 11u) + e;
    std::string instanceId;
    // The twenty characters follow from runSeed alone, so equal seeds give equal folder names.
    uint32_t s = runSeed;
    for (int i = 0; i < 20; ++i) {
        s = mix(s + 0x9E3779B9u);
        instanceId += alphabet[s % alphabet.size()];
    }
    return openRun(gate, static_cast<uint8_t>(element), runSeed, instanceId, id);
}

VoroRadeveve::CreateResult VoroRadeveve::restore(const glm::ivec3& gate, uint8_t element, uint32_t seed,
                                                 const std::string& instanceId)
{
    if (element > kRainbowElement || !validInstanceId(instanceId))
        return {};
    // The run gets a new id, not the one it had before; seed and instanceId are what tie it to its
    // saved folder.
    return openRun(gate, element, seed, instanceId, nextRunId++);
}

std::vector<uint32_t> VoroRadeveve::openRunIds() const
{
    std::vector<uint32_t> ids;
    for (const Run& r : openRuns)
        ids.push_back(r.id);
    return ids;
}

// The pointer leads into openRuns, so it must not be kept once that run is closed. Null for an
// unknown id.
VoroRadeveve::Run* VoroRadeveve::runById(uint32_t id)
{
    for (Run& r : openRuns)
        if (r.id == id)
            return &r;
    return nullptr;
}

const VoroRadeveve::Run* VoroRadeveve::runById(uint32_t id) const
{
    return const_cast<VoroRadeveve*>(this)->runById(id);
}

// Returns a share in the ownership: the caller's dimension stays alive even if the run is closed
// meanwhile.
std::shared_ptr<Dimension> VoroRadeveve::dimensionForRun(uint32_t id) const
{
    const Run* r = runById(id);
    return r ? r->dimension : nullptr;
}

const VoroRadeveve::Run* VoroRadeveve::runForSourceGate(const glm::ivec3& gate) const
{
    for (const Run& r : openRuns)
        if (r.sourceGate == gate)
            return &r;
    return nullptr;
}

// The position alone does not identify a run, since runs live in separate dimensions and may have
// their exit gates at the same coordinates.
const VoroRadeveve::Run* VoroRadeveve::runForExitGate(const Dimension& dimension, const glm::ivec3& position) const
{
    for (const Run& r : openRuns)
        if (r.dimension.get() == &dimension && r.exitGate == position)
            return &r;
    return nullptr;
}

VoroRadeveve::Run* VoroRadeveve::firstRunOf(const Dimension& dimension)
{
    for (Run& r : openRuns)
        if (r.dimension.get() == &dimension)
            return &r;
    return nullptr;
}

// Clears the run's containers, entities and chunks, then forgets the run and deletes its folder.
// An unknown id does nothing. The passed dimension is used only when the run has none of its own.
void VoroRadeveve::destroyRun(Dimension& dimension, uint32_t id)
{
    const auto it = std::find_if(openRuns.begin(), openRuns.end(), [id](const Run& r) { return r.id == id; });
    if (it == openRuns.end())
        return;
    // Held while the run is removed, so its world outlives the clean-up.
    const std::shared_ptr<Dimension> own = it->dimension;
    Dimension& d = own ? *own : dimension;
    // A copy, because the bounds and the instance id are still needed after the run is erased from
    // openRuns.
    const Run run = *it;
    // Positions are gathered first so that the store is not changed while forEach walks it.
    std::vector<glm::ivec3> gone;
    d.containers.forEach([&](const glm::ivec3& p, const ContainerStore::Slots&) {
        if (run.contains(glm::vec3(p)))
            gone.push_back(p);
    });
    for (const glm::ivec3& p : gone)
        d.containers.erase(p);
    d.entities->despawnInHorizontalBounds(static_cast<float>(run.minX), static_cast<float>(run.maxX) + 1.0f,
                                          static_cast<float>(run.minZ), static_cast<float>(run.maxZ) + 1.0f);
    unloadChunks(d, [&](const ChunkPos& c) {
        // A chunk goes as soon as it overlaps the bounds, even by one column: chunk -1 spans -16
        // to -1 and is taken when minX is -1. The 64-bit product cannot overflow.
        const int64_t x0 = static_cast<int64_t>(c.x) * 16, z0 = static_cast<int64_t>(c.z) * 16;
        return x0 + 15 >= run.minX && x0 <= run.maxX && z0 + 15 >= run.minZ && z0 <= run.maxZ;
    });
    closedRunIds.push_back(id);
    openRuns.erase(it);
    // With an empty base directory the path would start at the file system root, so nothing is
    // deleted then. The error code overload keeps a failed deletion from throwing; the run counts
    // as closed either way.
    if (validInstanceId(run.instanceId) && !baseDirectory.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(baseDirectory + "/" + run.instanceId, ec);
    }
}

// The caller must hold its own share of the dimension: destroyRun releases the run's share, and
// the dimension is used again afterwards.
void VoroRadeveve::collectUnused(Dimension& dimension, const std::vector<glm::vec3>& players)
{
    std::vector<uint32_t> marked;
    for (Run& r : openRuns) {
        if (r.dimension.get() != &dimension)
            continue;
        if (anyInside(r, players)) {
            r.idleChecks = 0;
        } else if (r.idleChecks++ > 13) {
            marked.push_back(r.id);
        }
    }
    // Done after the loop, since destroyRun erases from the openRuns being walked.
    for (const uint32_t id : marked)
        destroyRun(dimension, id);
    // The full clean-up also reaches what lay outside the run's bounds, so it waits until no run
    // uses the dimension and no player is in it.
    if (firstRunOf(dimension) != nullptr || !players.empty())
        return;
    unloadChunks(dimension, [](const ChunkPos&) { return true; });
    dimension.containers.clear();
    dimension.entities->despawnInHorizontalBounds(-kRunWholePlane, kRunWholePlane, -kRunWholePlane, kRunWholePlane);
}

// Closes the run at once, without the idle count of collectUnused. False when the id is unknown,
// belongs to another dimension or has a player inside.
bool VoroRadeveve::retireIfUnoccupied(Dimension& dimension, uint32_t id, const std::vector<glm::vec3>& players)
{
    const Run* r = runById(id);
    if (r == nullptr || r->dimension.get() != &dimension || anyInside(*r, players))
        return false;
    destroyRun(dimension, id);
    return true;
}

// Fills the chests of newly generated chunks, a few per call, then tops up the mobs of the runs in
// this dimension.
void VoroRadeveve::maintainPopulation(Dimension& dimension, const std::vector<glm::vec3>& players)
{
    World& world = dimension.world;
    const std::vector<ChunkPos> loaded = world.loadedKeys();
    if (Run* run = firstRunOf(dimension); run != nullptr && !loaded.empty()) {
        int filled = 0;
        for (const ChunkPos& c : loaded) {
            if (filled >= kChestChunksPerMaintenance)
                break;
            const std::shared_ptr<Chunk> chunk = world.getChunk(c);
            if (!chunk || chunk->state() < Chunk::State::Generated)
                continue;
            // Marked only after the state test, so a chunk that is not generated yet is tried
            // again on a later call. Chunks already marked do not count towards the limit, but a
            // new one without chests does.
            if (!run->initializedChestChunks.insert(runChunkKey(c)).second)
                continue;
            ++filled;
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    const glm::ivec3 cell(c.x * 16 + x, kFloorY + 1, c.z * 16 + z);
                    const BlockId b = world.getBlock(cell.x, cell.y, cell.z);
                    // An existing container is kept. The set of finished chunks starts afresh with
                    // a reopened run, and without this test a looted chest would be filled again.
                    if ((b != BlockId::Chest && b != BlockId::LockedElementalChest && b != BlockId::ElementalChest) ||
                        dimension.containers.exists(cell))
                        continue;
                    ContainerStore::Slots slots{};
                    if (b == BlockId::Chest) {
                        const uint64_t k = runContainerKey(cell.x, cell.y, cell.z);
                        const uint32_t hi = static_cast<uint32_t>(k >> 32), lo = static_cast<uint32_t>(k);
                        // The seed comes from run id and position, so the order in which chunks
                        // load does not change a chest's loot.
                        slots = LootTable::rollDungeonElement(run->element, mix(run->id ^ hi ^ lo));
                        // About one position in six adds a compass. The choice uses the low half
                        // of the key, not the run id, so a cell gives the same answer in every
                        // run. A chest with no free slot goes without.
                        if (mix(lo) % 6 == 0) {
                            const auto empty = std::find_if(slots.begin(), slots.end(), [](const ItemStack& s) {
                                return s.id == ITEM_NONE || s.count < 1;
                            });
                            if (empty != slots.end())
                                *empty = ItemStack(items::Compass, 1);
                        }
                    } else {
                        // A locked chest holds its heart in slot 13 until unlockChest replaces the
                        // contents with one in slot 0, where an already open chest has it from the
                        // start.
                        slots = heartChest(run->element, b == BlockId::ElementalChest ? 0 : 13);
                        world.setBlockState(cell.x, cell.y, cell.z, static_cast<uint8_t>(run->element + 1));
                    }
                    dimension.containers.set(cell, slots);
                }
        }
    }
    for (Run& run : openRuns) {
        if (run.dimension.get() != &dimension)
            continue;
        int count = 0;
        for (const Entity& e : dimension.entities->entities())
            if (e.alive && isMobType(e.type) && run.contains(e.pos))
                ++count;
        if (run.waveCooldown > 0)
            --run.waveCooldown;
        const bool rainbow = run.element == kRainbowElement;
        // A rainbow run is kept at 40 living mobs in steps of up to 3, others at 8 in single
        // steps. With 39 alive in a rainbow run, missing is 1 and so one mob is asked for.
        const int missing = (rainbow ? 40 : 8) - count;
        if (missing > 0 && run.waveCooldown <= 0) {
            spawnWave(dimension, run, std::min(rainbow ? 3 : 1, missing), players);
            run.waveCooldown = 1;
        }
    }
}

// Places up to count mobs on random valid floor cells. It may place fewer, or none;
// maintainPopulation counts the living again on its next call.
void VoroRadeveve::spawnWave(Dimension& dimension, Run& run, int count, const std::vector<glm::vec3>& players)
{
    EntityManager& em = *dimension.entities;
    if (em.mobSpawningRule != nullptr && !*em.mobSpawningRule)
        return;
    // Advances even when nothing gets placed, so the next attempt draws other cells instead of
    // repeating the same failures.
    const uint32_t q = ++run.spawnSequence;
    std::mt19937 rng(mix((run.id * 0xA511E9B3u) ^ (q * 0x9E3779B9u)));
    std::vector<ChunkPos> chunks = dimension.world.loadedKeys();
    const size_t n = chunks.size();
    if (n == 0)
        return;
    // Fisher-Yates shuffle from the front: slot i swaps with itself or a later one. Nothing is
    // swapped for a single chunk.
    for (size_t i = 0; n >= 2 && i + 1 < n; ++i) {
        std::uniform_int_distribution<size_t> pick(0, n - 1 - i);
        std::swap(chunks[i], chunks[i + pick(rng)]);
    }
    std::uniform_int_distribution<int> local(0, 15), kind(0, 8);
    int placed = 0;
    // At most 18 tries per wanted mob, so 54 for three, walking the shuffled chunks in turn. The
    // limit ends the loop when players or blocked cells leave no room.
    for (int i = 0; placed < count && i < 18 * count; ++i) {
        const ChunkPos& c = chunks[static_cast<size_t>(i) % n];
        // Two separate statements fix the order of the draws; as arguments of one call their order
        // would be unspecified.
        const int lx = local(rng);
        const int lz = local(rng);
        const int x = c.x * 16 + lx, z = c.z * 16 + lz;
        const float cx = static_cast<float>(x) + 0.5f, cz = static_cast<float>(z) + 0.5f;
        const bool nearPlayer = std::any_of(players.begin(), players.end(), [&](const glm::vec3& p) {
            return (p.x - cx) * (p.x - cx) + (p.z - cz) * (p.z - cz) < kRunPlayerExclusionSq;
        });
        if (nearPlayer || !validMobSpawnCell(dimension.world, x, z))
            continue;
        // Drawn from 0 to 8: 0 gives a brute, 1 to 3 a caster and 4 to 8 a skitter, a ratio of 1
        // to 3 to 5.
        const int t = kind(rng);
        const EntityType type = t == 0 ? EntityType::DungeonBrute : t <= 3 ? EntityType::DungeonCaster
                                                                            : EntityType::DungeonSkitter;
        const glm::vec3 at(cx, static_cast<float>(kFloorY) + 1.01f, cz);
        Entity& mob = em.spawn(type, at);
        // Rainbow mobs step through the ten elements, each wave starting one further: wave 1 gives
        // 0, 1, 2 and wave 2 gives 1, 2, 3.
        mob.variant = static_cast<uint8_t>(run.element == kRainbowElement ? (placed + q - 1) % 10 : run.element);
        mob.angry = true;
        mob.homePos = at;
        mob.homeRadius = kRunHomeRadius;
        ++placed;
    }
}

// Credits a kill to the player slot and drops a key at each fiftieth of one element. The counts
// belong to the registry, not the run, so progress carries over from run to run until reset.
bool VoroRadeveve::recordKill(Dimension& dimension, const glm::vec3& position, int slot)
{
    Run* run = firstRunOf(dimension);
    if (run == nullptr)
        return false;
    const uint32_t k = ++run->kills;
    slot = std::clamp(slot, 0, kPlayerSlots - 1);
    int element = run->element;
    if (element == kRainbowElement) {
        // In a rainbow run the element is hashed from the block column and the run's kill number.
        // Negative coordinates become 0, because converting a negative float to an unsigned
        // integer is undefined.
        const float px = std::floor(position.x), pz = std::floor(position.z);
        const uint32_t fx = px < 0.0f ? 0u : static_cast<uint32_t>(px);
        const uint32_t fz = pz < 0.0f ? 0u : static_cast<uint32_t>(pz);
        element = static_cast<int>(mix((fx * 73856093u) ^ (fz * 19349663u) ^ k) % 10u);
    }
    uint32_t& counter = killTable[static_cast<size_t>(slot)][static_cast<size_t>(element)];
    if (++counter % kRunKeyEvery == 0)
        dimension.entities->spawnDrop(position + glm::vec3(0.0f, 0.4f, 0.0f), keyForElement(element), 1);
    return true;
}

std::array<uint32_t, 10> VoroRadeveve::playerKills(int slot) const
{
    return killTable[static_cast<size_t>(std::clamp(slot, 0, kPlayerSlots - 1))];
}

// Restores the progress towards the next key as well: a counter set to 49 yields a key on the next
// kill of that element. Slots out of range are clamped, as in playerKills.
void VoroRadeveve::setPlayerKills(int slot, const std::array<uint32_t, 10>& counters)
{
    killTable[static_cast<size_t>(std::clamp(slot, 0, kPlayerSlots - 1))] = counters;
}

// A rainbow run accepts the key of any element, other runs only their own. The key is not taken
// from the player here.
bool VoroRadeveve::unlockChest(Dimension& dimension, const glm::ivec3& position, uint16_t key)
{
    const Run* run = firstRunOf(dimension);
    if (run == nullptr || dimension.world.getBlock(position.x, position.y, position.z) != BlockId::LockedElementalChest)
        return false;
    const int keyElement = elementForKey(key);
    if (keyElement < 0 || (run->element != kRainbowElement && keyElement != run->element))
        return false;
    // A chest that maintainPopulation has not filled yet stays locked. Opened earlier, it would
    // get its container here.
    if (!dimension.containers.exists(position))
        return false;
    dimension.containers.set(position, heartChest(run->element, 0));
    dimension.world.setBlock(position.x, position.y, position.z, BlockId::ElementalChest);
    // Stored one above the element, as maintainPopulation does, so element 0 is written as 1.
    dimension.world.setBlockState(position.x, position.y, position.z, static_cast<uint8_t>(run->element + 1));
    return true;
}

} // namespace tevak2
