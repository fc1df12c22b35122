// The no-op bodies of the genome file until it lands.

#include "world/gen/JorvGenomeFile.h"

namespace tevak2 {

JorvGenome loadJorvGenomeFor(const std::string& folder, uint32_t address, bool persistent)
{
    JorvGenome genome;
    genome.address = address;
    return genome;
}

std::vector<uint8_t> serializeJorvGenomeInputs(const JorvGenome&)
{
    return {};
}

bool deserializeJorvGenomeInputs(const uint8_t*, size_t, JorvGenome&)
{
    return false;
}

} // namespace tevak2
