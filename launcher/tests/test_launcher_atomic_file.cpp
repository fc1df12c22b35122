#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
}  // namespace tevak2::launcher
