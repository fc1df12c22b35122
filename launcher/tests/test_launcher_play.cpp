#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/Download.h"
#include "runtime/Play.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;
using Kind = ArchiveEntry::Kind;

const std::string kInvite = "tevak2://join/ABCDEF123456";

Route notFound();

class LauncherPlay : public ::testing::Test {
public:
    TestServer server;
    Scratch scratch;
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    EnvGuard manifestEnv{"TEVAK2_UPDATE_MANIFEST", server.url("/m.json")};
    fs::path root = scratch.dir() / "Tevak2" / "launcher";
    fs::path records = scratch.dir() / "records";
    std::vector<std::string> statuses;

    Runtime runtime(std::optional<fs::path> game = std::nullopt) {
        return testRuntime(scratch.dir() / "app", fastLimits(), std::move(game));
    }
    Result<GameProcess> play(const Runtime& rt, std::optional<Build> requested = std::nullopt) {
        statuses.clear();
        return rt.play(std::move(requested), kInvite, StatusSink([this](const std::string& s) { statuses.push_back(s); }));
    }
    std::string gameFor(const std::string& version) { return fakeGame(records / version); }
    fs::path oldBuild(const std::string& version = "1.0.0") { return installBuild(root, version, gameFor(version)); }
    // The record a started build wrote: its working folder, then its arguments.
    std::optional<std::string> startedRecord(const std::string& version) { return awaitFile(records / version); }

    void offer(const std::string& version, const std::string& archive, const std::string& suffix = ".tar.gz",
               std::optional<std::string> sha = std::nullopt) {
        Route m;
        m.body = signedManifest({version, std::string(kPlatform), server.url("/build" + suffix),
                                 sha.value_or(sha256Hex(archive)), std::to_string(archive.size())});
        server.route("/m.json", m);
        Route a;
        a.body = archive;
        server.route("/build" + suffix, a);
    }
    // A manifest body of the test's own making, beside the archive it names.
    void offerManifest(const std::string& body, const std::string& archive) {
        Route m;
        m.body = body;
        server.route("/m.json", m);
        Route a;
        a.body = archive;
        server.route("/build.tar.gz", a);
    }
    ManifestFields fieldsFor(const std::string& version, const std::string& archive) {
        return {version, std::string(kPlatform), server.url("/build.tar.gz"), sha256Hex(archive),
                std::to_string(archive.size())};
    }
    std::optional<std::string> pointer() {
        return fs::exists(root / "current-linux.json") ? std::optional(readFile(root / "current-linux.json"))
                                                       : std::nullopt;
    }
    std::vector<std::string> leftovers() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename().string().starts_with(".tmp")) out.push_back(e.path().filename());
        return out;
    }
    std::vector<std::string> installedVersions(const Runtime& rt) {
        std::vector<std::string> v;
        for (const Build& b : rt.installed()) v.push_back(b.version);
        return v;
    }
};

Route notFound() {
    Route r;
    r.status = 404;
    return r;
}

std::vector<std::string> texts(std::initializer_list<std::string_view> list) {
    return std::vector<std::string>(list.begin(), list.end());
}

