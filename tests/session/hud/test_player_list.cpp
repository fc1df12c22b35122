/*
 * Compares two player-list row formatters with exact strings, so a changed label or gap fails.
 */
#include "session/hud/PlayerList.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(PlayerList, RowsFollowTheirFormat)
{
    EXPECT_EQ(playerNameLine("ada (YOU, HOST)", 7, "OVERWORLD", 18, 20), "ada (YOU, HOST)   LV 7   OVERWORLD   18/20 HP");
    // Each field falls back to UNSET alone: here pronouns, below politics.
    EXPECT_EQ(playerProfileLine("SLIM 0A0B0C0D", "", "moderate"),
              "SKIN SLIM 0A0B0C0D   PRONOUNS UNSET   POLITICS moderate");
    EXPECT_EQ(playerProfileLine("CLASSIC 00000000", "they/them", ""),
              "SKIN CLASSIC 00000000   PRONOUNS they/them   POLITICS UNSET");
}
