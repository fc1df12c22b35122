// Launcher update speed: a 50 MB tar.gz installed over loopback HTTPS, the
// hashed download and unpacking rates, the probe's peak resident memory (50 MB
// and 500 MB archives), the content check's wall time and the first window frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/Download.h"
#include "runtime/Http.h"
#include "runtime/Play.h"
#include "runtime/Unpack.h"
#include "support/Fixture.h"
#include "ui/Launcher.h"
#include "ui/Run.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

extern char** environ;

namespace tevak2::launcher {
namespace {

using namespace test;

// A release served from loopback: the archive and a signed manifest that points at it. The server
// is declared after the scratch folder and so destroyed before it, which keeps the folder object
// alive while a route still reads from it.
struct BigArchive {
    Scratch scratch;
    TestServer server;
    fs::path file;
    std::uint64_t bytes = 0;

    // The size is in MiB and the shift turns it into bytes: 50 becomes 52,428,800. The archive has
    // to be complete before the manifest, which is made from its contents.
    explicit BigArchive(std::uint64_t mib) {
        file = scratch.dir() / "big.tar.gz";
        writeBigTarGz(file, "#!/bin/sh\nexec sleep 1\n", mib << 20);
        bytes = fs::file_size(file);
        Route m;
        m.body = signedManifestFor("2.0.0", server.url("/b.tar.gz"), readFile(file));
        server.route("/m.json", m);
        Route a;
        a.bodyFile = file;
        server.route("/b.tar.gz", a);
    }
};

// Built on first use and then shared. Callers fetch it ahead of their timing loop, so making the
// archive is not measured.
BigArchive& archive50() {
    static BigArchive a(50);
    return a;
}

void BM_InstallOverLoopback(benchmark::State& state) {
    BigArchive& a = archive50();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new home each round, so every round starts from an empty data folder and has the whole
        // archive to install.
        Scratch home;
        EnvGuard xdg("XDG_DATA_HOME", home.dir().string());
        EnvGuard env("TEVAK2_UPDATE_MANIFEST", a.server.url("/m.json"));
        EnvGuard key(kReleaseKeyVariable, testReleaseKeyHex());
        const Runtime rt = testRuntime(home.dir() / "app");
        std::chrono::steady_clock::time_point checking, starting;
        const StatusSink sink([&](const std::string& s) {
            if (s == kStatusChecking) checking = std::chrono::steady_clock::now();
            if (s == kStatusStarting) starting = std::chrono::steady_clock::now();
        });
        state.ResumeTiming();
        const Result<GameProcess> p = rt.play(std::nullopt, std::nullopt, sink);
        state.PauseTiming();
        if (!p) state.SkipWithError(p.error().fullText().c_str());
        // Takes only the span between the two status messages, so the set-up and clean-up around
        // them stay out of this counter, unlike the benchmark's own real time.
        total += std::chrono::duration<double, std::milli>(starting - checking).count();
        state.ResumeTiming();
    }
    state.counters["checking_to_starting_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InstallOverLoopback)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HashedDownload(benchmark::State& state) {
    BigArchive& a = archive50();
    Scratch s;
    const Runtime rt = testRuntime(s.dir());
    const std::string sha = sha256Hex(readFile(a.file));
    for (auto _ : state) {
        HttpClient client(rt);
        Result<Response> r = get(client, a.server.url("/b.tar.gz"));
        // O_TMPFILE opens a file without a name in the folder; it is gone once the descriptor
        // closes, so rounds leave nothing behind.
        const int fd = ::open(s.dir().c_str(), O_TMPFILE | O_RDWR, 0600);
        const Status st = download(std::move(r.value().body), fd, sha);
        ::close(fd);
        if (!st) state.SkipWithError(st.error().fullText().c_str());
    }
    // The rate counts the archive's size on disk, which is what crosses the connection.
    state.SetBytesProcessed(static_cast<int64_t>(a.bytes) * state.iterations());
}
BENCHMARK(BM_HashedDownload)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Unpack(benchmark::State& state) {
    BigArchive& a = archive50();
    for (auto _ : state) {
        state.PauseTiming();
        Scratch s;
        const int fd = ::open(a.file.c_str(), O_RDONLY);
        state.ResumeTiming();
        const Status st = unpack(fd, s.dir(), false);
        state.PauseTiming();
        ::close(fd);
        if (!st) state.SkipWithError(st.error().fullText().c_str());
        state.ResumeTiming();
    }
    // The rate counts the nominal 50 MiB asked of the archive, not the size of the compressed
    // file, so it does not compare directly with the download's rate.
    state.SetBytesProcessed(static_cast<int64_t>(50ull << 20) * state.iterations());
}
BENCHMARK(BM_Unpack)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident memory of a whole install in a process of its own.
void BM_ProbePeakMemory(benchmark::State& state) {
    // Made only when the 500 MB case runs, so the other cases do not pay for it, and kept until
    // the process ends.
    static BigArchive* big500 = nullptr;
    BigArchive& a = state.range(0) == 50 ? archive50() : *(big500 ? big500 : (big500 = new BigArchive(500)));
    long peakKb = 0;
    for (auto _ : state) {
        Scratch home;
        // The guards change this process's environment, which the probe inherits through
        // std::system; they must live until it returns.
        EnvGuard xdg("XDG_DATA_HOME", home.dir().string());
        EnvGuard env("TEVAK2_UPDATE_MANIFEST", a.server.url("/m.json"));
        EnvGuard key(kReleaseKeyVariable, testReleaseKeyHex());
        const fs::path ca = TestServer::caFile(home.dir());
        // The probe reports its own high-water mark: a spawned child's rusage would
        // also count this process's memory from before the exec.
        const fs::path out = home.dir() / "probe.out";
        const std::string cmd = std::string(TEVAK2_LAUNCHER_PROBE_EXE) + " '" + ca.string() + "' > '" + out.string() + "'";
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("probe failed");
        const std::string text = readFile(out);
        const size_t at = text.find("VmHWM:");
        // The 6 skips "VmHWM:" itself and atol skips the blanks after it. The kernel gives the
        // figure in kB, so 51200 is reported below as 50.0. Without such a line the counter stays
        // 0.
        if (at != std::string::npos) peakKb = std::max(peakKb, std::atol(text.c_str() + at + 6));
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_ProbePeakMemory)->Arg(50)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelftestWallTime(benchmark::State& state) {
    for (auto _ : state) {
        // The executable macro must be a string literal, since it is joined to the flag at compile
        // time. The time includes the shell that std::system starts.
        if (std::system(TEVAK2_LAUNCHER_EXE " --selftest") != 0) state.SkipWithError("selftest failed");
    }
}
BENCHMARK(BM_SelftestWallTime)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Needs a display (run under xvfb-run -a).
void BM_FirstWindowFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        Scratch home;
        EnvGuard xdg("XDG_DATA_HOME", home.dir().string());
        RunHooks hooks;
        // Taken before the runtime is made, so the figure covers that, the window's creation and
        // the first frame.
        const auto t0 = std::chrono::steady_clock::now();
        double ms = 0;
        // Frame 0 gives the measurement. The hook then asks the window to close, without which
        // run() would wait for a user; it relies on the window's context being current on this
        // thread.
        hooks.afterFrame = [&](Launcher&, int n) {
            if (n == 0) ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            glfwSetWindowShouldClose(glfwGetCurrentContext(), 1);
        };
        const Status s = run(testRuntime(home.dir() / "app"), std::nullopt, hooks);
        if (!s) state.SkipWithError(s.error().fullText().c_str());
        state.counters["first_frame_ms"] = ms;
    }
}
BENCHMARK(BM_FirstWindowFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tevak2::launcher