TEST_F(LauncherPlay, VerifiedInstallFromTarAndZip) {
    for (const std::string suffix : {".tar.gz", ".zip"}) {
        SCOPED_TRACE(suffix);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        oldBuild("1.0.0");
        const std::vector<ArchiveEntry> entries = {fileEntry("tevak2", gameFor("2.0.0"), 0755),
                                                   fileEntry("assets/pack.dat", "data", 0600),
                                                   fileEntry("lib/helper", "#!/bin/sh\n", 0700)};
        offer("2.0.0", suffix == ".zip" ? makeZip(entries) : makeTarGz(entries), suffix);
        const Runtime rt = runtime();
        const Result<GameProcess> game = play(rt);
        ASSERT_TRUE(game) << game.error().fullText();
        EXPECT_EQ(statuses, texts({kStatusChecking, kStatusDownloading, kStatusInstalling, kStatusStarting}));

        const fs::path target = root / "versions" / "2.0.0";
        EXPECT_EQ(rt.current()->path, target);
        // The pointer remembers the signature that vouched for the build.
        ASSERT_EQ(rt.current()->signature.size(), kSignatureHexChars);
        EXPECT_EQ(readFile(root / "current-linux.json"), R"({"version":"2.0.0","path":")" + target.string() +
                                                            R"(","signature":")" + rt.current()->signature + R"("})");
        struct stat st {};
        ::stat((target / "tevak2").c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0755u);
        ::stat((target / "assets/pack.dat").c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        ::stat((target / "lib/helper").c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0744u);

        const std::optional<std::string> record = startedRecord("2.0.0");
        ASSERT_TRUE(record);
        EXPECT_EQ(*record, target.string() + "\nargc:1\narg:" + kInvite + "\n");
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(LauncherPlay, RefusedUpdatesStartTheOldBuild) {
    std::vector<ArchiveEntry> manyFiles;
    for (int i = 0; i < 50001; ++i) manyFiles.push_back(fileEntry("f" + std::to_string(i), ""));
    const std::string game = "#!/bin/sh\nexec sleep 2\n";
    const std::string crafted = tarHeader("tevak2", 5, '0') + "game\n" + std::string(507, '\0') +
                                tarHeader("huge", 8589934593ull - 5, '0') + std::string(1024, '\0');
    const struct {
        const char* name;
        std::string archive;
        std::string suffix;
        bool wrongSha;
    } cases[] = {
        {"wrong sha256", makeTarGz({fileEntry("tevak2", game, 0755)}), ".tar.gz", true},
        {"parent entry", makeTarGz({fileEntry("tevak2", game, 0755), fileEntry("../x", "x")}), ".tar.gz", false},
        {"absolute entry", makeZip({fileEntry("tevak2", game, 0755), fileEntry("/tmp/x", "x")}), ".zip", false},
        {"climbing entry", makeTarGz({fileEntry("tevak2", game, 0755), fileEntry("a/../../x", "x")}), ".tar.gz", false},
        {"symbolic link", makeTarGz({fileEntry("tevak2", game, 0755), {"x", "", 0777, Kind::Symlink, "../../.."}}),
         ".tar.gz", false},
        {"hard link", makeTarGz({fileEntry("tevak2", game, 0755), {"x", "", 0644, Kind::Hardlink, "/etc/passwd"}}),
         ".tar.gz", false},
        {"zip of 50001 entries", makeZip(manyFiles), ".zip", false},
        {"declared sizes over the budget", gzipBytes(crafted), ".tar.gz", false},
        {"game in a sub-folder", makeTarGz({fileEntry("build/tevak2", game, 0755)}), ".tar.gz", false},
        {"empty zip", makeZip({}), ".zip", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        const fs::path old = oldBuild("1.0.0");
        offer("2.0.0", c.archive, c.suffix, c.wrongSha ? std::optional<std::string>(std::string(64, 'b')) : std::nullopt);
        const Runtime rt = runtime();
        const Result<GameProcess> started = play(rt);
        ASSERT_TRUE(started) << started.error().fullText();
        EXPECT_EQ(statuses.back(), kStatusFallback);
        if (c.wrongSha) {
            EXPECT_EQ(statuses, texts({kStatusChecking, kStatusDownloading, kStatusFallback})) << "nothing unpacked";
        }
        const std::optional<std::string> record = startedRecord("1.0.0");
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->starts_with(old.string() + "\n"));
        EXPECT_EQ(installedVersions(rt), std::vector<std::string>{"1.0.0"});
        EXPECT_TRUE(leftovers().empty());
        // Everything in the scratch tree is accounted for: no entry escaped.
        EXPECT_EQ(filesBelow(scratch.dir()), (std::vector<std::string>{"Tevak2/launcher/versions/1.0.0/tevak2", "records/1.0.0"}));
    }
}

TEST_F(LauncherPlay, DecisionTable) {
    const std::string newer = makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)});
    struct Case {
        const char* name;
        std::function<void(LauncherPlay&)> setup;
        std::vector<std::string> statuses;
        std::optional<std::string> started;  // version whose game ran; nothing: play failed
        std::string error;
        int connections;
    };
    const Case cases[] = {
        {"manifest fails, no fallback", [](LauncherPlay& f) { f.server.route("/m.json", notFound()); },
         texts({kStatusChecking}), std::nullopt, "The update server is unavailable", 1},
        {"manifest fails, fallback",
         [](LauncherPlay& f) {
             f.oldBuild("1.0.0");
             f.server.route("/m.json", notFound());
         },
         texts({kStatusChecking, kStatusFallback}), "1.0.0", "", 1},
        {"offered version equal",
         [&](LauncherPlay& f) {
             f.oldBuild("2.0.0");
             f.offer("2.0.0", newer);
         },
         texts({kStatusChecking, kStatusStarting}), "2.0.0", "", 1},
        {"offered version older: no downgrade",
         [&](LauncherPlay& f) {
             const fs::path three = f.oldBuild("3.0.0");
             writeFile(f.root / "current-linux.json", pointerJson(Build{"3.0.0", three, std::string(128, 'a')}).value());
             f.offer("2.0.0", newer);
         },
         texts({kStatusChecking, kStatusStarting}), "3.0.0", "", 1},
        {"newer, already installed but not current",
         [&](LauncherPlay& f) {
             const fs::path one = f.oldBuild("1.0.0");
             f.oldBuild("2.0.0");
             writeFile(f.root / "current-linux.json", R"({"version":"1.0.0","path":")" + one.string() + R"("})");
             f.offer("2.0.0", newer);
         },
         texts({kStatusChecking, kStatusStarting}), "2.0.0", "", 1},
        {"newer, fresh install without fallback", [&](LauncherPlay& f) { f.offer("2.0.0", newer); },
         texts({kStatusChecking, kStatusDownloading, kStatusInstalling, kStatusStarting}), "2.0.0", "", 2},
        {"interrupted download",
         [&](LauncherPlay& f) {
             f.oldBuild("1.0.0");
             f.offer("2.0.0", newer);
             Route cut;
             cut.body = newer;
             cut.cutAfter = newer.size() / 2;
             f.server.route("/build.tar.gz", cut);
         },
         texts({kStatusChecking, kStatusDownloading, kStatusFallback}), "1.0.0", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        c.setup(*this);
        const std::optional<std::string> pointerBefore =
            fs::exists(root / "current-linux.json") ? std::optional(readFile(root / "current-linux.json")) : std::nullopt;
        const int before = server.connections();
        const Runtime rt = runtime();
        const Result<GameProcess> game = play(rt);
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(server.connections() - before, c.connections);
        if (!c.started) {
            ASSERT_FALSE(game);
            EXPECT_EQ(game.error().message, c.error);
            continue;
        }
        ASSERT_TRUE(game) << game.error().fullText();
        ASSERT_TRUE(startedRecord(*c.started)) << "the game of " << *c.started << " did not run";
        const std::optional<std::string> after = fs::exists(root / "current-linux.json")
                                                     ? std::optional(readFile(root / "current-linux.json"))
                                                     : std::nullopt;
        if (std::string(c.name).starts_with("newer")) {
            EXPECT_NE(after, pointerBefore);
            EXPECT_NE(after.value_or("").find("\"2.0.0\""), std::string::npos);
        } else {
            EXPECT_EQ(after, pointerBefore) << "the pointer file is not rewritten";
        }
        EXPECT_EQ(rt.current()->version, *c.started);
    }
}

