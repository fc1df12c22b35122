#pragma once
// Scratch folders, environment settings, fake game builds and test runtimes.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Runtime.h"
#include "support/Archives.h"
#include "support/Release.h"
#include "support/TestServer.h"

namespace tevak2::launcher::test {

namespace fs = std::filesystem;

class Scratch {
public:
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "tevak2-launcher-test-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// Sets an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A game that writes its working folder and arguments to `record`, then runs on.
inline std::string fakeGame(const fs::path& record, int seconds = 2) {
    fs::create_directories(record.parent_path());
    return "#!/bin/sh\nmkdir -p '" + record.parent_path().string() + "'\n{ pwd; echo \"argc:$#\"; for a in \"$@\"; do echo \"arg:$a\"; done; } > '" + record.string() +
           ".part' && mv '" + record.string() + ".part' '" + record.string() + "'\nexec sleep " +
           std::to_string(seconds) + "\n";
}

// Like the game, but it runs on until `release` exists (at most 60 s), so a
// test under load sees what the launcher says while it runs.
inline std::string gameUntil(const fs::path& record, const fs::path& release) {
    const std::string game = fakeGame(record);
    return game.substr(0, game.rfind("exec sleep")) + "i=0\nwhile [ ! -e '" + release.string() +
           "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done\n";
}

// Like the game, ends with status 2 on a link it cannot read (any but the one
// test invite), after `readsLate` (shell lines); otherwise `fakeGame`, or
// `gameUntil` a release file when one is given.
inline std::string linkReadingGame(const fs::path& record, const std::string& readsLate = "",
                                   const fs::path& release = {}) {
    const std::string game = release.empty() ? fakeGame(record) : gameUntil(record, release);
    return "#!/bin/sh\nif [ $# -gt 0 ] && [ \"$1\" != 'tevak2://join/ABCDEF123456' ]; then\n" + readsLate +
           "  echo \"tevak2: $1: not an invite link (tevak2://join/CODE)\" >&2\n  exit 2\nfi\n" +
           game.substr(std::string("#!/bin/sh\n").size());
}

inline void writeExecutable(const fs::path& path, const std::string& script) {
    writeFile(path, script);
    ::chmod(path.c_str(), 0755);
}

inline fs::path installBuild(const fs::path& root, const std::string& version, const std::string& script) {
    const fs::path dir = root / "versions" / version;
    writeExecutable(dir / "tevak2", script);
    return dir;
}

// Waits up to two seconds for a file that another process writes.
inline std::optional<std::string> awaitFile(const fs::path& path) {
    for (int i = 0; i < 400; ++i) {
        if (fs::exists(path)) return readFile(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

inline Limits fastLimits() {
    Limits l;
    l.readTimeout = std::chrono::milliseconds(2000);
    l.startGrace = std::chrono::milliseconds(100);
    l.trialPeriod = std::chrono::milliseconds(250);
    return l;
}

// A runtime rooted in the scratch folder (XDG_DATA_HOME must point there),
// trusting the test authority, with the launcher's own path inside `self`.
inline Runtime testRuntime(const fs::path& self, Limits limits = fastLimits(),
                           std::optional<fs::path> game = std::nullopt) {
    RuntimeSetup setup;
    setup.game = std::move(game);
    setup.trustAnchors = std::make_shared<const std::string>(TestServer::caPem());
    setup.releaseKey = testReleaseKey();
    setup.selfPath = self / "tevak2-launcher";
    setup.limits = limits;
    Result<Runtime> rt = Runtime::create(setup);
    return rt ? rt.value() : Runtime{};
}

// Every regular file below `dir`, relative to it.
inline std::vector<std::string> filesBelow(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_directory()) out.push_back(fs::relative(it->path(), dir).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace tevak2::launcher::test
