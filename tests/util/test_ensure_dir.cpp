// Making a folder reports failure whenever no folder stands there afterwards.

#include "support/TempDir.h"
#include "util/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tevak2 {
namespace {

TEST(EnsureDir, SucceedsOnlyWhereAFolderEndsUp)
{
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_ensure_dir");
    const std::filesystem::path file = dir / "plain";
    // The unnamed stream closes right here, so the file exists before the cases run.
    std::ofstream(file) << "x";
    struct Case {
        const char* what;
        std::filesystem::path path;
        bool made;
    };
    // A folder that already exists counts as success; a plain file at the path or above it does
    // not.
    const Case cases[] = {
        {"new nested folder", dir / "a" / "b", true},
        {"existing folder", dir, true},
        {"a file stands there", file, false},
        {"under a file", file / "child", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paths::ensureDir(c.path.string()), c.made) << c.what;
        // The disk is checked as well, so a return value that disagrees with what stands there
        // fails the test.
        EXPECT_EQ(std::filesystem::is_directory(c.path), c.made) << c.what;
    }
}

} // namespace
} // namespace tevak2
