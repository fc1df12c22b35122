// The small game's progress file over any bytes: taken whole or refused with a
// reason, never read past its bytes; a taken block writes out and reads back.
#include "FuzzRequire.h"
#include "FuzzScratchFile.h"
#include "progress.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = tevak2::fuzz::scratchFileWith(data, size, ".save");
    Progress progress;
    save_defaults(&progress);
    char reason[SAVE_REASON_MAX] = {};
    const SaveReadResult r = progress_load(&progress, path.c_str(), reason, sizeof reason);
    if (r == SAVE_READ_REFUSED)
        FUZZ_REQUIRE(reason[0] != 0);
    if (r == SAVE_READ_OK) {
        FUZZ_REQUIRE(save_write_path(&progress, path.c_str()) == 1);
        Progress back;
        FUZZ_REQUIRE(progress_load(&back, path.c_str(), reason, sizeof reason) == SAVE_READ_OK);
    }
    std::remove(path.c_str());
    std::remove((path + ".tmp").c_str());
    return 0;
}
