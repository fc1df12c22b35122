/*
 * Checks the launcher's command line on two levels. The first test calls the parser directly with
 * argument lists; the others run the built program through the shell and compare its exit status
 * and output. Those runs have no display, so they cover the answers that need no window and the
 * error given when one is needed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "Entry.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;

// The order of arguments decides the outcome. "--help nonsense" is Help because parsing ends
// there, while "nonsense --help" fails on its first word. The word after --game is taken as its
// value whatever it looks like, even "--help", and a later game or invite replaces an earlier one.
// Bytes that are not UTF-8 appear in messages as the replacement character.
TEST(LauncherCommandLine, ParsesLeftToRight) {
    using K = Command::Kind;
    const struct {
        std::vector<std::string> args;
        std::optional<K> kind;  // nothing: error
        std::string error;
        std::optional<std::string> game, invite;
    } cases[] = {
        {{}, K::Run, "", std::nullopt, std::nullopt},
        {{"--game"}, std::nullopt, "--game needs an executable path", std::nullopt, std::nullopt},
        {{"--game", "--help"}, K::Run, "", "--help", std::nullopt},
        {{"--game", "a", "--game", "b"}, K::Run, "", "b", std::nullopt},
        {{"--game", "tevak2://join/X"}, K::Run, "", "tevak2://join/X", std::nullopt},
        {{"--game", "/opt/t\xffk2"}, std::nullopt, "Unknown launcher argument: /opt/t\xEF\xBF\xBDk2", std::nullopt,
         std::nullopt},
        {{"--help", "nonsense"}, K::Help, "", std::nullopt, std::nullopt},
        {{"nonsense", "--help"}, std::nullopt, "Unknown launcher argument: nonsense", std::nullopt, std::nullopt},
        {{"--version", "\xff"}, K::Version, "", std::nullopt, std::nullopt},
        {{"--selftest"}, K::Check, "", std::nullopt, std::nullopt},
        {{"--verify-native"}, K::Check, "", std::nullopt, std::nullopt},
        {{"tevak2://"}, K::Run, "", std::nullopt, "tevak2://"},
        {{"tevak2://join/A", "tevak2://join/B"}, K::Run, "", std::nullopt, "tevak2://join/B"},
        {{"TEVAK2://join/A"}, std::nullopt, "Unknown launcher argument: TEVAK2://join/A", std::nullopt, std::nullopt},
        {{"tevak2:/join/A"}, std::nullopt, "Unknown launcher argument: tevak2:/join/A", std::nullopt, std::nullopt},
        {{"--help=1"}, std::nullopt, "Unknown launcher argument: --help=1", std::nullopt, std::nullopt},
        {{"-h"}, std::nullopt, "Unknown launcher argument: -h", std::nullopt, std::nullopt},
        {{"tevak2://\xff"}, std::nullopt, "Unknown launcher argument: tevak2://\xEF\xBF\xBD", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        std::string joined;
        // Names the failing case by its arguments in the test output.
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const Result<Command> cmd = parseCommandLine(c.args);
        if (!c.kind) {
            ASSERT_FALSE(cmd);
            EXPECT_EQ(cmd.error().message, c.error);
            continue;
        }
        ASSERT_TRUE(cmd) << cmd.error().message;
        EXPECT_EQ(cmd.value().kind, *c.kind);
        // The path is compared as optional text, so a missing game differs from an empty one.
        EXPECT_EQ(cmd.value().game ? std::optional(cmd.value().game->string()) : std::nullopt, c.game);
        EXPECT_EQ(cmd.value().invite, c.invite);
    }
}

// The status is the exit code, or -1 when the command did not exit normally.
struct ProgramRun {
    int status;
    std::string out, err;
};

// Runs the launcher without a display and collects both streams.
ProgramRun runLauncher(const std::string& args) {
    Scratch scratch;
    // The arguments reach the shell unquoted, so "bogus --help" arrives as two. The program's path
    // is a string literal joined in at compile time. Unsetting both display variables keeps a
    // developer's own desktop from changing the result.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " TEVAK2_LAUNCHER_EXE " " + args + " >'" +
                            (scratch.dir() / "out").string() + "' 2>'" + (scratch.dir() / "err").string() + "'";
    const int raw = std::system(cmd.c_str());
    // Both files are read while the scratch folder is still in scope.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(scratch.dir() / "out"), readFile(scratch.dir() / "err")};
}

// Both streams are compared whole, so a stray warning on a successful run fails the case too.
// Errors go to the error stream with status 1, and a cause follows under its own heading.
TEST(LauncherCommandLine, ProgramAnswersWithoutAWindow) {
    const struct {
        const char* args;
        int status;
        std::string out, err;
    } cases[] = {
        {"--version", 0, "0.1.196\n", ""},
        {"--help", 0, "tevak2-launcher [--game <executable>] [tevak2://join/\u2026]\n", ""},
        {"--selftest", 0, "", ""},
        {"--verify-native", 0, "", ""},
        {"--game", 1, "", "Error: --game needs an executable path\n"},
        {"bogus --help", 1, "", "Error: Unknown launcher argument: bogus\n"},
        {"--game /", 1, "", "Error: The local game path must point to an executable\n"},
        {"--game /no/such/game", 1, "", "Error: Could not open the local game executable\n\nCaused by:\n    No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun r = runLauncher(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(LauncherCommandLine, NoDisplayIsAWindowError) {
    Scratch scratch;
    // The launcher inherits this process's environment, so the guard has to be in place before the
    // run.
    EnvGuard xdg("XDG_DATA_HOME", scratch.dir().string());
    const ProgramRun r = runLauncher("");
    EXPECT_EQ(r.status, 1);
    // Warnings from start-up (a desktop without xdg-mime, say) may come first; the error is the first line after.
    std::string_view err = r.err;
    while (err.starts_with("[warn]  ") && err.find('\n') != std::string_view::npos) err.remove_prefix(err.find('\n') + 1);
    // The comparison stops after "OpenGL: ", since the detail that follows depends on the machine.
    // The full stream is printed on failure, including the warnings skipped above.
    EXPECT_TRUE(err.starts_with("Error: No graphics backend could open the launcher window. Update your graphics "
                                "driver and try again.\nOpenGL: "))
        << r.err;
}

}  // namespace
}  // namespace tevak2::launcher
