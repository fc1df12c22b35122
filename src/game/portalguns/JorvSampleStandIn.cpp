// The pocket gun samples' no-op bodies until the pocket gun lands.

#include "game/portalguns/JorvSample.h"

namespace tevak2 {

JorvSample sampleFromBlock(uint16_t block)
{
    JorvSample s;
    s.block = block;
    // Set whatever the block is, while source, flora and built keep their defaults.
    s.fromInventory = 1;
    return s;
}

std::string describeJorvSample(const JorvSample& sample)
{
    return {};
}

JorvSample sampleJorvEnvironment(uint16_t block, uint8_t dimension)
{
    JorvSample s;
    s.block = block;
    s.dimension = dimension;
    return s;
}

int addJorvSample(std::vector<JorvSample>& samples, const JorvSample& sample)
{
    // The list stays as it was and no index is valid, so a caller must test for -1 before
    // indexing.
    return -1;
}

bool cycleJorvTuning(std::vector<JorvSample>& samples, int index)
{
    return false;
}

void clearJorvTuning(std::vector<JorvSample>& samples) {}

std::string describeJorvTuning(const std::vector<JorvSample>& samples)
{
    return {};
}

} // namespace tevak2
