#pragma once

// Elemental dungeon runs. Declared with no effect until the dungeon runs land.

#include "block/ItemIds.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevak2 {

class Dimension;
class World;

class VoroRadeveve {
public:
    // A running dungeon: its number, element, instance folder id, the source
    // cell it was entered from, the gate cell and where a player arrives in it.
    struct Run {
        uint32_t group = 0;
        uint8_t element = 0;
        std::string instanceId;
        int32_t sourceX = 0, sourceY = 0, sourceZ = 0;
        glm::ivec3 gate{0};
        glm::vec3 arrival{0.0f};
    };
    struct Restored {
        std::shared_ptr<Dimension> dimension;
        uint32_t group = 0;
    };

    // Reopens a saved run; nothing until the runs land.
    std::optional<Restored> restore(const glm::ivec3& entrance, uint8_t element, uint32_t group,
                                    const std::string& text);
    void recordKill(Dimension& dimension, const glm::vec3& pos, int source);
    std::shared_ptr<Dimension> dimensionForRun(uint32_t run) const;
    // The ids of the open runs; none until the runs land.
    std::vector<uint32_t> openRunIds() const;
    // Keeps a run's mobs populated around the players in it, and releases the
    // parts of the run no player is near.
    static void maintainPopulation(Dimension& run, const std::vector<glm::vec3>& players);
    static void collectUnused(Dimension& run, const std::vector<glm::vec3>& players);

    void setFolder(const std::string& folder);
    // Back to no runs and no kills.
    void reset();
    // Reopens a saved run; its id, 0 when it cannot be resumed.
    uint32_t restore(const Run& saved, uint32_t seed);
    // The run with that id, or null.
    static const Run* runById(uint32_t id);
    static const char* elementName(int element);
    // A free standing place near a run's return cell: until the runs land, the
    // cell's top centre.
    static glm::vec3 safeReturnPosition(World& world, const glm::ivec3& cell);
    // Ends the run and frees its world when none of the players stands in it;
    // nothing ends until the runs land.
    bool retireIfUnoccupied(Dimension& run, uint32_t id, const std::vector<glm::vec3>& players);
    static glm::vec3 skyColor(int element);
    // What a Jade dungeon gate holds: the element of its processed stone (-1:
    // none) and whether the gate and the rainbow stone hold their charge.
    struct GateReadiness {
        int element = -1;
        bool gateCharged = false;
        bool rainbowCharged = false;
    };
    static GateReadiness gateReadiness(const World& world, const glm::ivec3& gate);
    // Creates or joins the run of a gate; the run and whether it was joined.
    // No run until the runs land.
    const Run* create(const glm::ivec3& gate, int element, uint32_t seed, bool& joined);
    // What opening a run at a gate gave; when refused, ok is false and the rest empty.
    struct CreateResult {
        bool ok = false;
        uint32_t runId = 0;
        std::string instanceId;
        uint8_t element = 0;
        glm::vec3 spawn{0.0f};
        bool joinedExisting = false;
        std::shared_ptr<Dimension> dimension;
    };
    // Opens the run of a gate with a processed stone, or joins the one already
    // open there; source is the dungeon dimension. Refused until the runs land.
    CreateResult create(Dimension& source, const glm::ivec3& gate, uint16_t stone, uint32_t seed);
    // The run opened at a gate, and the run whose exit gate stands at a cell of
    // that run's dimension; none until the runs land.
    const Run* runForSourceGate(const glm::ivec3& gate) const;
    const Run* runForExitGate(const Dimension& dimension, const glm::ivec3& cell) const;

    // The element a processed stone opens (the rainbow stone 10), the elen a
    // gate pays for it, and the element a key opens; -1 and 0 for other items.
    // The ten stones and the ten keys run in element order.
    static int elementForStone(uint16_t item)
    {
        if (item >= items::FireGeode && item <= items::IceGeode)
            return item - items::FireGeode;
        return item == items::RainbowStone ? 10 : -1;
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

    // The run whose dimension a player stands in; null until the runs land.
    static const Run* runAt(const World& world);
    // Opens a locked elemental chest of a run's dimension with a key item;
    // false for a key of another element. No chest opens until the runs land.
    bool unlockChest(Dimension& dimension, const glm::ivec3& chest, uint16_t key);
    // The element of the dungeon room at a position, negative for none.
    static int detectElement(const World& world, const glm::vec3& pos);
    // A maze floor column of a run where a mob may be placed; none until the runs land.
    static bool validMobSpawnCell(const World& world, int x, int z);
    static void setPlayerKills(int slot, const std::array<uint32_t, 10>& kills);
    // The ten kill counters of a player slot (0 to 31).
    static std::array<uint32_t, 10> playerKills(int slot);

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
};

} // namespace tevak2
