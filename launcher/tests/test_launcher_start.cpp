/*
 * Runs small executables in place of the game and checks what start() and reapIfEnded() report
 * about them. start() watches the new process for a short wait: an end within it is a failed
 * start, and an end after it is left for reapIfEnded() to collect. The waits and sleeps of the
 * scripts are chosen to fall clearly on one side of that limit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <thread>

#include "runtime/Start.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;
using namespace std::chrono_literals;

TEST(LauncherStart, StartsFromTheGameFolderWithAtMostOneArgument) {
    Scratch scratch;
    // The fake game writes its working folder, its argument count and its arguments here, which
    // shows what start() really passed on.
    const fs::path record = scratch.dir() / "record";
    const fs::path game = scratch.dir() / "game" / "tevak2";
    writeExecutable(game, fakeGame(record));
    // Started through this link, the game must still run in the folder of the real file, not in
    // the folder of the link.
    fs::create_symlink(game, scratch.dir() / "link");
    writeExecutable(scratch.dir() / "exits3", "#!/bin/sh\nexit 3\n");
    // $$ is the shell's own process id, so the script ends by a signal and not by an exit status.
    writeExecutable(scratch.dir() / "killed", "#!/bin/sh\nkill -9 $$\n");
    writeExecutable(scratch.dir() / "late-crash", "#!/bin/sh\nsleep 2\nkill -9 $$\n"); // well past the wait, even on a loaded machine
    writeFile(scratch.dir() / "not-executable", "#!/bin/sh\n");

    const struct {
        const char* name;
        fs::path exe;
        std::optional<std::string> invite;
        std::string error;  // empty: started
        std::string cause;
        std::string record;
    } cases[] = {
        {"with an invite", game, "tevak2://join/ABC", "", "",
         game.parent_path().string() + "\nargc:1\narg:tevak2://join/ABC\n"},
        {"without an invite, through a link", scratch.dir() / "link", std::nullopt, "", "",
         game.parent_path().string() + "\nargc:0\n"},
        {"exits at once", scratch.dir() / "exits3", std::nullopt, "TEVAK 2 closed during startup (exit status: 3)", "", ""},
        {"killed at once", scratch.dir() / "killed", std::nullopt, "TEVAK 2 closed during startup (signal: 9 (SIGKILL))",
         "", ""},
        {"crashes after the wait", scratch.dir() / "late-crash", std::nullopt, "", "", ""},
        {"missing", scratch.dir() / "missing", std::nullopt, "The game executable is missing", "No such file", ""},
        {"not executable", scratch.dir() / "not-executable", std::nullopt,
         "Could not start " + (scratch.dir() / "not-executable").string(), "Permission denied", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A record left by the case before could be read as the result of this one.
        fs::remove(record);
        // exits3 and killed end well within these 200 ms and count as failed starts; late-crash
        // lives for 2 s and counts as started.
        const Result<GameProcess> p = start(c.exe, c.invite, 200ms);
        if (c.error.empty()) {
            ASSERT_TRUE(p) << p.error().fullText();
            EXPECT_GT(p.value().pid, 0);
            if (!c.record.empty()) {
                // The game writes its record in its own time, so the test waits for the file.
                EXPECT_EQ(awaitFile(record), c.record);
            }
            continue;
        }
        ASSERT_FALSE(p);
        EXPECT_EQ(p.error().message, c.error);
        if (!c.cause.empty()) {
            ASSERT_EQ(p.error().causes.size(), 1u);
            EXPECT_NE(p.error().causes[0].find(c.cause), std::string::npos) << p.error().causes[0];
        }
    }
}

// A game that ends after the start leaves no defunct entry once its exit is taken,
// and the status line says how it ended.
TEST(LauncherStart, TheExitOfAGameThatEndedIsTaken) {
    Scratch scratch;
    // The sleep of 0.4 s outlasts the 100 ms that start() watches, so the start succeeds and the
    // game still runs at the first check below, with about 300 ms to spare.
    writeExecutable(scratch.dir() / "quits", "#!/bin/sh\nsleep 0.4\nexit 0\n");
    writeExecutable(scratch.dir() / "fails", "#!/bin/sh\nsleep 0.4\nexit 4\n");
    writeExecutable(scratch.dir() / "crashes", "#!/bin/sh\nsleep 0.4\nkill -9 $$\n");
    const struct {
        const char* name;
        std::string said;
    } cases[] = {
        {"quits", "TEVAK 2 has closed (exit status: 0)."},
        {"fails", "TEVAK 2 has closed (exit status: 4)."},
        {"crashes", "TEVAK 2 has closed (signal: 9 (SIGKILL))."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<GameProcess> p = start(scratch.dir() / c.name, std::nullopt, 100ms);
        ASSERT_TRUE(p) << p.error().fullText();
        const pid_t pid = p.value().pid;
        EXPECT_EQ(reapIfEnded(pid), std::nullopt) << "it still runs";
        std::optional<int> ended;
        // Polls for at most 400 times 10 ms, about 4 s, so a game that hangs fails the test
        // instead of blocking it.
        for (int i = 0; i < 400 && !ended; ++i) {
            std::this_thread::sleep_for(10ms);
            ended = reapIfEnded(pid);
        }
        ASSERT_TRUE(ended) << "never ended";
        EXPECT_EQ(closedText(*ended), c.said);
        // Signal 0 sends nothing and just checks that the process exists. A defunct process still
        // counts as existing, so -1 shows that its exit was really collected.
        EXPECT_EQ(::kill(pid, 0), -1) << "nothing of it is left to signal";
        // A process that was already taken gives the same empty answer as one that still runs, so
        // the caller must keep the first status it gets.
        EXPECT_EQ(reapIfEnded(pid), std::nullopt) << "taken once";
    }
}

}  // namespace
}  // namespace tevak2::launcher
