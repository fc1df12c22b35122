// The multiblock shapes of the five Jade controllers and the lookup from any
// block of a complete structure back to its controller.

#include "world/machines/JadeMachines.h"

#include "block/FaceSteps.h"
#include "world/World.h"

#include <array>
#include <map>

namespace tevak2 {

namespace {

// The controller sits in the front column of the second layer, in the middle row. The 'H' must
// stay there, because shapeCells gives exactly that cell the offset zero.
struct MultiblockShape {
    BlockId controller;
    const char* const* layers; // bottom to top; each rows x width characters
    int layerCount;
    int rows;
    int width;
    bool conductivityC; // 'C' wants conductivity, not a pipe
};

constexpr const char* kHeartLayers[] = {"XXXXDXXXX", "XXXHDXXXX", "XXXXDXXXX"};
constexpr const char* kFrameLayers[] = {"KKKKCKKKK", "CCCHCCCCC", "KKKKCKKKK"};
constexpr const char* kAlloyerLayers[] = {"KEKEEEKEK", "KCKHECKCK", "KEKEEEKEK"};
constexpr const char* kHeatsyncLayers[] = {"KPKPKPKPK", "KPKHKPKPK", "KPKPKPKPK"};
// Adjacent literals join into one string, so each piece is one row of 7 and a layer has 49
// characters.
constexpr const char* kGateRing = "123A096" "4AAAAA7" "5AAAAA8" "AAAAAAA" "8AAAAA5" "7AAAAA4" "690A321";
constexpr const char* kGateFirst = "AAAAAAA" "ASSSSSA" "AAAAAAA" "HAAAAAA" "AAAAAAA" "ASSSSSA" "AAAAAAA";
constexpr const char* kGateMiddle = "AAAAAAA" "ASSSSSA" "AAAAAAA" "AAAAAAA" "AAAAAAA" "ASSSSSA" "AAAAAAA";
// The ring serves as both bottom and top layer. Only the second layer holds the 'H'; the middle
// layers are otherwise the same as it.
constexpr const char* kGateLayers[] = {kGateRing, kGateFirst, kGateMiddle, kGateMiddle, kGateMiddle, kGateMiddle, kGateRing};

constexpr MultiblockShape kMultiblockShapes[] = {
    {BlockId::HeartAssemblerController, kHeartLayers, 3, 3, 3, false},
    {BlockId::FrameAssemblerController, kFrameLayers, 3, 3, 3, true},
    {BlockId::ElectricAlloyerController, kAlloyerLayers, 3, 3, 3, false},
    {BlockId::HeatsyncFactoryController, kHeatsyncLayers, 3, 3, 3, false},
    {BlockId::JadeGateConstructorController, kGateLayers, 7, 7, 7, false},
};

// Null means that the block is not one of the controllers above; callers must test for it.
const MultiblockShape* shapeOf(BlockId controller)
{
    for (const MultiblockShape& s : kMultiblockShapes)
        if (s.controller == controller)
            return &s;
    return nullptr;
}

BlockId shapeCellBlock(const MultiblockShape& shape, char c)
{
    // The seven-layer shape reads its characters by an alphabet of its own, where 'A' is the
    // potential block that the small shapes write as 'P'.
    if (shape.layerCount == 7) {
        // The digits count up from the fire brick, '1' being the brick itself and '4' the third id
        // after it. The nine ids must therefore stay consecutive and in this order.
        if (c >= '1' && c <= '9')
            return static_cast<BlockId>(static_cast<uint16_t>(BlockId::FireElementalBrick) + (c - '1'));
        switch (c) {
        case '0':
            return BlockId::IceElementalBrick;
        case 'A':
            return BlockId::BlockPotential;
        case 'S':
            return BlockId::HeatsyncBlock;
        case 'H':
            return shape.controller;
        default:
            return BlockId::Air;
        }
    }
    switch (c) {
    case 'K':
    case 'X':
        return BlockId::BlockKinetic;
    case 'C':
        return shape.conductivityC ? BlockId::BlockOfConductivity : BlockId::Pipe;
    case 'D':
        return BlockId::Pipe;
    case 'E':
        return BlockId::BlockElectric;
    case 'P':
        return BlockId::BlockPotential;
    case 'H':
        return shape.controller;
    default:
        return BlockId::Air;
    }
}

// The way a controller looks for facings 0 to 3; the mask wraps larger values, so 5 reads as 1.
glm::ivec3 frontOf(int facing)
{
    static constexpr glm::ivec3 kFronts[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    return kFronts[facing & 3];
}

// Turns the text layers into offsets from the controller. Columns run from the front to the back
// of the structure, rows run sideways, and the first layer lies one block below the controller.
std::vector<StructurePreviewCell> shapeCells(const MultiblockShape& shape, int facing)
{
    const glm::ivec3 f = frontOf(facing);
    // The front turned a quarter about the vertical axis: front (0, 0, -1) gives (1, 0, 0).
    const glm::ivec3 p(-f.z, 0, f.x);
    const int centreRow = shape.rows / 2;
    std::vector<StructurePreviewCell> cells;
    cells.reserve(static_cast<size_t>(shape.layerCount * shape.rows * shape.width));
    for (int layer = 0; layer < shape.layerCount; ++layer) {
        const char* text = shape.layers[layer];
        for (int row = 0; row < shape.rows; ++row)
            for (int k = 0; k < shape.width; ++k) {
                const char c = text[row * shape.width + k];
                // For facing 0 in a 3x3 shape, layer 0, row 0, column 2 gives (0, -1, 0) + (1, 0,
                // 0) + (0, 0, 2) = (1, -1, 2).
                const glm::ivec3 offset = glm::ivec3(0, layer - 1, 0) + (centreRow - row) * p - k * f;
                cells.push_back({offset, shapeCellBlock(shape, c)});
            }
    }
    return cells;
}

// Says that a block may belong to this controller at this facing, offset being its place as seen
// from the controller.
struct StructuralCandidate {
    BlockId controller;
    uint8_t facing;
    glm::ivec3 offset;
};

// Per block id, the controller cells that block may stand in; built once.
const std::array<std::vector<StructuralCandidate>, kBlockCount>& structuralIndex()
{
    static const auto index = [] {
        std::array<std::vector<StructuralCandidate>, kBlockCount> lists;
        for (const MultiblockShape& shape : kMultiblockShapes)
            for (uint8_t facing = 0; facing < 4; ++facing)
                for (const StructurePreviewCell& cell : shapeCells(shape, facing))
                    if (cell.block != BlockId::Air && cell.block != shape.controller)
                        lists[static_cast<size_t>(cell.block)].push_back({shape.controller, facing, cell.offset});
        return lists;
    }();
    return index;
}

} // namespace

bool JadeMachines::structureComplete(const World& world, const glm::ivec3& controller, BlockId block, int facing)
{
    const MultiblockShape* shape = shapeOf(block);
    // A block without a shape needs no structure and counts as complete.
    if (shape == nullptr)
        return true;
    // The controller cell is compared too, so a position that does not hold the controller itself
    // fails.
    for (const StructurePreviewCell& cell : shapeCells(*shape, facing)) {
        const glm::ivec3 at = controller + cell.offset;
        if (world.getBlock(at.x, at.y, at.z) != cell.block)
            return false;
    }
    return true;
}

std::vector<StructurePreviewCell> JadeMachines::structurePreview(BlockId block, int facing)
{
    const MultiblockShape* shape = shapeOf(block);
    return shape == nullptr ? std::vector<StructurePreviewCell>{} : shapeCells(*shape, facing);
}

std::vector<std::pair<BlockId, int32_t>> JadeMachines::structureRemaining(const World& world, const glm::ivec3& cell,
                                                                          BlockId block, int facing)
{
    // The ordered map gives the ascending ids that the result promises.
    std::map<uint16_t, int32_t> missing;
    for (const StructurePreviewCell& part : structurePreview(block, facing)) {
        if (part.block == BlockId::Air)
            continue;
        const glm::ivec3 at = cell + part.offset;
        if (world.getBlock(at.x, at.y, at.z) != part.block)
            ++missing[static_cast<uint16_t>(part.block)];
    }
    std::vector<std::pair<BlockId, int32_t>> out;
    for (const auto& [id, n] : missing)
        out.emplace_back(static_cast<BlockId>(id), n);
    return out;
}

bool JadeMachines::multiblockControllerAt(const World& world, const glm::ivec3& cell, glm::ivec3& controller)
{
    const BlockId b = world.getBlock(cell.x, cell.y, cell.z);
    // The id indexes the table below, so it must be under kBlockCount. Air and the transfer wire
    // are turned away before the search.
    if (b == BlockId::Air || b == BlockId::ItemTransferWire || static_cast<size_t>(b) >= kBlockCount)
        return false;
    for (const StructuralCandidate& c : structuralIndex()[static_cast<size_t>(b)]) {
        // Going back by the offset gives the cell where the controller would stand. The cheap test
        // for its block comes first, so the whole structure is compared only where a controller is
        // found.
        const glm::ivec3 at = cell - c.offset;
        if (world.getBlock(at.x, at.y, at.z) == c.controller && structureComplete(world, at, c.controller, c.facing)) {
            controller = at;
            return true;
        }
    }
    return false;
}

// Complete means that a rear block stands at one of the neighbour steps from the front; which side
// does not matter.
bool JadeMachines::gadgetFactoryComplete(const World& world, const glm::ivec3& front)
{
    for (const glm::ivec3& d : kNeighbourSteps) {
        const glm::ivec3 n = front + d;
        if (world.getBlock(n.x, n.y, n.z) == BlockId::GadgetFactoryRear)
            return true;
    }
    return false;
}

} // namespace tevak2
