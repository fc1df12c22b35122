// The gate escrow file and the progression record over any bytes: a file that
// is taken holds values inside their ranges, and nothing reads past the input.
#include "FuzzRequire.h"
#include "FuzzScratchFile.h"
#include "game/progression/ArkProgression.h"
#include "world/ByteIO.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::scratchFileWith(data, size, ".escrow");
    ArkProgression::Escrow escrow;
    if (ArkProgression::loadEscrow(path, escrow)) {
        FUZZ_REQUIRE(escrow.socket <= 5);
        FUZZ_REQUIRE(!escrow.active || (escrow.world != 0 && escrow.transaction != 0));
        for (uint32_t v : escrow.wallet)
            FUZZ_REQUIRE(v < 0x80000000u);
    }
    std::remove(path.c_str());

    for (bool receipts : {false, true}) {
        ByteReader r(data, size);
        ArkProgression::State state;
        ArkProgression::Guidance guidance;
        if (ArkProgression::read(r, state, receipts))
            ArkProgression::readGuidance(r, guidance);
        FUZZ_REQUIRE(r.pos <= size || r.overran);
    }
    return 0;
}
