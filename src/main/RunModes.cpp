/*
 * Handles the command line ahead of the game: a deep link replaces the other arguments, and the
 * mode options are tried group by group until one yields an exit status. A status of 0 also ends
 * the search, because the optional is tested for holding a value, not for being non-zero.
 */
#include "main/RunModes.h"

#include "main/ToolModes.h"
#include "util/selftest/SelfTest.h"
#include "util/selftest/TopicRunners.h"

#include <cctype>
#include <cstring>

namespace tevak2 {
namespace {

bool startsWithSchemeNoCase(const char* arg)
{
    static const char kScheme[] = "tevak2://";
    for (size_t i = 0; i < sizeof kScheme - 1; ++i) {
        // An argument shorter than the scheme ends here, before the index can pass its terminator.
        if (arg[i] == '\0')
            return false;
        if (std::tolower(static_cast<unsigned char>(arg[i])) != kScheme[i])
            return false;
    }
    return true;
}

struct SelfCheckOption {
    const char* option;
    int (*runner)();
};

int runAllSelfTests() { return runSelfTests(nullptr); }

// The self-check group, in the order each argument is compared with it.
// "--selftest" takes an optional filter and is handled on its own.
const SelfCheckOption kSelfCheckOptions[] = {
    {"--selftest", runAllSelfTests},
    {"--selftest-lighting", runLightingTests},
};

std::optional<int> runSelfCheckGroup(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const SelfCheckOption& opt : kSelfCheckOptions) {
            if (std::strcmp(argv[i], opt.option) != 0)
                continue;
            if (std::strcmp(opt.option, "--selftest") == 0) {
                const char* filter = nullptr;
                // The next argument is the filter unless it starts with a dash: "--selftest light"
                // passes "light", while "--selftest --x" passes null.
                if (i + 1 < argc && argv[i + 1][0] != '-')
                    filter = argv[i + 1];
                return runSelfTests(filter);
            }
            return opt.runner();
        }
    }
    return std::nullopt;
}

} // namespace

void applyDeepLink(int& argc, char**& argv)
{
    // Static because argv points at this array after the function returns; the third entry stays
    // null to end the list.
    static char* deepLinkArgv[3] = {nullptr, nullptr, nullptr};
    if (argc < 3)
        return;
    for (int i = 1; i < argc; ++i) {
        if (startsWithSchemeNoCase(argv[i])) {
            deepLinkArgv[0] = argv[0];
            deepLinkArgv[1] = argv[i];
            argv = deepLinkArgv;
            argc = 2;
            return;
        }
    }
}

std::optional<int> runModeOption(int argc, char** argv)
{
    // Tool modes come before the self-check group.
    if (auto status = runTerrainToolMode(argc, argv))
        return status;
    if (auto status = runSelfCheckGroup(argc, argv))
        return status;
    return std::nullopt;
}

} // namespace tevak2
