#include "world/ChunkMesherPasses.h"

namespace tevak2 {
namespace mesher {

namespace {

constexpr int kFaceNegX = 0;
constexpr int kFacePosX = 1;
constexpr int kFaceNegY = 2;
constexpr int kFacePosY = 3;
constexpr int kFaceNegZ = 4;
constexpr int kFacePosZ = 5;

// Working storage of one flood: open flags and the cell stack (about 12 KB).
struct FloodScratch {
    uint8_t open[4096];
    uint16_t stack[4096];
};

thread_local FloodScratch t_flood;

uint16_t pairsOf(uint8_t touched)
{
    uint16_t mask = 0;
    for (int a = 0; a < 6; ++a) {
        if (!(touched & (1u << a)))
            continue;
        for (int b = a + 1; b < 6; ++b) {
            if (touched & (1u << b))
                mask = static_cast<uint16_t>(mask | (1u << kFacePairBit(a, b)));
        }
    }
    return mask;
}

} // namespace

uint16_t sectionVisFromFlags(const uint8_t* flags, const uint16_t* layerOpaque, int section)
{
    int opaqueCells = 0;
    for (int y = 0; y < 16; ++y)
        opaqueCells += layerOpaque[section * 16 + y];
    if (opaqueCells == 4096)
        return 0;
    if (opaqueCells == 0)
        return kSectionAllOpen;

    FloodScratch& fs = t_flood;
    int openCount = 0;
    for (int y = 0; y < 16; ++y) {
        for (int z = 0; z < 16; ++z) {
            const int row = ChunkSnapshot::paddedIndex(0, section * 16 + y, z);
            for (int x = 0; x < 16; ++x) {
                const uint8_t o = (flags[row + x] & kCellOpaque) ? 0 : 1;
                fs.open[x | z << 4 | y << 8] = o;
                openCount += o;
            }
        }
    }
    if (openCount == 0)
        return 0;
    if (openCount == 4096)
        return kSectionAllOpen;

    uint16_t mask = 0;
    for (int c = 0; c < 4096; ++c) {
        if (!fs.open[c])
            continue;
        int top = 0;
        fs.stack[top++] = static_cast<uint16_t>(c);
        fs.open[c] = 0;
        uint8_t touched = 0;
        while (top > 0) {
            const int cell = fs.stack[--top];
            const int x = cell & 15;
            const int z = (cell >> 4) & 15;
            const int y = cell >> 8;
            if (x == 0)
                touched |= 1u << kFaceNegX;
            if (x == 15)
                touched |= 1u << kFacePosX;
            if (y == 0)
                touched |= 1u << kFaceNegY;
            if (y == 15)
                touched |= 1u << kFacePosY;
            if (z == 0)
                touched |= 1u << kFaceNegZ;
            if (z == 15)
                touched |= 1u << kFacePosZ;
            auto visit = [&](int n) {
                if (fs.open[n]) {
                    fs.open[n] = 0;
                    fs.stack[top++] = static_cast<uint16_t>(n);
                }
            };
            if (x > 0)
                visit(cell - 1);
            if (x < 15)
                visit(cell + 1);
            if (y > 0)
                visit(cell - 256);
            if (y < 15)
                visit(cell + 256);
            if (z > 0)
                visit(cell - 16);
            if (z < 15)
                visit(cell + 16);
        }
        mask = static_cast<uint16_t>(mask | pairsOf(touched));
        if (mask == kSectionAllOpen)
            return mask;
    }
    return mask;
}

} // namespace mesher
} // namespace tevak2
