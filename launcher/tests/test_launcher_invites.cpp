// The desktop's "tevak2://" handler and the hand-over of a link to the launcher
// already running.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <thread>

#include "invites/Invites.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A stand-in for the desktop's xdg-mime that records its arguments and answers
// a query with the default it was last given.
fs::path fakeXdgMime(const fs::path& dir) {
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    const std::string state = "'" + (dir / "xdg-mime.default").string() + "'";
    std::ofstream(bin / "xdg-mime") << "#!/bin/sh\necho \"$@\" >> '" << (dir / "xdg-mime.log").string() << "'\n"
                                    << "case \"$1\" in default) echo \"$2\" > " << state << " ;; query) cat " << state
                                    << " 2>/dev/null || true ;; esac\n";
    fs::permissions(bin / "xdg-mime", fs::perms::owner_all);
    return bin;
}

TEST(LauncherInvites, TheDesktopEntryQuotesThePathAndRefusesOnesItCannot) {
    const struct {
        const char* exe;
        bool written;
    } cases[] = {
        {"/opt/tevak2/tevak2-launcher", true},
        {"/home/a b/tevak2-launcher", true},
        {"relative/tevak2-launcher", false},
        {"/x/\"quoted\"/tevak2-launcher", false},
        {"/x/$HOME/tevak2-launcher", false},
        {"/x/100%/tevak2-launcher", false},
        {"/x/back\\slash", false},
        {"/x/line\nExec=/bin/evil", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        const std::string entry = invites::desktopEntry(c.exe);
        EXPECT_EQ(!entry.empty(), c.written);
        if (!c.written) continue;
        EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
        EXPECT_NE(entry.find("\nExec=\"" + std::string(c.exe) + "\" %u\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nMimeType=x-scheme-handler/tevak2;\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    }
}

// The entry names the launcher that installed it: later openings, other copies
// and build trees leave it alone; only an entry whose launcher is gone is replaced.
// An entry that is already the launcher's own becomes the default only while none is.
TEST(LauncherInvites, TheHandlerIsRegisteredOnceByAnInstalledLauncher) {
    using R = invites::Registration;
    Scratch scratch;
    EnvGuard data("XDG_DATA_HOME", (scratch.dir() / "data").string());
    const fs::path bin = fakeXdgMime(scratch.dir());
    EnvGuard path("PATH", bin.string() + ":/usr/bin:/bin");
    const fs::path first = scratch.dir() / "opt/tevak2/tevak2-launcher";
    const fs::path second = scratch.dir() / "elsewhere/tevak2-launcher";
    const fs::path buildTree = scratch.dir() / "checkout/build";
    const fs::path testBuild = buildTree / "launcher/tests/tevak2-launcher-testing";
    for (const fs::path& exe : {first, second, testBuild}) writeExecutable(exe, "#!/bin/sh\n");
    writeFile(buildTree / "CMakeCache.txt", "");
    const fs::path entry = scratch.dir() / "data/applications/tevak2-launcher.desktop";
    const std::string once = "default tevak2-launcher.desktop x-scheme-handler/tevak2\n";
    const std::string query = "query default x-scheme-handler/tevak2\n";
    const fs::path chosen = scratch.dir() / "xdg-mime.default";

    const struct {
        const char* name;
        std::function<void()> before;
        fs::path exe;
        R result;
        fs::path owner;     // whom the entry names afterwards
        std::string asked;  // the xdg-mime calls so far
    } steps[] = {
        {"a test build before any install", [] {}, testBuild, R::NotInstalled, "", ""},
        {"the first installed launcher", [] {}, first, R::Registered, first, once},
        {"its next opening", [] {}, first, R::Kept, first, once + query},
        {"another copy", [] {}, second, R::Kept, first, once + query},
        {"a test build", [] {}, testBuild, R::NotInstalled, first, once + query},
        {"another copy once the first is gone", [&] { fs::remove(first); }, second, R::Registered, second,
         once + query + once},
        {"a path the entry cannot hold", [] {}, "relative/launcher", R::Failed, second, once + query + once},
        {"its own entry as an install wrote it, no default yet", [&] { fs::remove(chosen); }, second, R::Registered,
         second, once + query + once + query + once},
        {"its own entry, another handler chosen", [&] { writeFile(chosen, "other.desktop\n"); }, second, R::Kept,
         second, once + query + once + query + once + query},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        EXPECT_EQ(invites::registerScheme(step.exe), step.result);
        if (step.owner.empty()) {
            EXPECT_FALSE(fs::exists(entry));
        } else {
            EXPECT_EQ(fileText(entry), invites::desktopEntry(step.owner));
            EXPECT_EQ(invites::entryLauncher(fileText(entry)), step.owner);
        }
        EXPECT_EQ(fs::exists(scratch.dir() / "xdg-mime.log") ? fileText(scratch.dir() / "xdg-mime.log") : "", step.asked);
    }
    fs::remove(entry);
    EXPECT_EQ(invites::registerScheme("relative/launcher"), R::Failed);
    EXPECT_FALSE(fs::exists(entry));
}

// A desktop whose xdg-mime cannot record the default: the launcher says so and
// does not claim the links.
TEST(LauncherInvites, AFailedXdgMimeIsNotToldAsSuccess) {
    Scratch scratch;
    EnvGuard data("XDG_DATA_HOME", (scratch.dir() / "data").string());
    const fs::path bin = scratch.dir() / "bin";
    writeExecutable(bin / "xdg-mime", "#!/bin/sh\necho \"$@\" >> '" + (scratch.dir() / "xdg-mime.log").string() +
                                          "'\nexit 1\n");
    EnvGuard path("PATH", bin.string() + ":/usr/bin:/bin");
    const fs::path exe = scratch.dir() / "opt/tevak2/tevak2-launcher";
    writeExecutable(exe, "#!/bin/sh\n");

    testing::internal::CaptureStderr();
    const invites::Registration result = invites::registerScheme(exe);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, invites::Registration::Failed);
    EXPECT_NE(said.find("[warn]  invites: xdg-mime could not name the launcher the tevak2:// handler"),
              std::string::npos) << said;
    EXPECT_EQ(said.find("now opens"), std::string::npos) << said;
    // The entry is written all the same: desktops that read its MimeType line use it.
    EXPECT_EQ(fileText(scratch.dir() / "data/applications/tevak2-launcher.desktop"), invites::desktopEntry(exe));
}

// Runs the launcher without a display: it can only succeed by handing its link over.
int runHeadless(const std::string& args) {
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " TEVAK2_LAUNCHER_EXE " " + args + " >/dev/null 2>&1";
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(LauncherInvites, ALinkOpenedLaterReachesTheRunningLauncher) {
    Scratch scratch;
    const fs::path run = scratch.dir() / "run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    EnvGuard runtime("XDG_RUNTIME_DIR", run.string());
    EnvGuard data("XDG_DATA_HOME", (scratch.dir() / "data").string());
    EnvGuard path("PATH", fakeXdgMime(scratch.dir()).string() + ":/usr/bin:/bin");
    const RepaintHandle repaint;
    invites::take(repaint);

    // Nobody listens yet: the second launcher would open a window of its own (and, with no display, fails).
    EXPECT_EQ(runHeadless("tevak2://join/FIRST"), 1);
    tevak2_register_invite_receiver();
    EXPECT_FALSE(fs::exists(scratch.dir() / "data/applications")) << "a test build took over the link handler";
    const std::optional<fs::path> socket = invites::socketPath();
    ASSERT_TRUE(socket);
    struct stat st {};
    ASSERT_EQ(::lstat(socket->c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(socket->parent_path(), run);

    EXPECT_EQ(runHeadless("tevak2://join/CODE"), 0);
    std::optional<std::string> link;
    for (int i = 0; i < 100 && !link; ++i) {
        link = invites::take(repaint);
        if (!link) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(link, std::optional<std::string>("tevak2://join/CODE"));
    // Only a link the inbox took is logged as handed over.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(invites::handToRunningLauncher(std::string("https://example.invalid/j/CODE")));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[warn]  invites: a text handed to this launcher is no tevak2:// link; it was ignored"),
              std::string::npos) << said;
    EXPECT_EQ(said.find("was handed to this launcher"), std::string::npos) << said;
    EXPECT_FALSE(invites::take(repaint));
    // A plain start and a local game carry no link to hand over: each opens a
    // window of its own (and, with no display, fails).
    EXPECT_EQ(runHeadless(""), 1);
    EXPECT_EQ(runHeadless("--game /nonexistent/tevak2 tevak2://join/LOCAL"), 1);
    EXPECT_FALSE(invites::take(repaint)) << "the running launcher took a local game's link";
    // A launcher of another install is not this one.
    EnvGuard other("XDG_DATA_HOME", (scratch.dir() / "other").string());
    EXPECT_EQ(runHeadless("tevak2://join/ELSEWHERE"), 1);
}

}  // namespace
}  // namespace tevak2::launcher
