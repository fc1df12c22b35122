// The Jorv pocket's genome file over any bytes: a taken genome writes out and
// reads back as the same bytes.
#include "FuzzRequire.h"
#include "world/gen/JorvGenomeFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JorvGenome genome;
    if (!deserializeJorvGenomeInputs(data, size, genome))
        return 0;
    const std::vector<uint8_t> again = serializeJorvGenomeInputs(genome);
    JorvGenome back;
    FUZZ_REQUIRE(deserializeJorvGenomeInputs(again.data(), again.size(), back));
    FUZZ_REQUIRE(serializeJorvGenomeInputs(back) == again);
    return 0;
}
