/*
 * Builds the school one column at a time from the column's offset to the centre, its ground height
 * and three seed bits, so neighbouring columns fit together without sharing state. buildColumn
 * lays the ground, then hands columns beyond the footprint to the eave, tower and lamp code.
 * Inside, it works out the room J and the position K along it, and tries walls first; what remains
 * is corridor or themed room. Later writes replace earlier ones at the same height, and several
 * furnishings rely on that. Walls, furniture and roof use fixed heights; only the ground and the
 * lamp posts follow floorY.
 */
#include "world/gen/EndlessSchool.h"

#include "block/BlockId.h"
#include "world/Chunk.h"

#include <algorithm>
#include <cstdlib>

namespace tevak2::school {
namespace {

constexpr int kRoomWidth = 21;
constexpr int kInteriorY = 63;
constexpr uint8_t kDoorUpper = 8;
constexpr uint8_t kLockerState = 128;

// The order matters: buildColumn computes the number modulo 8, and corridor adds it to the sign's
// state, so moving an entry changes both the room layout and which sign goes with which theme.
enum Theme { Classroom, Laboratory, WoolRoom, ServerRoom, Library, MusicRoom, Cafeteria, Gym };

// One column being built; every write stays in it.
struct Column {
    Chunk& chunk;
    int lx, lz;

