#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/AtomicFile.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using test::Scratch;
namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t entriesIn(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// Whether a child whose writes stop after `limit` bytes, as on a full disk, reports failure.
bool childWriteSucceeds(const fs::path& file, const std::string& bytes, rlim_t limit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        ::_exit(writeFileAtomically(file, bytes) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(LauncherAtomicFile, WritesWholeOrLeavesTheOldFile) {
    Scratch scratch;
    const fs::path file = scratch.dir() / "current-linux.json";

    ASSERT_TRUE(writeFileAtomically(file, "first"));
    EXPECT_EQ(readAll(file), "first");
    ASSERT_TRUE(writeFileAtomically(file, "second, longer"));
    EXPECT_EQ(readAll(file), "second, longer");

    // A full disk: the old file stays, nothing is left beside it, and the caller hears of it.
    EXPECT_FALSE(childWriteSucceeds(file, std::string(4096, 'x'), 100));
    EXPECT_EQ(readAll(file), "second, longer");
    EXPECT_EQ(entriesIn(scratch.dir()), 1u);

    // A folder that does not exist: an error naming the file.
    const Status missing = writeFileAtomically(scratch.dir() / "no-such" / "f", "x");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().fullText().find("no-such/f"), std::string::npos) << missing.error().fullText();
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void age(const fs::path& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(5));
}

// What a writer killed mid-write leaves goes at the next sweep of its folder;
// a write in progress, an update folder and other names stay.
TEST(LauncherAtomicFile, AStaleTemporaryIsRemovedWhenItsFolderIsNextOpened) {
    Scratch scratch;
    const fs::path dir = scratch.dir();
    ASSERT_TRUE(writeFileAtomically(dir / "current-linux.json", "kept"));
    const struct {
        const char* name;
        bool old;
        bool stays;
    } entries[] = {
        {".tmpAbC123", true, false},   // a killed writer's
        {".tmpXyZ789", false, true},   // just written: it may still be renamed
        {".tmpLocked", true, true},    // held by a writer that is still writing
        {".tmpShort", true, true},     // not a name this writer gives
        {"notes.tmpAbC123", true, true},
    };
    for (const auto& e : entries) {
        std::ofstream(dir / e.name) << "partial";
        if (e.old) age(dir / e.name);
    }
    const int held = ::open((dir / ".tmpLocked").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    fs::create_directory(dir / ".tmpUpdate");  // an update folder in progress
    age(dir / ".tmpUpdate");

    removeStaleTemporaries(dir);
    for (const auto& e : entries) EXPECT_EQ(fs::exists(dir / e.name), e.stays) << e.name;
    EXPECT_TRUE(fs::is_directory(dir / ".tmpUpdate"));
    EXPECT_EQ(readAll(dir / "current-linux.json"), "kept");
    ::close(held);
    removeStaleTemporaries(dir);
    EXPECT_FALSE(fs::exists(dir / ".tmpLocked")) << "its writer is gone";

    // Writers killed at random points: whatever they left goes once it is stale.
    for (int round = 0; round < 6; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) writeFileAtomically(dir / "current-linux.json", std::string(4096 + i % 7, 'x'));
        }
        ::usleep(2000 + 3000 * round);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(".tmp")) age(e.path());
    removeStaleTemporaries(dir);
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{".tmpShort", ".tmpUpdate", "current-linux.json", "notes.tmpAbC123"}));
    const std::string whole = readAll(dir / "current-linux.json");
    EXPECT_TRUE(whole == "kept" || (whole.size() >= 4096 && whole.find_first_not_of('x') == std::string::npos));
}

}  // namespace
}  // namespace tevak2::launcher
