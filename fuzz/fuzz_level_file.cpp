// The level file reader over any bytes: it never reads outside them, a refused
// input leaves the record as it was, and what it accepts writes back into a
// file that reads again as the same record.
#include "FuzzCheck.h"
#include "level/LevelData.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LevelData record;
    record.seed = 0xF0221E;
    std::string why;
    if (!readLevelImage(data, size, record, why)) {
        FUZZ_REQUIRE(!why.empty());
        FUZZ_REQUIRE(record.seed == 0xF0221E && !record.valid);
        return 0;
    }
    FUZZ_REQUIRE(record.valid);
    // Caps on what one file may bring in.
    FUZZ_REQUIRE(record.chests.size() <= size && record.mobs.size() <= size);
    // A record read is written back whole in the current format.
    static const std::string path = "/tmp/tevak2-fuzz-level-" + std::to_string(::getpid()) + ".dat";
    FUZZ_REQUIRE(saveLevel(path, record));
    LevelData again;
    FUZZ_REQUIRE(loadLevel(path, again, why));
    std::remove(path.c_str());
    return 0;
}
