#pragma once

// The tech scanner: a read-only diagnosis of the elen rigs around the player
// (sources, machines and the wire runs between them, and why each machine is
// or is not working), the derrick's bore and the oil reservoir x-ray, and which
// blocks and items count as technology. Main thread only.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "block/BlockId.h"

#include <cstdint>
#include <vector>

namespace tevak2 {

struct TechScanNode {
    glm::ivec3 pos{0};
    uint8_t kind = 0;  // TechScan::NodeKind
    uint8_t state = 0; // TechScan::MachineState of a machine, else 0
    bool live = false;
    int32_t elen = 0;
    int32_t progress = 0;
    int32_t total = 1;
};

// What the game keeps of the last scan for drawing.
struct TechScanState {
    bool active = false;
    std::vector<TechScanNode> nodes;
    int deadWire = 0; // cable cells of runs that reach no source
    std::vector<glm::ivec3> firstCells;  // shown as nodes of kind 4
    std::vector<glm::ivec3> secondCells; // shown as nodes of kind 3
};

class ContainerStore;
class World;

class TechScan {
public:
    using Node = TechScanNode;
    enum class NodeKind : uint8_t { Cable = 0, Generator = 1, Machine = 2, Bore = 3, Reservoir = 4 };
    enum class MachineState : uint8_t { Unwired = 0, Starved = 1, Blocked = 2, Idle = 3, Running = 4 };

    struct ScanResult {
        std::vector<Node> nodes; // at most 1,024
        int sources = 0;
        int machines = 0;
        int running = 0;
        int unwired = 0;
        int starved = 0;
        int deadWire = 0;
        int focus = -1; // the first non-cable node at the focus cell
    };
    // What a bore from a derrick's cell down finds: the oil cells and the dry shaft, top first.
    struct BoreResult {
        std::vector<glm::ivec3> oil;
        std::vector<glm::ivec3> bore;
        bool hit = false;
    };

    // The machinery within 48 blocks of the centre; focus x = INT32_MIN for none.
    static ScanResult scan(const World& world, const ContainerStore& containers, const glm::ivec3& centre,
                           const glm::ivec3& focus);
    static bool isTechBlock(BlockId block);
    static BoreResult bore(const World& world, const glm::ivec3& pos);
    // The oil cells joined to the cell, at most limit.
    static std::vector<glm::ivec3> reservoirBlob(const World& world, const glm::ivec3& start, int limit);
    // Takes the item id as an int; false for no item and retired items.
    static bool isTechItem(int item);
    static glm::vec4 nodeColor(const Node& node);
    static const char* stateWord(MachineState state)
    {
        static const char* const kWords[5] = {"NO CABLE", "NO POWER", "OUTPUT FULL", "IDLE", "RUNNING"};
        const auto i = static_cast<uint8_t>(state);
        return i < 5 ? kWords[i] : "IDLE";
    }
};

} // namespace tevak2
