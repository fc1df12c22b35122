// Every test of a small game sees its own preference folder: XDG_DATA_HOME points
// at a scratch folder before anything asks SDL for the preference path.
#include "test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <filesystem>

namespace {

std::string g_scratch;

}  // namespace

const std::string& test_scratch()
{
    return g_scratch;
}

int main(int argc, char** argv)
{
    char tmpl[] = "/tmp/extras-tests-XXXXXX";
    if (!mkdtemp(tmpl)) {
        return 1;
    }
    g_scratch = tmpl;
    setenv("XDG_DATA_HOME", (g_scratch + "/xdg").c_str(), 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ::testing::InitGoogleTest(&argc, argv);
    int status = RUN_ALL_TESTS();
    std::filesystem::remove_all(g_scratch);
    return status;
}