// Only a manifest the release key signed installs anything; every refusal is
// said (the notice the window shows) while the installed build starts.
TEST_F(LauncherPlay, OnlySignedManifestsInstall) {
    const std::string top = "4294967295.4294967295.4294967295";
    const std::string archive = makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)});
    const std::string good = signedManifest(fieldsFor("2.0.0", archive));
    const std::string unsignedForm = good.substr(0, good.find(",\"signature\"")) + "}";
    ManifestFields topFields = fieldsFor(top, archive);
    ManifestFields shortSize = fieldsFor("2.0.0", archive);
    shortSize.size = std::to_string(archive.size() - 1);
    const std::string notMatching = "The update manifest's signature does not match the release key";
    const struct {
        const char* name;
        std::string manifest;
        std::string refusal;  // empty: installed
    } cases[] = {
        {"signed", good, ""},
        {"unsigned", unsignedForm, "The update manifest is not signed"},
        {"a stranger's key", signedManifest(fieldsFor("2.0.0", archive), &strangerSecret()), notMatching},
        {"tampered url", std::string(good).replace(good.find("/build.tar.gz"), 6, "/evil1"), notMatching},
        {"forged top version, unsigned", unsignedForm.substr(0, unsignedForm.find("2.0.0")) + top +
                                             unsignedForm.substr(unsignedForm.find("2.0.0") + 5),
         "The update manifest is not signed"},
        {"forged top version, a stranger's key", signedManifest(topFields, &strangerSecret()), notMatching},
        {"signed size shorter than the archive", signedManifest(shortSize),
         "The update download is longer than its signed size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        const fs::path one = oldBuild("1.0.0");
        writeFile(root / "current-linux.json", pointerJson(Build{"1.0.0", one}).value());
        const std::optional<std::string> before = pointer();
        offerManifest(c.manifest, archive);
        const Runtime rt = runtime();
        const Result<GameProcess> game = play(rt);
        ASSERT_TRUE(game) << game.error().fullText();
        if (c.refusal.empty()) {
            EXPECT_TRUE(game.value().notice.empty()) << game.value().notice;
            EXPECT_TRUE(startedRecord("2.0.0"));
            EXPECT_EQ(rt.current()->version, "2.0.0");
            continue;
        }
        EXPECT_EQ(game.value().notice,
                  "The update was not installed: " + c.refusal + ". Installed version 1.0.0 started.");
        EXPECT_EQ(statuses.back(), kStatusFallback);
        EXPECT_TRUE(startedRecord("1.0.0"));
        EXPECT_EQ(pointer(), before);
        EXPECT_EQ(installedVersions(rt), std::vector<std::string>{"1.0.0"});
        EXPECT_TRUE(leftovers().empty());
    }
}

