// The main menu's speedrun: a throw-away world on a random seed in
// "/tmp/tevak2-pobbleton-speedrun-" and the seed, entered through the loading
// screen, whatever TMPDIR names.

#include "support/TempDir.h"
#include "support/TmpdirAs.h"

#include "session/Session.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/TitleFlow.h"
#include "session/state/GameState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace tevak2;

// Starts a speedrun on a fresh session under two TMPDIR values, one missing and one a real folder,
// and checks that both give a world folder under /tmp and leave the session in the loading state.
TEST(SpeedrunStart, TheRunOpensUnderTmpWhateverTmpdirSays)
{
    const std::filesystem::path elsewhere = testsupport::freshTempDir("speedrun-tmpdir");
    struct Case {
        std::string tmpdir;
        const char* why;
    };
    const Case cases[] = {
        {"/no/such/folder/for/speedruns", "a TMPDIR that does not exist"},
        {elsewhere.string(), "a TMPDIR that is another folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        testsupport::TmpdirAs tmpdir(c.tmpdir);
        auto s = std::make_unique<Session>();
        ScreenRefs screens = screenRefs(*s);
        ASSERT_NO_THROW(startSpeedrun(screens));
        // The seed is random, so the expected path is built from the one the session holds after
        // the start.
        EXPECT_EQ(s->world.worldFolder, "/tmp/tevak2-pobbleton-speedrun-" + std::to_string(s->world.seed));
        EXPECT_EQ(s->world.level.worldName, "Pobbleton speedrun");
        EXPECT_TRUE(s->frame.speedrunPending);
        EXPECT_EQ(s->frame.gameState, GameState::Loading);
        // The world lies outside the folder this test made, so it needs its own removal.
        std::filesystem::remove_all(s->world.worldFolder);
    }
    std::filesystem::remove_all(elsewhere);
}
