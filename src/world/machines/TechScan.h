#pragma once

// The tech scanner and its findings as the world pass shows them. Declared
// with no effect until the machines land: the scanner is never active, no item
// or block counts as technology yet, and a scan, a bore and a reservoir search
// find nothing.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "block/BlockId.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

struct TechScanNode {
    glm::ivec3 cell{0};
    uint8_t kind = 0;  // 0 a wire run, 1 a power source, 2 a machine
    uint8_t state = 0; // a machine's: 0 no cable, 1 no power, 2 output full, 3 idle, 4 running
    bool flag = false; // live
    int32_t count = 0;
    int32_t capacity = 0;
};

struct TechScanState {
    bool active = false;
    std::vector<TechScanNode> nodes;
    std::vector<glm::ivec3> firstCells;  // shown as nodes of kind 4
    std::vector<glm::ivec3> secondCells; // shown as nodes of kind 3
};

class ContainerStore;
class World;

class TechScan {
public:
    // What a bore from a derrick's cell down finds: the oil cells and the shaft.
    struct BoreResult {
        std::vector<glm::ivec3> oil;
        std::vector<glm::ivec3> shaft;
        bool foundOil = false;
    };
    // The machinery around the player; target: the aimed cell, x = INT32_MIN for none.
    static std::vector<TechScanNode> scan(const World&, const ContainerStore&, const glm::ivec3& /*player*/,
                                          const glm::ivec3& /*target*/);
    static bool isTechBlock(BlockId);
    static BoreResult bore(const World&, const glm::ivec3&);
    // The oil cells joined to the cell, at most limit.
    static std::vector<glm::ivec3> reservoirBlob(const World&, const glm::ivec3&, int /*limit*/);
    // Takes the item id as an int; false for no item and retired items.
    static bool isTechItem(int /*item*/);
    static glm::vec4 nodeColor(const TechScanNode&);
    // A machine's state as its node keeps it.
    enum class MachineState : uint8_t { NoCable = 0, NoPower = 1, OutputFull = 2, Idle = 3, Running = 4 };
    static const char* stateWord(MachineState state)
    {
        static const char* const kWords[5] = {"NO CABLE", "NO POWER", "OUTPUT FULL", "IDLE", "RUNNING"};
        const auto i = static_cast<uint8_t>(state);
        return i < 5 ? kWords[i] : "";
    }
};

} // namespace tevak2