// A forged top version installed by an older launcher, which no signature
// vouches for, does not hold back the signed release; a signed one does.
TEST_F(LauncherPlay, AForgedTopVersionDoesNotPinTheLauncher) {
    const std::string top = "4294967295.4294967295.4294967295";
    const std::string archive = makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)});
    const fs::path forged = installBuild(root, top, gameFor(top));
    writeFile(root / "current-linux.json", R"({"version":")" + top + R"(","path":")" + forged.string() + R"("})");
    offerManifest(signedManifest(fieldsFor("2.0.0", archive)), archive);
    const Runtime rt = runtime();
    Result<GameProcess> game = play(rt);
    ASSERT_TRUE(game) << game.error().fullText();
    EXPECT_EQ(statuses, texts({kStatusChecking, kStatusDownloading, kStatusInstalling, kStatusStarting}));
    EXPECT_TRUE(startedRecord("2.0.0"));
    EXPECT_EQ(rt.current()->version, "2.0.0");

    // From now on the signed build holds: the same offer starts it without a download.
    const int before = server.connections();
    game = play(rt);
    ASSERT_TRUE(game) << game.error().fullText();
    EXPECT_EQ(statuses, texts({kStatusChecking, kStatusStarting}));
    EXPECT_EQ(server.connections() - before, 1);
    EXPECT_EQ(rt.current()->version, "2.0.0");
}

