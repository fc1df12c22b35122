#include "util/selftest/SelfTest.h"
#include "util/selftest/Suites.h"

namespace tevak2 {

void testCoords()
{
    selftest::describe("coords");
    // Block to chunk: arithmetic shift, so negative blocks floor toward minus infinity.
    CHECK((0 >> 4) == 0);
    CHECK((15 >> 4) == 0);
    CHECK((16 >> 4) == 1);
    CHECK((-1 >> 4) == -1);
    CHECK((-16 >> 4) == -1);
    CHECK((-17 >> 4) == -2);
    // Block to chunk-local cell.
    CHECK((0 & 15) == 0);
    CHECK((17 & 15) == 1);
    CHECK((-1 & 15) == 15);
    CHECK((-16 & 15) == 0);
    CHECK((-17 & 15) == 15);
    // Section cell index x + z*16 + y*256.
    CHECK((15 + 15 * 16 + 15 * 256) == 4095);
    CHECK((1 + 3 * 16 + 2 * 256) == 561);
    CHECK((5 + 5 * 16 + 5 * 256) == 1365);
    // Section of a height, and the local height inside it.
    CHECK((255 >> 4) == 15);
    CHECK((80 >> 4) == 5);
    CHECK((80 & 15) == 0);
    // Region of a chunk: 32 x 32 chunks.
    CHECK((3 >> 5) == 0);
    CHECK((-2 >> 5) == -1);
    CHECK((1281 >> 5) == 40);
    // Chunk index inside a region.
    CHECK(((3 & 31) + 32 * (-2 & 31)) == 963);
    CHECK(((-1 & 31) + 32 * (-1 & 31)) == 1023);
}

} // namespace tevak2

namespace tevak2 {

void testChunkWorld()
{
    selftest::describe("chunk + world");
}

void testPaletteSection()
{
    selftest::describe("section palette");
}

} // namespace tevak2
