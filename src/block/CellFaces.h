#pragma once

#include <cstdint>
#include <iterator>

namespace tevak2 {

// The six faces of a cell, numbered as BlockDef::tiles: -x, +x, -y (bottom),
// +y (top), -z, +z. Every per-face table of the code follows this order.
inline constexpr int FACE_NEG_X = 0;
inline constexpr int FACE_POS_X = 1;
inline constexpr int FACE_NEG_Y = 2;
inline constexpr int FACE_POS_Y = 3;
inline constexpr int FACE_NEG_Z = 4;
inline constexpr int FACE_POS_Z = 5;
inline constexpr int kFaceCount = 6;

// One face of the unit cell: the axis it is normal to and its sign along it,
// the step to the neighbour across it, the axes u and v that span it (the
// mesher's slices run rows along u), and its four corners on the cell (0 for
// the low, 1 for the high end of each axis) in the order block models emit them.
struct CellFace {
    int axis;
    int sign;
    int uAxis;
    int vAxis;
    int step[3];
    uint8_t corners[4][3];
};

inline constexpr CellFace kCellFaces[] = {
    {0, -1, 2, 1, {-1, 0, 0}, {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}}},
    {0, +1, 2, 1, {+1, 0, 0}, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}}},
    {1, -1, 0, 2, {0, -1, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {1, +1, 0, 2, {0, +1, 0}, {{0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}}},
    {2, -1, 0, 1, {0, 0, -1}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
    {2, +1, 0, 1, {0, 0, +1}, {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}}},
};
static_assert(std::size(kCellFaces) == kFaceCount);

// Neighbours in the order light spreads and wires keep their side bits:
// +x, -x, +y, -y, +z, -z.
inline constexpr int kNeighbourFaces[] = {FACE_POS_X, FACE_NEG_X, FACE_POS_Y, FACE_NEG_Y, FACE_POS_Z, FACE_NEG_Z};
static_assert(std::size(kNeighbourFaces) == kFaceCount);

// The face a Zodazed fall flows out of, by its state % 6: down, up, north, south, west, east.
inline constexpr int kFallFaces[] = {FACE_NEG_Y, FACE_POS_Y, FACE_NEG_Z, FACE_POS_Z, FACE_NEG_X, FACE_POS_X};
static_assert(std::size(kFallFaces) == kFaceCount);

constexpr int oppositeFace(int face) { return face ^ 1; }

namespace detail {

// Faces come in -/+ pairs per axis; steps, spans and corners agree with axis and sign.
constexpr bool cellFacesAgree()
{
    for (int f = 0; f < kFaceCount; ++f) {
        const CellFace& c = kCellFaces[f];
        if (c.axis != f / 2 || c.sign != ((f & 1) ? 1 : -1) || c.uAxis == c.axis || c.vAxis == c.axis ||
            c.uAxis == c.vAxis)
            return false;
        for (int a = 0; a < 3; ++a) {
            if (c.step[a] != (a == c.axis ? c.sign : 0))
                return false;
        }
        for (const auto& corner : c.corners) {
            if (corner[c.axis] != (c.sign > 0 ? 1 : 0))
                return false;
        }
    }
    return true;
}
static_assert(cellFacesAgree(), "kCellFaces rows must match their face numbers");

} // namespace detail

} // namespace tevak2
