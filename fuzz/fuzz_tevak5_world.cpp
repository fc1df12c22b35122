// The mining game's world file over any bytes: taken whole or refused with a
// reason; a taken world passes the game's own range checks and packs back to
// the very bytes it was read from.
#include "FuzzRequire.h"
#include "FuzzScratchFile.h"
#include "world_file.h"

#include "save_header.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = tevak2::fuzz::scratchFileWith(data, size, ".t5w");
    auto scratch = std::make_unique<Game>();
    char reason[SAVE_REASON_MAX] = {};
    const WorldRead r = world_file_read(path.c_str(), scratch.get(), reason, sizeof reason);
    std::remove(path.c_str());
    FUZZ_REQUIRE(r != WORLD_READ_MISSING);
    if (r == WORLD_READ_REFUSED) {
        FUZZ_REQUIRE(reason[0] != 0);
        return 0;
    }
    FUZZ_REQUIRE(size == WORLD_FILE_SIZE);
    FUZZ_REQUIRE(valid_loaded_game(scratch.get()));
    std::vector<uint8_t> image(WORLD_FILE_SIZE);
    world_file_pack(scratch.get(), image.data());
    FUZZ_REQUIRE(std::memcmp(image.data(), data, size) == 0);
    return 0;
}
