// Genomes rebuilt for pockets made before genomes were stored: the three sky
// channels give the zenith, a paler horizon and a fog of the same colour, and
// a source number beyond the table reads as the void.

#include "world/gen/JorvGenome.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;

TEST(JorvGenomeLegacy, SkyChannelsBecomeZenithHorizonAndFog)
{
    for (uint32_t address : {1u, 77u, 0x5CA771E5u, 0xFFFFFFFFu}) {
        const JorvGenome g = jorvGenomeLegacy(address);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(g.zenithColor[c], g.env.sky[c]) << address << " channel " << c;
            EXPECT_FLOAT_EQ(g.horizonColor[c], 0.7f * g.env.sky[c] + 0.21f) << address << " channel " << c;
            EXPECT_EQ(g.fogColor[c], g.horizonColor[c]) << address << " channel " << c;
        }
        EXPECT_EQ(g.arrivalY, 112);
    }
}

TEST(JorvGenomeLegacy, SourceNumbersBeyondTheTableReadAsTheVoid)
{
    EXPECT_EQ(std::string(jorvSourceName(JorvSource::Crucible)), "Crucible");
    EXPECT_EQ(std::string(jorvSourceName(JorvSource::Void)), "Void");
    for (int n : {kJorvSourceCount, kJorvSourceCount + 1, 255})
        EXPECT_EQ(std::string(jorvSourceName(static_cast<JorvSource>(n))), "Void") << n;
}
