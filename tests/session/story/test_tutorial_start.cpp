// Starting the tutorial: a fresh world on the tutorial seed in a folder of its
// own under /tmp, the welcome and the first instruction in the chat, entered
// through the loading screen.

#include "support/TempDir.h"
#include "support/TmpdirAs.h"

#include "session/Session.h"
#include "session/run/StoryWiring.h"
#include "session/run/WorldEventDrain.h"
#include "session/state/GameState.h"
#include "session/story/TutorialStart.h"
#include "ui/Chat.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

// Two starts in one session, run once per TMPDIR value, each choose a world folder by themselves,
// and the test collects the paths. World fields and game state are read straight after a start,
// but the chat is read after drainWorldEvents has run. The collected folders are then compared
// with the fixed prefix and with each other, and removed.
TEST(TutorialStart, EachStartOpensItsOwnFolderUnderTmpWhateverTmpdirSays)
{
    const std::filesystem::path elsewhere = testsupport::freshTempDir("tutorial-tmpdir");
    struct Case {
        std::string tmpdir;
        const char* why;
    };
    const Case cases[] = {
        {"/no/such/folder/for/tutorials", "a TMPDIR that does not exist"},
        {elsewhere.string(), "a TMPDIR that is another folder"},
    };
    const std::string prefix = "/tmp/tevak2-tutorial-";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> folders;
        {
            // Both this and the session die at the end of the inner block, so the session is gone
            // before its folders are deleted.
            testsupport::TmpdirAs tmpdir(c.tmpdir);
            auto s = std::make_unique<Session>();
            StoryRefs story = storyRefs(*s);
            for (int start = 0; start < 2; ++start) {
                ASSERT_NO_THROW(startTutorialWorld(story, 10.0 + start));
                folders.push_back(s->world.worldFolder);
                EXPECT_EQ(s->world.seed, 3602012u);
                EXPECT_EQ(s->world.level.worldName, "Tutorial World");
                EXPECT_EQ(s->frame.gameState, GameState::Loading);
                drainWorldEvents(*s);
                const std::vector<std::string> lines = s->chat.transcript();
                // Guards the index below: with fewer than two lines, size() - 2 would wrap round
                // to a huge number.
                ASSERT_GE(lines.size(), 2u);
                EXPECT_EQ(lines[lines.size() - 2],
                          "[TUTORIAL] Welcome to the Tutorial World. Complete the basic course to open the northern gate.");
                EXPECT_EQ(lines.back(), "[TUTORIAL] " + TutorialWorld::stageInstruction(0));
            }
        }
        ASSERT_EQ(folders.size(), 2u);
        for (const std::string& f : folders) {
            // Searching backwards from position 0 can match only at the start, so 0 means the path
            // begins with the prefix.
            EXPECT_EQ(f.rfind(prefix, 0), 0u) << f;
            EXPECT_GT(f.size(), prefix.size()) << "the tick count follows the prefix";
        }
        EXPECT_NE(folders[0], folders[1]);
        for (const std::string& f : folders)
            std::filesystem::remove_all(f);
    }
    std::filesystem::remove_all(elsewhere);
}
