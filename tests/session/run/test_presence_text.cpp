// The rich-presence texts of each screen state, place and company.

#include "session/state/GameState.h"
#include "session/run/PresenceText.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// Each row of the table is one call to presenceText, checked against the two strings it returns or
// against an empty result. The rows also pin which inputs are ignored: the photosensitivity
// warning reads as the main menu even with the Jade dimension set.
TEST(PresenceText, EveryScreenState)
{
    struct Case {
        int32_t state;
        DimId dim;
        int32_t mode;
        bool client, hosting;
        // Being a client wins over hosting: the Zodazed row sets both, with 3 remote players, and
        // still expects "Playing with friends" and no count.
        int32_t remote;
        // The hosting line counts the host as well, so remote 0 gives "Hosting 1 players" and
        // remote 3 gives "Hosting 4 players".
        const char* details; // null: no update
        const char* line;
    };
    // Out-of-range values are covered too: dimension 40 falls back to the Overworld's name, mode
    // 42 to SPECTATOR, and screen state 99 gives no text.
    const Case cases[] = {
        {GameState::OnlinePlay, DimId::Overworld, 0, false, false, 0, "In the main menu", "Looking for friends"},
        {GameState::Title, DimId::Overworld, 0, false, false, 0, "In the main menu", "Picking a world"},
        {GameState::Account, DimId::Overworld, 0, false, false, 0, "In the main menu", "Picking a world"},
        {GameState::PhotosensitivityWarning, DimId::Jade, 0, false, false, 0, "In the main menu", "Picking a world"},
        {GameState::Dead, DimId::Overworld, 0, false, false, 0, "Died", "Watching the red screen"},
        {GameState::Loading, DimId::Overworld, 0, true, false, 0, "Loading a world", "Joining a friend"},
        {GameState::Loading, DimId::Overworld, 0, false, false, 0, "Loading a world", "Getting ready"},
        {GameState::Playing, DimId::Inferno, 1, false, false, 0, "Exploring the Inferno", "CREATIVE  |  Singleplayer"},
        {GameState::Paused, DimId::Dungeon, 8, false, false, 0, "Paused in a Jade dungeon", "ULTRA  |  Singleplayer"},
        {GameState::Playing, DimId::Skyblock, 0, false, true, 0, "Exploring the Overworld",
         "SURVIVAL  |  Hosting 1 players"},
        {GameState::Playing, DimId::Latte, 9, false, true, 3, "Exploring the Liminal Latte Islands",
         "TERRA  |  Hosting 4 players"},
        {GameState::Playing, DimId::Zodazed, 42, true, true, 3, "Exploring THE ZODAZED",
         "SPECTATOR  |  Playing with friends"},
        {GameState::Playing, static_cast<DimId>(40), 4, false, false, 0, "Exploring the Overworld",
         "SCARE  |  Singleplayer"},
        {GameState::SkinCreator, DimId::Overworld, 0, false, false, 0, nullptr, nullptr},
        {GameState::ErrorsJoke, DimId::Overworld, 0, false, false, 0, nullptr, nullptr},
        {99, DimId::Overworld, 0, false, false, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto text = presenceText(c.state, c.dim, c.mode, c.client, c.hosting, c.remote);
        if (c.details == nullptr) {
            EXPECT_FALSE(text) << c.state;
            continue;
        }
        // This must be an ASSERT, because the next checks dereference the optional.
        ASSERT_TRUE(text) << c.state;
        EXPECT_EQ(text->details, c.details);
        EXPECT_EQ(text->state, c.line);
    }
}

TEST(PresenceText, PlacesAndModeNames)
{
    // The position in this list is the numeric DimId, and two ids share the Overworld's name. The
    // loop runs to kDimCount, not to the list's length, so a new dimension needs its name here at
    // the matching place.
    const char* places[] = {"the Overworld", "the Inferno", "The Second", "Revav Ari's forest", "the Jade dimension",
                            "the Weed dimension", "the Overworld", "Noah's Ark", "aveldra", "the Scatling Sea",
                            "a Jade dungeon", "the Liminal Latte Islands", "THE ZODAZED", "a Jorv pocket dimension",
                            "Crucible Labs"};
    for (int i = 0; i < kDimCount; ++i)
        EXPECT_STREQ(presencePlace(static_cast<DimId>(i)), places[i]);
    EXPECT_STREQ(presenceModeName(5), "DALO QUORRIN");
    EXPECT_STREQ(presenceModeName(7), "SOL QUORRIN");
    // A mode below the range gets the same fallback name as 42, above it, does in the table of the
    // first test.
    EXPECT_STREQ(presenceModeName(-1), "SPECTATOR");
}

} // namespace
} // namespace tevak2
