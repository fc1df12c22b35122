// Start-up on an install that lost the particle shaders: the renderer cannot
// be made, so the game says so and exits with status 1.

#include "support/GlTestSupport.h"
#include "support/InstallMirror.h"
#include "support/TempDir.h"

#include "util/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built game from a mirrored install without its two particle shader files, then reads
// its exit status and log. It skips where OpenGL 4.1 or the game binary is absent, so a pass needs
// both.
TEST(StartupDamagedInstall, MissingParticleShadersEndStartUpWithStatusOne)
{
    if (!tevak2::test::glDisplayAvailable())
        GTEST_SKIP() << "no display with OpenGL 4.1";
    // The game is looked up one folder above the test binary's own: a test at build/tests/t
    // expects build/tevak2.
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tevak2";
    if (!fs::exists(game))
        GTEST_SKIP() << "the game is not built beside the tests";
    const fs::path dir = testsupport::freshTempDir("tevak2_damaged_install");
    ASSERT_TRUE(testsupport::mirrorInstall(dir / "install", game, tevak2::paths::baseDir(),
                                           {"shaders/particle.vert", "shaders/particle.frag"}));
    fs::create_directories(dir / "home");
    const std::optional<int> status =
        testsupport::runInstalled(dir / "install" / "tevak2", {}, dir / "home", dir / "log.txt", std::chrono::seconds(60));
    std::ifstream in(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // No status means the run gave no exit code to compare, so the test stops here before the
    // dereference below.
    ASSERT_TRUE(status.has_value()) << log;
    EXPECT_EQ(*status, 1) << log;
    EXPECT_NE(log.find("pipeline 'particle' shader load failed"), std::string::npos) << log;
    fs::remove_all(dir);
}

} // namespace
