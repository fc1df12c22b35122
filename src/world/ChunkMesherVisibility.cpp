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

// The open cells of a section as 16-bit rows over x, indexed y << 4 | z. A
// flood claims cells from them row by row, so each region is walked once.
struct Flood {
    uint16_t open[256];
    uint8_t stack[4096];  // a row is pushed only after claiming a new bit
    int top = 0;
    uint8_t touched = 0;

    // Takes open bits of a row for the current region and notes the faces they touch.
    void claim(int row, uint16_t bits)
    {
        open[row] = static_cast<uint16_t>(open[row] & ~bits);
        const int y = row >> 4;
        const int z = row & 15;
        if (bits & 0x0001)
            touched |= 1u << kFaceNegX;
        if (bits & 0x8000)
            touched |= 1u << kFacePosX;
        if (y == 0)
            touched |= 1u << kFaceNegY;
        if (y == 15)
            touched |= 1u << kFacePosY;
        if (z == 0)
            touched |= 1u << kFaceNegZ;
        if (z == 15)
            touched |= 1u << kFacePosZ;
    }

    // Region bits by row, cleared per section. Rows keep the bits of the
    // section's earlier, finished regions; those have no open neighbours left,
    // so spreading them claims nothing.
    uint16_t region[256];

    void spread(int row, int neighbour)
    {
        const uint16_t bits = static_cast<uint16_t>(region[row] & open[neighbour]);
        if (bits) {
            region[neighbour] = static_cast<uint16_t>(region[neighbour] | bits);
            claim(neighbour, bits);
            stack[top++] = static_cast<uint8_t>(neighbour);
        }
    }

    // Floods the region holding the seed bit of a row; returns the faces it touches.
    uint8_t fill(int row, uint16_t seed)
    {
        touched = 0;
        top = 0;
        region[row] = seed;
        claim(row, seed);
        stack[top++] = static_cast<uint8_t>(row);
        while (top > 0) {
            const int r = stack[--top];
            // Along the row first: the region's bits grow through open neighbours in x.
            uint16_t cur = region[r];
            for (;;) {
                const uint16_t grow = static_cast<uint16_t>(((cur << 1) | (cur >> 1)) & open[r]);
                if (!grow)
                    break;
                cur = static_cast<uint16_t>(cur | grow);
                claim(r, grow);
            }
            region[r] = cur;
            const int y = r >> 4;
            const int z = r & 15;
            if (y > 0)
                spread(r, r - 16);
            if (y < 15)
                spread(r, r + 16);
            if (z > 0)
                spread(r, r - 1);
            if (z < 15)
                spread(r, r + 1);
        }
        return touched;
    }
};

thread_local Flood t_flood;

} // namespace

uint16_t sectionVisFromRows(const uint32_t (*opaqueRows)[ChunkSnapshot::kSide], const uint16_t* layerOpaque,
                            int section)
{
    int opaqueCells = 0;
    for (int y = 0; y < 16; ++y)
        opaqueCells += layerOpaque[section * 16 + y];
    if (opaqueCells == 4096)
        return 0;
    if (opaqueCells == 0)
        return kSectionAllOpen;

    Flood& fl = t_flood;
    for (int y = 0; y < 16; ++y) {
        const uint32_t* rows = opaqueRows[section * 16 + y + 1];
        for (int z = 0; z < 16; ++z)
            fl.open[y << 4 | z] = static_cast<uint16_t>(~(rows[z + 1] >> 1) & 0xFFFFu);
    }
    for (uint16_t& r : fl.region)
        r = 0;
    uint16_t mask = 0;
    for (int row = 0; row < 256; ++row) {
        while (fl.open[row] != 0) {
            const uint16_t seed = static_cast<uint16_t>(fl.open[row] & (0u - fl.open[row]));
            mask = static_cast<uint16_t>(mask | pairsOf(fl.fill(row, seed)));
            if (mask == kSectionAllOpen)
                return mask;
        }
    }
    return mask;
}

} // namespace mesher
} // namespace tevak2
