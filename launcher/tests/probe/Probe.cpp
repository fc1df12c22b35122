// Runs one update-and-play with the launcher's runtime and reports each status
// as it comes: "<milliseconds> <text>". Usage: tevak2_launcher_probe CA_FILE [INVITE]
// XDG_DATA_HOME and TEVAK2_UPDATE_MANIFEST say where to install from and to.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "runtime/Play.h"
#include "runtime/Runtime.h"

int main(int argc, char** argv) {
    using namespace tevak2::launcher;
    if (argc < 2) {
        std::fprintf(stderr, "usage: tevak2_launcher_probe CA_FILE [INVITE]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    RuntimeSetup setup;
    setup.trustAnchors = std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
    setup.limits.startGrace = std::chrono::milliseconds(100);
    Result<Runtime> rt = Runtime::create(setup);
    if (!rt) {
        std::fprintf(stderr, "Error: %s\n", rt.error().fullText().c_str());
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const StatusSink sink([&](const std::string& text) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
        std::printf("%lld %s\n", static_cast<long long>(ms.count()), text.c_str());
        std::fflush(stdout);
    });
    std::optional<std::string> invite;
    if (argc > 2) invite = argv[2];
    Result<GameProcess> game = rt.value().play(std::nullopt, invite, sink);
    // The peak resident memory of this process alone, for the benchmark.
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0) std::printf("%s", line);
        std::fclose(status);
    }
    if (!game) {
        std::fprintf(stderr, "Error: %s\n", game.error().fullText().c_str());
        return 1;
    }
    return 0;
}
