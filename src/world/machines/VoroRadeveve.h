#pragma once

// Elemental dungeon runs: private maze worlds opened at a dungeon gate, one
// dimension each, with their chests, monster waves and kill counters. The
// element table and the world-only rules are defined here; the registry's
// operations on a run's dimension live with the dimension (dimension/).

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tevak2 {

class ContainerStore;
class Dimension;
class World;

class VoroRadeveve {
public:
    static constexpr int kRainbowElement = 10;
    static constexpr int kFloorY = 60;
    static constexpr int kChestChunksPerMaintenance = 8;
    static constexpr int kPlayerSlots = 32;

    // One open run; the area minX..maxX + 1 by minZ..maxZ + 1 counts as inside.
    struct Run {
        uint32_t id = 0;
        std::string instanceId;
        uint8_t element = 0;
        uint32_t groupId = 0;
        int32_t minX = -1000000000, maxX = 1000000000;
        int32_t minZ = -1000000000, maxZ = 1000000000;
        glm::ivec3 sourceGate{0};
        glm::ivec3 exitGate{0, 61, 0};
        glm::vec3 spawn{0.5f, 62.01f, 0.5f};
        uint32_t kills = 0;
        int32_t idleChecks = 0;
        uint32_t spawnSequence = 0;
        int32_t waveCooldown = 1;
        std::set<uint64_t> initializedChestChunks;
        std::shared_ptr<Dimension> dimension;

        bool contains(const glm::vec3& p) const
        {
            return p.x >= static_cast<float>(minX) && p.x <= static_cast<float>(maxX) + 1.0f &&
                   p.z >= static_cast<float>(minZ) && p.z <= static_cast<float>(maxZ) + 1.0f;
        }
    };
    // What opening or reopening a run gave; when refused, ok is false and the rest empty.
    struct CreateResult {
        bool ok = false;
        uint32_t runId = 0;
        std::string instanceId;
        uint8_t element = 0;
        glm::vec3 spawn{0.0f};
        bool joinedExisting = false;
        std::shared_ptr<Dimension> dimension;
    };

    // The 57 characters of instance ids: no I, O or l, no 0 or 1.
    static constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";

    // The element table
    // The element a processed stone opens (the rainbow stone 10), the elen a
    // gate pays for it, and the element a key opens; -1 and 0 for other items.
    static int elementForStone(uint16_t item)
    {
        if (item >= items::FireGeode && item <= items::IceGeode)
            return item - items::FireGeode;
        return item == items::RainbowStone ? kRainbowElement : -1;
    }
    static int elenCostForStone(uint16_t item)
    {
        if (item == items::RainbowStone)
            return 10000000;
        return item >= items::FireGeode && item <= items::IceGeode ? 1000000 : 0;
    }
    static int elementForKey(uint16_t item)
    {
        return item >= items::FireDungeonKey && item <= items::IceDungeonKey ? item - items::FireDungeonKey : -1;
    }
    static ItemId stoneForElement(int element);
    static ItemId keyForElement(int element);
    static ItemId heartForElement(int element);
    static ItemId signatureLootForElement(int element);
    static BlockId brickForElement(int element);
    static int elementForBrick(BlockId block);
    static const char* elementName(int element);
    static glm::vec3 skyColor(int element);
    // The element of the maze floor under a position, -1 off the floor.
    static int detectElement(const World& world, const glm::vec3& pos);
    // A maze floor column where a monster may stand.
    static bool validMobSpawnCell(const World& world, int x, int z);
    // Where a player leaving through a gate is put: a free cell on solid ground
    // in rings around the gate's column, else the gate's top.
    static glm::vec3 safeReturnPosition(const World& world, const glm::ivec3& gate);
    // The five-step mixer every number of a run is derived from.
    static uint32_t mix(uint32_t x);

    // What a Jade dungeon gate holds: the element of its processed stone (-1:
    // none) and whether its elen pays for a run of it.
    struct GateReadiness {
        int element = -1;
        bool gateCharged = false;
        bool rainbowCharged = false;
    };
    static GateReadiness gateReadiness(const ContainerStore& containers, const glm::ivec3& gate);

    // Exactly 20 ASCII letters or digits: safe as a folder name.
    static bool validInstanceId(std::string_view id)
    {
        if (id.size() != 20)
            return false;
        for (const char c : id) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!letter && !(c >= '0' && c <= '9'))
                return false;
        }
        return true;
    }

    // The registry
    // Run folders go under this one (the world's folder + "/fluid-dungeons").
    void setFolder(const std::string& folder) { baseDirectory = folder; }
    const std::string& folder() const { return baseDirectory; }
    // Back to no runs and no kills, without touching any folder.
    void reset();

    // Opens the run of a gate with a processed stone, or joins the one already
    // open there; source is the dungeon dimension.
    CreateResult create(Dimension& source, const glm::ivec3& gate, uint16_t stone, uint32_t seed);
    // Reopens a run saved with the level data.
    CreateResult restore(const glm::ivec3& gate, uint8_t element, uint32_t seed, const std::string& instanceId);

    const std::vector<Run>& runs() const { return openRuns; }
    size_t activeRuns() const { return openRuns.size(); }
    const std::vector<uint32_t>& closedRuns() const { return closedRunIds; }
    std::vector<uint32_t> openRunIds() const;
    Run* runById(uint32_t id);
    const Run* runById(uint32_t id) const;
    std::shared_ptr<Dimension> dimensionForRun(uint32_t id) const;
    const Run* runForSourceGate(const glm::ivec3& gate) const;
    const Run* runForExitGate(const Dimension& dimension, const glm::ivec3& position) const;

    // Closes a run: its containers, entities and chunks go, and its folder.
    void destroyRun(Dimension& dimension, uint32_t id);
    // Closes the runs of a dimension nobody has been inside for 15 checks;
    // flushes the dimension when none is left and nobody is there.
    void collectUnused(Dimension& dimension, const std::vector<glm::vec3>& players);
    // Closes a run at once unless a player is inside.
    bool retireIfUnoccupied(Dimension& dimension, uint32_t id, const std::vector<glm::vec3>& players);

    // Population, kills and chests
    void maintainPopulation(Dimension& dimension, const std::vector<glm::vec3>& players);
    void spawnWave(Dimension& dimension, Run& run, int count, const std::vector<glm::vec3>& players);
    // Counts a kill made in a run's dimension; false when the dimension has no run.
    bool recordKill(Dimension& dimension, const glm::vec3& position, int slot = 0);
    std::array<uint32_t, 10> playerKills(int slot = 0) const;
    void setPlayerKills(int slot, const std::array<uint32_t, 10>& counters);
    // Opens a run's locked elemental chest with the matching key (any key in a
    // rainbow run); the key is the caller's to take.
    bool unlockChest(Dimension& dimension, const glm::ivec3& position, uint16_t key);

private:
    Run* firstRunOf(const Dimension& dimension);
    CreateResult openRun(const glm::ivec3& gate, uint8_t element, uint32_t runSeed, const std::string& instanceId,
                         uint32_t id);

    std::vector<Run> openRuns;
    std::vector<uint32_t> closedRunIds;
    uint32_t nextRunId = 1;
    std::array<std::array<uint32_t, 10>, kPlayerSlots> killTable{};
    std::string baseDirectory = "/tmp/tevak2-fluid-dungeons";
};

} // namespace tevak2