// A new build becomes current only once its game has started and stayed up;
// one that cannot start is marked bad and not tried again, and the previous
// build starts with the reason.
TEST_F(LauncherPlay, ANewBuildIsTrustedOnlyOnceItStarts) {
    const struct {
        const char* name;
        std::string game;
        unsigned mode;
        std::string reason;  // empty: a good build
    } cases[] = {
        {"good", gameFor("2.0.0"), 0755, ""},
        {"not executable", gameFor("2.0.0"), 0644, "Version 2.0.0 did not start: Could not start "},
        {"exits at once", "#!/bin/sh\nexit 3\n", 0755,
         "Version 2.0.0 did not start: TEVAK 2 closed during startup (exit status: 3)"},
    };
    for (const auto& c : cases) {
        for (const bool withFallback : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withFallback ? ", with a fallback" : ", fresh install"));
            fs::remove_all(scratch.dir() / "Tevak2");
            fs::remove_all(records);
            if (withFallback) writeFile(root / "current-linux.json", pointerJson(Build{"1.0.0", oldBuild("1.0.0")}).value());
            const std::optional<std::string> before = pointer();
            const std::string archive = makeTarGz({fileEntry("tevak2", c.game, c.mode)});
            offerManifest(signedManifest(fieldsFor("2.0.0", archive)), archive);
            const Runtime rt = runtime();
            const Result<GameProcess> game = play(rt);
            if (c.reason.empty()) {
                ASSERT_TRUE(game) << game.error().fullText();
                EXPECT_TRUE(startedRecord("2.0.0"));
                EXPECT_EQ(rt.current()->version, "2.0.0");
                EXPECT_FALSE(rt.markedBad("2.0.0"));
                continue;
            }
            EXPECT_TRUE(rt.markedBad("2.0.0"));
            EXPECT_EQ(pointer(), before) << "a build that did not start is never made current";
            if (!withFallback) {
                ASSERT_FALSE(game);
                EXPECT_TRUE(game.error().fullText().starts_with(c.reason)) << game.error().fullText();
                EXPECT_FALSE(rt.current());
                continue;
            }
            ASSERT_TRUE(game) << game.error().fullText();
            EXPECT_EQ(statuses, texts({kStatusChecking, kStatusDownloading, kStatusInstalling, kStatusStarting,
                                       kStatusFallback}));
            EXPECT_TRUE(game.value().notice.starts_with("The update was not installed: " + c.reason))
                << game.value().notice;
            EXPECT_TRUE(startedRecord("1.0.0"));
            EXPECT_EQ(rt.current()->version, "1.0.0");
            EXPECT_EQ(installedVersions(rt), std::vector<std::string>{"1.0.0"});

            // The bad build is not fetched or started again.
            fs::remove_all(records);
            const int connections = server.connections();
            const Result<GameProcess> again = play(rt);
            ASSERT_TRUE(again) << again.error().fullText();
            EXPECT_EQ(statuses, texts({kStatusChecking, kStatusFallback}));
            EXPECT_EQ(server.connections() - connections, 1);
            EXPECT_EQ(again.value().notice, "The update was not installed: Version 2.0.0 did not start on this "
                                            "computer before; it is not tried again. Installed version 1.0.0 started.");
            EXPECT_TRUE(startedRecord("1.0.0"));
        }
    }
}

TEST_F(LauncherPlay, FailedFallbackStartReportsBoth) {
    installBuild(root, "1.0.0", "#!/bin/sh\nexit 3\n");
    server.route("/m.json", notFound());
    const Result<GameProcess> game = play(runtime());
    ASSERT_FALSE(game);
    EXPECT_EQ(game.error().message, "The update was unavailable: The update server is unavailable: HTTP status 404");
    EXPECT_EQ(game.error().causes, std::vector<std::string>{"TEVAK 2 closed during startup (exit status: 3)"});
}

TEST_F(LauncherPlay, RequestedBuildAndLocalGameSkipTheUpdate) {
    const fs::path one = oldBuild("1.0.0");
    offer("2.0.0", makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)}));
    Result<GameProcess> game = play(runtime(), Build{"1.0.0", one});
    ASSERT_TRUE(game) << game.error().fullText();
    EXPECT_EQ(statuses, texts({kStatusStartingInstalled}));
    EXPECT_TRUE(startedRecord("1.0.0"));
    EXPECT_FALSE(fs::exists(root / "current-linux.json"));

    const fs::path local = scratch.dir() / "local" / "game";
    writeExecutable(local, fakeGame(records / "local"));
    game = play(runtime(local));
    ASSERT_TRUE(game) << game.error().fullText();
    EXPECT_EQ(statuses, texts({kStatusStartingLocal}));
    const std::optional<std::string> record = startedRecord("local");
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, local.parent_path().string() + "\nargc:1\narg:" + kInvite + "\n");
    EXPECT_EQ(server.connections(), 0);
}

}  // namespace
}  // namespace tevak2::launcher
