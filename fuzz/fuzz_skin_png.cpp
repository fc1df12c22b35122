// A skin file over any bytes: it is refused with a reason, or taken as a whole
// 64 x 64 picture.
#include "FuzzRequire.h"
#include "FuzzScratchFile.h"
#include "player/PlayerSkin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::scratchFileWith(data, size, ".png");
    PlayerSkin skin;
    std::string error;
    if (PlayerSkin::loadPng(path, skin, error))
        FUZZ_REQUIRE(skin.pixels.size() == PlayerSkin::kPixelBytes);
    else
        FUZZ_REQUIRE(!error.empty());
    std::remove(path.c_str());
    return 0;
}