    // Heights outside 0 to 255 are dropped silently. State 0 is not written, so a door with facing
    // 0 keeps whatever state setBlock leaves.
    void put(int y, BlockId id, uint8_t state = 0) const
    {
        if (y < 0 || y > 255)
            return;
        chunk.setBlock(lx, y, lz, id);
        if (state != 0)
            chunk.setBlockState(lx, y, lz, state);
    }
    void fill(int y0, int y1, BlockId id) const
    {
        for (int y = y0; y <= y1; ++y)
            put(y, id);
    }
};

bool oneOf3(int v, int a, int b, int c)
{
    return v == a || v == b || v == c;
}

bool deskSpot(int K, int az)
{
    return oneOf3(K, 4, 10, 16) && oneOf3(az, 9, 14, 19);
}

// Each chair is one block farther from the corridor than its desk, so no position is both and the
// tests may run in either order.
bool chairSpot(int K, int az)
{
    return oneOf3(K, 4, 10, 16) && oneOf3(az, 10, 15, 20);
}

void ground(const Column& c, int floorY, bool inside, bool path)
{
    c.put(0, BlockId::Bedrock);
    // With floorY 62 this gives stone from 1 to 58 and soil from 59 to 61, under the surface
    // block.
    for (int y = 1; y < floorY; ++y)
        c.put(y, y < floorY - 3 ? BlockId::ZodazedStone : BlockId::ZodazedSoil);
    c.put(floorY, inside ? BlockId::ZodazedSchoolFloor : (path ? BlockId::Gravel : BlockId::ZodazedTurf));
}

void towerTop(const Column& c)
{
    c.fill(72, 76, BlockId::ZodazedSchoolWall);
    c.put(77, BlockId::StoneBricks);
}

void outside(const Column& c, int dx, int ax, int az, int floorY)
{
    // Only columns beyond the footprint get here, so this is a one-block rim level with the
    // ceiling.
    if (ax <= 43 && az <= 23)
        c.put(kCeilingY, BlockId::StoneBricks);
    // Outer half of the tower. buildColumn raises the inner half over dx -42 to -39, which makes
    // the top 8 by 9 columns; the posts at dx -46 carry the overhanging corners.
    if (dx >= -46 && dx <= -43 && az <= 4) {
        towerTop(c);
        c.put(kCeilingY, BlockId::StoneBricks);
        if (dx == -46 && az == 4)
            c.fill(kInteriorY, 70, BlockId::ZodazedSchoolWall);
    }
    if (az == 0 && dx == -43)
        c.put(66, BlockId::ZodazedSchoolSign, 96);
    if (az == 0 && dx == -47)
        c.put(74, BlockId::ZodazedSchoolSign, 112);
    if (az == 4 && (dx == -52 || dx == -68)) {
        c.fill(floorY + 1, floorY + 3, BlockId::Fence);
        c.put(floorY + 4, BlockId::ZodazedGlowcap);
    }
}

// Walls with their doors and windows; false when the cell is no wall.
bool wallCell(const Column& c, int dx, int dz, int ax, int az, int K)
{
    // The az > 3 test ends the room dividers at the corridor wall, leaving a passage seven columns
    // wide between the two end doors.
    const bool wall = az == 4 || ax == kHalfLength || az == kHalfWidth || ((dx == -21 || dx == 0 || dx == 21) && az > 3);
    if (!wall)
        return false;
    // A facing of -1 means no door. The upper half takes the lower half's state plus 8, so facing
    // 3 gives states 3 and 11.
    int facing = -1;
    if (ax == kHalfLength && (dz == 0 || dz == 1))
        facing = dx < 0 ? 1 : 3;
    else if (az == 4 && K == 10)
        facing = dz < 0 ? 0 : 2;
    if (facing >= 0) {
        c.put(kInteriorY, BlockId::ZodazedSchoolDoor, static_cast<uint8_t>(facing));
        c.put(kInteriorY + 1, BlockId::ZodazedSchoolDoor, static_cast<uint8_t>(facing + kDoorUpper));
    } else {
        c.fill(kInteriorY, kInteriorY + 1, BlockId::ZodazedSchoolWall);
    }
    const bool window = (az == kHalfWidth && K >= 5 && K <= 15) || (ax == kHalfLength && az >= 10 && az <= 17);
    c.fill(65, 67, window ? BlockId::Glass : BlockId::ZodazedSchoolWall);
    c.fill(68, 70, BlockId::ZodazedSchoolWall);
    return true;
}

void corridor(const Column& c, int dz, int az, int K, int theme)
{
    if (az != 3)
        return;
    if (K >= 3 && K <= 6) {
        c.put(kInteriorY, BlockId::ZodazedSchoolLocker, kLockerState);
        c.put(kInteriorY + 1, BlockId::ZodazedSchoolLocker, kLockerState);
    } else if (K == 11) {
        // K 11 is the column beside the room door at K 10. Theme 5 on the negative dz side gives 8
        // + 5 + 64 = 77.
        c.put(66, BlockId::ZodazedSchoolSign, static_cast<uint8_t>(8 + theme + (dz < 0 ? 64 : 0)));
    }
}

void classroomSpots(const Column& c, int K, int az)
{
    if (deskSpot(K, az))
        c.put(kInteriorY, BlockId::ZodazedSchoolDesk);
    else if (chairSpot(K, az))
        c.put(kInteriorY, BlockId::Chair);
}

void room(const Column& c, int theme, int dz, int az, int K)
{
    const bool desk = deskSpot(K, az);
    const bool chair = chairSpot(K, az);
    switch (theme) {
    case Classroom:
        classroomSpots(c, K, az);
        if (az == 21 && K >= 7 && K <= 13)
            c.put(65, BlockId::ZodazedSchoolBoard, dz < 0 ? 64 : 0);
        if (az == 17 && K == 10)
            c.put(69, BlockId::Chair);
        return;
    case Laboratory:
        if (desk) {
            c.put(kInteriorY, BlockId::ZodazedSchoolDesk);
            c.put(64, BlockId::Glass);
            c.put(65, BlockId::ZodazedGlowcap);
        }
        // Must follow the desks: the desk at K 4, az 19 lies inside this block, and all four of
        // its heights are rewritten here. The fall block ends up enclosed by glass.
        if (az >= 19 && az <= 21 && K >= 3 && K <= 7) {
            c.put(kInteriorY, BlockId::BlockIron);
            c.put(64, BlockId::Glass);
            c.put(65, az == 20 && K == 5 ? BlockId::ZodazedFall : BlockId::Glass);
            c.put(66, BlockId::Glass);
        }
        return;
    case WoolRoom:
        if (desk)
            c.put(kInteriorY, BlockId::Wool);
        else if (chair)
            c.put(kInteriorY, BlockId::Carpet);
        if (az >= 16 && az <= 20 && K >= 13 && K <= 17) {
            if (K == 13 || az == 18)
                c.fill(64, 67, BlockId::Wool);
            if (K == 17)
                c.fill(kInteriorY, 69, BlockId::Wool);
        }
        return;
    case ServerRoom:
        if (desk) {
            c.put(kInteriorY, BlockId::ZodazedSchoolDesk);
            c.put(64, BlockId::ServerBlock);
        } else if (chair) {
            c.put(kInteriorY, BlockId::Chair);
        } else if (az == 21) {
            c.put(kInteriorY, BlockId::Wire);
        } else if (az >= 11 && az <= 19 && K == 18) {
            c.fill(kInteriorY, 66, BlockId::ServerBlock);
        }
        return;
    case Library:
        if (az > 6 && (K == 2 || K == 18))
            c.fill(kInteriorY, 66, BlockId::Bookshelf);
        classroomSpots(c, K, az);
        if (az == 16 && K >= 5 && K <= 15)
            c.put(68, BlockId::Bookshelf);
        return;
    case MusicRoom:
        if (desk)
            c.put(kInteriorY, BlockId::VibraphoneBlock);
        else if (chair)
            c.put(kInteriorY, BlockId::Chair);
        // Heights vary with K: K 8 fills 63 to 64, K 7 fills 63 to 67. The chair at K 10, az 20 is
        // replaced.
        if (az == 20 && K >= 5 && K <= 15)
            c.fill(kInteriorY, 64 + K % 4, BlockId::VibraphoneBlock);
        return;
    case Cafeteria:
        if ((az == 10 || az == 16) && K >= 3 && K <= 17 && K != 10)
            c.put(kInteriorY, BlockId::ZodazedSchoolDesk);
        // Chairs at az 10 replace the tables at K 4 and 16 and fill the gap at K 10. The machine
        // and furnace below in turn replace two chairs at az 20.
        if (chair)
            c.put(kInteriorY, BlockId::Chair);
        if (az == 21)
            c.put(kInteriorY, BlockId::Planks);
        if (az == 20 && K == 4)
            c.put(kInteriorY, BlockId::IceCreamMachine);
        if (az == 20 && K == 16)
            c.put(kInteriorY, BlockId::Furnace);
        if (az == 14 && K == 15)
            c.put(68, BlockId::YogaBall);
        return;
    case Gym:
        // Written at height 62, so with floorY 62 it replaces the school floor that ground laid.
        c.put(kInteriorY - 1, BlockId::Planks);
        if (az == 7 || az == 20 || K == 3 || K == 17)
            c.put(kInteriorY, BlockId::Carpet);
        if (desk && K != 10)
            c.put(kInteriorY, BlockId::YogaBall);
        if (az == 21 && K >= 8 && K <= 12)
            c.put(67, BlockId::ZodazedSchoolBoard);
        if (az == 20 && (K == 8 || K == 12))
            c.put(66, BlockId::Fence);
        return;
    default:
        return;
    }
}

} // namespace

void buildColumn(Chunk& chunk, int lx, int lz, int dx, int dz, int floorY, uint32_t seed)
{
    const Column c{chunk, lx, lz};
    const int ax = std::abs(dx), az = std::abs(dz);
    const bool inside = ax <= kHalfLength && az <= kHalfWidth;
    ground(c, floorY, inside, ax < 80 && az < 3);
    if (!inside) {
        outside(c, dx, ax, az, floorY);
        return;
    }
    const int H = dx + kHalfLength;
    // The clamp keeps the last column, dx 42, in the fourth room: H is 84 and 84 / 21 would be 4.
    // It becomes K 21, which wallCell handles as end wall.
    const int J = std::min(H / kRoomWidth, 3);
    const int K = H - kRoomWidth * J;
    // For dx 5, dz 10 and seed 3, H is 47, J is 2 and K is 5, so the theme is (2 + 4 + 3) % 8 = 1,
    // the laboratory.
    const int theme = (J + 4 * (dz > 0 ? 1 : 0) + static_cast<int>(seed & 7u)) % 8;

    c.put(kCeilingY, BlockId::ZodazedSchoolCeiling);
    // Has to come before wallCell, whose early return would otherwise leave the tower open above
    // the hall's end wall.
    if (dx >= -42 && dx <= -39 && az <= 4)
        towerTop(c);
    if (wallCell(c, dx, dz, ax, az, K))
        return;
    if (az <= 3)
        corridor(c, dz, az, K, theme);
    else if (az >= 5 && az <= 21)
        room(c, theme, dz, az, K);
}

} // namespace tevak2::school
