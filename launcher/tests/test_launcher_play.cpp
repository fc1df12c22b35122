/*
 * Drives Runtime::play from end to end against a local test server and a scratch folder, with
 * small shell scripts standing in for the game. The fixture points the launcher's data folder and
 * manifest address at those two, and its helpers plant builds, sign offers and read back the
 * results. A typical test prepares the install, sets the offer, plays, and then compares the
 * statuses, the record a started game wrote and the files left on disk. Tests that loop over cases
 * share one fixture, so each pass first wipes the install and the records. An offer has to be set
 * after installSigned, which puts its own offer on the same manifest route.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/Download.h"
#include "runtime/Play.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;
using Kind = ArchiveEntry::Kind;

// The one link that the play helper hands to each start. A fake game that received it records
// "argc:1" and then "arg:" with this text, so tests can compare the record as a whole.
const std::string kInvite = "tevak2://join/ABCDEF123456";

Route notFound();

// Shared by the tests below. The fixture holds the server, the install folders and the statuses of
// the last play, so a test with several cases must reset what an earlier case left. GoogleTest
// makes a new fixture for each test, but not for each pass of a loop inside one.
class LauncherPlay : public ::testing::Test {
public:
    // The server and the scratch folder come first because the members below are initialised from
    // them, and C++ initialises members in the order they are declared. Destruction runs the other
    // way round, so the environment guards go before the folder and the server that they point at.
    TestServer server;
    Scratch scratch;
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    EnvGuard manifestEnv{"TEVAK2_UPDATE_MANIFEST", server.url("/m.json")};
    // The install as the launcher lays it out under the data folder: versions/, signed/,
    // current-linux.json and highest-signed.json are found here. It must agree with what the
    // launcher derives from XDG_DATA_HOME, or planted builds would not be seen.
    fs::path root = scratch.dir() / "Tevak2" / "launcher";
    // Lies outside the install, so wiping or replacing builds does not touch the proof of which
    // game ran. The file name is normally the version, or a word such as "evil" or "seed" for a
    // program that is told apart from the build whose place it takes.
    fs::path records = scratch.dir() / "records";
    std::vector<std::string> statuses;

    // Each call makes a new Runtime over the same folders, much as a new launch would, so whatever
    // carries over between calls has to be on disk. With a game path given, play starts that
    // program and leaves the update alone.
    Runtime runtime(std::optional<fs::path> game = std::nullopt) {
        return testRuntime(scratch.dir() / "app", fastLimits(), std::move(game));
    }
    // Clears the statuses first, so the list afterwards belongs to this call alone. The sink
    // writes into the fixture, and the link is sent whether or not a build was requested.
    Result<GameProcess> play(const Runtime& rt, std::optional<Build> requested = std::nullopt) {
        statuses.clear();
        return rt.play(std::move(requested), kInvite, StatusSink([this](const std::string& s) { statuses.push_back(s); }));
    }
    // The script's text depends on the version and the records path, so two calls for one version
    // in one test give the same bytes. Digests rely on this: sha256Hex(gameFor("2.0.0")) is
    // compared with the digest stored for the installed program.
    std::string gameFor(const std::string& version) { return fakeGame(records / version); }
    // A build installed with its signed record kept.
    fs::path oldBuild(const std::string& version = "1.0.0") {
        // The program and the signed record are both made from gameFor(version), so the installed
        // executable matches its digest. No pointer file is written: a test that needs one adds
        // it. The check is an EXPECT because an ASSERT returns without a value and cannot stand in
        // a function that returns a path.
        const fs::path dir = unsignedBuild(version);
        EXPECT_TRUE(keepSignedRecord(runtime(), version, gameFor(version)));
        return dir;
    }
    // A build no record vouches for: installed before releases were signed, or its records removed.
    fs::path unsignedBuild(const std::string& version) { return installBuild(root, version, gameFor(version)); }
    // The record a started build wrote: its working folder, then its arguments.
    std::optional<std::string> startedRecord(const std::string& version) { return awaitFile(records / version); }

    // Serves a signed manifest and the archive it names. The suffix goes into the signed address
    // and into the route, so the two agree. Giving a sha replaces the computed digest before
    // signing: the signature then holds and only the archive is wrong. Calling it again puts the
    // new manifest on the same route, which tests use to change the offer.
    void offer(const std::string& version, const std::string& archive, const std::string& suffix = ".tar.gz",
               std::optional<std::string> sha = std::nullopt) {
        Route m;
        m.body = signedManifest({version, std::string(kPlatform), server.url("/build" + suffix),
                                 sha.value_or(sha256Hex(archive)), std::to_string(archive.size()), "tevak2",
                                 executableDigestOf(archive)});
        server.route("/m.json", m);
        Route a;
        a.body = archive;
        server.route("/build" + suffix, a);
    }
    // A manifest body of the test's own making, beside the archive it names.
    void offerManifest(const std::string& body, const std::string& archive) {
        // The body is served as given and is not compared with the archive, so a test can pair a
        // bad manifest with a good archive. The archive sits at /build.tar.gz, the address that
        // fieldsFor writes.
        Route m;
        m.body = body;
        server.route("/m.json", m);
        Route a;
        a.body = archive;
        server.route("/build.tar.gz", a);
    }
    // Returns the fields unsigned, so a test can change one before signing. That yields a manifest
    // with a valid signature and a single wrong or absent value, such as a size one byte short.
    ManifestFields fieldsFor(const std::string& version, const std::string& archive) {
        return {version, std::string(kPlatform), server.url("/build.tar.gz"), sha256Hex(archive),
                std::to_string(archive.size()), "tevak2", executableDigestOf(archive)};
    }
    // A missing pointer file is given as nullopt and not as empty text. Comparing the value from
    // before and after a play therefore also catches a pointer created where there was none.
    std::optional<std::string> pointer() {
        return fs::exists(root / "current-linux.json") ? std::optional(readFile(root / "current-linux.json"))
                                                       : std::nullopt;
    }
    // Looks at the direct children of the install root and not below them. The root has to exist,
    // since directory_iterator throws on a missing folder; the tests call this after a build has
    // been installed.
    std::vector<std::string> leftovers() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root))
            if (e.path().filename().string().starts_with(".tmp")) out.push_back(e.path().filename());
        return out;
    }
    // A build installed the way this launcher installs one: offered signed,
    // fetched, verified, run through its trial and made current.
    void installSigned(const std::string& version) {
        // Leaves a build with all its records: receipt, pointer and highest signed version. The
        // sink is empty, so the statuses of the test stay as they were. The record is awaited and
        // then removed, so a later startedRecord for this version can only come from a new start.
        // A failed ASSERT ends this helper, not the test that called it.
        offer(version, makeTarGz({fileEntry("tevak2", gameFor(version), 0755)}));
        const Result<GameProcess> game = runtime().play(std::nullopt, std::nullopt, StatusSink());
        ASSERT_TRUE(game) << game.error().fullText();
        ASSERT_TRUE(startedRecord(version));
        fs::remove(records / version);
    }
    std::vector<std::string> installedVersions(const Runtime& rt) {
        std::vector<std::string> v;
        for (const Build& b : rt.installed()) v.push_back(b.version);
        return v;
    }
};

// Stands for a server that answers but has no manifest. The launcher reports it as "The update
// server is unavailable" with "HTTP status 404" as the cause, so it differs from an address where
// nothing answers.
Route notFound() {
    Route r;
    r.status = 404;
    return r;
}

// A program that would have started writes its record at once: a short wait shows it did not.
bool awaitFileBriefly(const fs::path& path) {
    // Forty rounds of 5 ms make about 200 ms at most. A file that appears ends the wait at once,
    // so the full time is spent just where the test expects nothing to have run.
    for (int i = 0; i < 40; ++i) {
        if (fs::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Turns the status constants into strings so that a whole list can be compared with the recorded
// statuses. That checks the order, and also that no further status was shown.
std::vector<std::string> texts(std::initializer_list<std::string_view> list) {
    return std::vector<std::string>(list.begin(), list.end());
}

// How the notice names the installed build that started and what vouches for it.
std::string startedSigned(const std::string& version) {
    return "Installed version " + version + " started: its game executable matches its signed record.";
}

// Runs the same update from 1.0.0 to 2.0.0 once from a tar.gz and once from a zip, and expects the
// same statuses, pointer, file modes and start from both. The two formats take their modes from
// different fields of the archive, which makes the mode checks worth repeating.
TEST_F(LauncherPlay, VerifiedInstallFromTarAndZip) {
    for (const std::string suffix : {".tar.gz", ".zip"}) {
        SCOPED_TRACE(suffix);
        // The second pass must not find the 2.0.0 that the first one installed, or nothing would
        // be downloaded and the zip would go untested.
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        oldBuild("1.0.0");
        const std::vector<ArchiveEntry> entries = {fileEntry("tevak2", gameFor("2.0.0"), 0755),
                                                   fileEntry("assets/pack.dat", "data", 0600),
                                                   fileEntry("lib/helper", "#!/bin/sh\n", 0700)};
        const std::string archive = suffix == ".zip" ? makeZip(entries) : makeTarGz(entries);
        offer("2.0.0", archive, suffix);
        const Runtime rt = runtime();
        const Result<GameProcess> game = play(rt);
        ASSERT_TRUE(game) << game.error().fullText();
        EXPECT_EQ(statuses, texts({kStatusChecking, kStatusDownloading, kStatusInstalling, kStatusStarting}));

        const fs::path target = root / "versions" / "2.0.0";
        EXPECT_EQ(rt.current()->path, target);
        // The pointer carries the whole signed record, so it can be verified again.
        const std::optional<Build> current = rt.current();
        ASSERT_TRUE(current && current->receipt);
        const Receipt& r = *current->receipt;
        ASSERT_EQ(r.signature.size(), kSignatureHexChars);
        ASSERT_EQ(r.executableSignature.size(), kSignatureHexChars);
        // The file is compared as one text, so the order of the keys and the absence of spaces
        // count too. The two signatures are taken from the receipt read back above, and the other
        // values are worked out from the archive and the script, which ties the stored record to
        // the signed offer.
        EXPECT_EQ(readFile(root / "current-linux.json"),
                  R"({"version":"2.0.0","path":")" + target.string() + R"(","platform":")" + std::string(kPlatform) +
                      R"(","url":")" + server.url("/build" + suffix) + R"(","sha256":")" +
                      sha256Hex(archive) + R"(","size":")" + std::to_string(archive.size()) +
                      R"(","executable":"tevak2","signature":")" + r.signature + R"(","executable_sha256":")" +
                      sha256Hex(gameFor("2.0.0")) + R"(","executable_signature":")" + r.executableSignature +
                      R"("})");
        struct stat st {};
        ::stat((target / "tevak2").c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0755u);
        ::stat((target / "assets/pack.dat").c_str(), &st);
        // Packed as 0600 and installed as 0644, while the helper below goes from 0700 to 0744:
        // reading is opened to group and others, and the owner's bits stay. The mask 07777 drops
        // the file type from st_mode and keeps the permission and set-id bits, so an added set-id
        // bit would fail the check as well.
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        ::stat((target / "lib/helper").c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, 0744u);

        const std::optional<std::string> record = startedRecord("2.0.0");
        ASSERT_TRUE(record);
        // The first line is the working folder, so the game was started inside its own version
        // folder. After it come the argument count and the link, passed on unchanged as a single
        // argument.
        EXPECT_EQ(*record, target.string() + "\nargc:1\narg:" + kInvite + "\n");
        EXPECT_TRUE(leftovers().empty());
    }
}

// Offers a properly signed 2.0.0 whose archive cannot be accepted, one fault to a case. Each time
// the update has to be dropped without a trace and 1.0.0 has to start. Apart from the first case
// the archive's digest is right, so the refusal must come from what is inside it.
TEST_F(LauncherPlay, RefusedUpdatesStartTheOldBuild) {
    std::vector<ArchiveEntry> manyFiles;
    // The files are empty, so the number of entries is all that is unusual about this archive:
    // 50001 entries holding no bytes at all.
    for (int i = 0; i < 50001; ++i) manyFiles.push_back(fileEntry("f" + std::to_string(i), ""));
    const std::string game = "#!/bin/sh\nexec sleep 2\n";
    // Built by hand because the entry claims data that is not there. The first entry holds 5 bytes
    // padded by 507 to one 512-byte block. The second declares 8589934588 bytes, and only the two
    // zero blocks that end a tar follow. Together the declared sizes are 8589934593, one byte over
    // 8 GiB. Split in two, the larger size still fits the eleven octal digits of a tar header,
    // whose limit is 8589934591.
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
        // Sixty-four letters b have the form of a SHA-256 in hex but are not this archive's
        // digest. The manifest is signed with that value, so its signature holds and only the
        // comparison with the downloaded bytes can refuse it.
        offer("2.0.0", c.archive, c.suffix, c.wrongSha ? std::optional<std::string>(std::string(64, 'b')) : std::nullopt);
        const Runtime rt = runtime();
        const Result<GameProcess> started = play(rt);
        ASSERT_TRUE(started) << started.error().fullText();
        EXPECT_EQ(statuses.back(), kStatusFallback);
        // The installing status is absent, so a wrong digest stops the update before anything is
        // unpacked. For the other cases only the last status is compared.
        if (c.wrongSha) {
            EXPECT_EQ(statuses, texts({kStatusChecking, kStatusDownloading, kStatusFallback})) << "nothing unpacked";
        }
        const std::optional<std::string> record = startedRecord("1.0.0");
        ASSERT_TRUE(record);
        // The record's first line is the working folder. Finding the old build's path there shows
        // that 1.0.0 ran from its own place.
        EXPECT_TRUE(record->starts_with(old.string() + "\n"));
        EXPECT_EQ(installedVersions(rt), std::vector<std::string>{"1.0.0"});
        EXPECT_TRUE(leftovers().empty());
        // Everything in the scratch tree is accounted for: no entry escaped.
        EXPECT_EQ(filesBelow(scratch.dir()), (std::vector<std::string>{"Tevak2/launcher/signed/1.0.0",
                                                                       "Tevak2/launcher/versions/1.0.0/tevak2",
                                                                       "records/1.0.0"}));
    }
}

// Goes through what play decides from three things: the offer, the installed builds and the
// pointer. Each row fixes the statuses, the build that ran or the error, the number of connections
// and whether the pointer was rewritten.
TEST_F(LauncherPlay, DecisionTable) {
    const std::string newer = makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)});
    struct Case {
        const char* name;
        std::function<void(LauncherPlay&)> setup;
        std::vector<std::string> statuses;
        std::optional<std::string> started;  // version whose game ran; nothing: play failed
        std::string error;
        // Counts the connections made by play alone: 1 is the manifest, 2 is the manifest and the
        // archive. A build that is already installed must therefore show 1, even when it was not
        // the current one.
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
             // The order matters: installSigned puts its own 3.0.0 offer on the manifest route,
             // and the 2.0.0 offer has to replace it before play reads the route.
             f.installSigned("3.0.0");
             f.offer("2.0.0", newer);
         },
         texts({kStatusChecking, kStatusStarting}), "3.0.0", "", 1},
        {"newer, already installed but not current",
         [&](LauncherPlay& f) {
             const fs::path one = f.oldBuild("1.0.0");
             f.oldBuild("2.0.0");
             // A pointer with just a version and a path, naming 1.0.0 although 2.0.0 is installed
             // with its signed record. The offer of 2.0.0 is then met from disk: the pointer
             // moves, but no archive is fetched.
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
             // The server stops after half of the body. The archive connection was made, so the
             // count is 2, but the installing status never comes and 1.0.0 starts.
             cut.cutAfter = newer.size() / 2;
             f.server.route("/build.tar.gz", cut);
         },
         texts({kStatusChecking, kStatusDownloading, kStatusFallback}), "1.0.0", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        // Setup may itself install a build and so write a pointer and use connections. The pointer
        // and the connection count are read after it, so that only the play under test is
        // measured.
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
        // The start of the case's name picks the check: rows whose name begins with "newer" expect
        // a pointer rewritten to 2.0.0, and the others expect it unchanged. A new row has to be
        // named with that in mind. With no pointer before or after, nullopt equals nullopt and
        // counts as unchanged.
        if (std::string(c.name).starts_with("newer")) {
            EXPECT_NE(after, pointerBefore);
            EXPECT_NE(after.value_or("").find("\"2.0.0\""), std::string::npos);
        } else {
            EXPECT_EQ(after, pointerBefore) << "the pointer file is not rewritten";
        }
        // The current build is right even in rows without a pointer file. For "offered version
        // equal", 2.0.0 is found through its folder and its signed record.
        EXPECT_EQ(rt.current()->version, *c.started);
    }
}

// Only a manifest the release key signed installs anything; every refusal is
// said (the notice the window shows) while the installed build starts.
TEST_F(LauncherPlay, OnlySignedManifestsInstall) {
    // Each part is the largest value an unsigned 32-bit number holds. If such a version were
    // believed, no real release could be newer than it.
    const std::string top = "4294967295.4294967295.4294967295";
    const std::string archive = makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)});
    const std::string good = signedManifest(fieldsFor("2.0.0", archive));
    // Cuts the signed body just before its signature field and closes the object again. The result
    // is still valid JSON with the version, address and digest in place, so the missing signature
    // is what gets it refused.
    const std::string unsignedForm = good.substr(0, good.find(",\"signature\"")) + "}";
    ManifestFields topFields = fieldsFor(top, archive);
    ManifestFields shortSize = fieldsFor("2.0.0", archive);
    // One byte less than the archive, and signed that way. The signature and the digest hold, so
    // the refusal has to come while the download runs past the signed size.
    shortSize.size = std::to_string(archive.size() - 1);
    const std::string notMatching = "The update manifest's signature does not match the release key";
    // The altered bodies stay well formed. The tampered address swaps the six characters "/build"
    // for "/evil1" and leaves the old signature, and the forged version replaces the five
    // characters of the first "2.0.0". The archive is the same good one throughout, so the
    // manifest alone decides.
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
        // oldBuild leaves no pointer, so one is written here. The check that a refusal leaves the
        // pointer unchanged then compares real text.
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
        // The whole notice is compared: first the build that started and what vouches for it, then
        // the refusal. The player thus learns of the refusal even though the game did start.
        EXPECT_EQ(game.value().notice, startedSigned("1.0.0") + " The update was not installed: " + c.refusal + ".");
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
    // The planted build has a folder and a pointer but no signed record, much like a version
    // written by hand. Going by the number alone, it would outrank the 2.0.0 offered next.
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
    // One connection is the manifest. The archive is not asked for again, because 2.0.0 now has
    // its own signed record and equals the offer.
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
            if (withFallback) installSigned("1.0.0");
            // On a fresh install this is nullopt. The later comparison then means that the failed
            // build did not create a pointer at all.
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
            // The starting status comes before the fallback one: the new build was unpacked and
            // run, and only then given up. A refusal at download or unpacking would not show it.
            EXPECT_EQ(statuses, texts({kStatusChecking, kStatusDownloading, kStatusInstalling, kStatusStarting,
                                       kStatusFallback}));
            EXPECT_TRUE(game.value().notice.starts_with(startedSigned("1.0.0") + " The update was not installed: " +
                                                        c.reason))
                << game.value().notice;
            EXPECT_TRUE(startedRecord("1.0.0"));
            EXPECT_EQ(rt.current()->version, "1.0.0");
            EXPECT_EQ(installedVersions(rt), std::vector<std::string>{"1.0.0"});

            // The bad build is not fetched or started again.
            fs::remove_all(records);
            // The records were emptied, so the start checked below is a new one. The count rises
            // by 1 for the manifest: the mark is looked up before the archive would be fetched.
            const int connections = server.connections();
            const Result<GameProcess> again = play(rt);
            ASSERT_TRUE(again) << again.error().fullText();
            EXPECT_EQ(statuses, texts({kStatusChecking, kStatusFallback}));
            EXPECT_EQ(server.connections() - connections, 1);
            EXPECT_EQ(again.value().notice, startedSigned("1.0.0") + " The update was not installed: Version 2.0.0 "
                                                                     "did not start on this computer before; it is "
                                                                     "not tried again.");
            EXPECT_TRUE(startedRecord("1.0.0"));
        }
    }

    // An install from before releases were signed whose first signed update
    // failed: no record vouches for the old build, so it does not start by
    // itself, on that launch or later, and the player reads why.
    fs::remove_all(scratch.dir() / "Tevak2");
    fs::remove_all(records);
    // The pointer names 1.0.0, but neither it nor the folder carries a signed record. The build
    // works, as the explicit choice at the end of this test shows; what is missing is something to
    // vouch for it.
    writeFile(root / "current-linux.json", pointerJson(Build{"1.0.0", unsignedBuild("1.0.0")}).value());
    const std::string exits = makeTarGz({fileEntry("tevak2", "#!/bin/sh\nexit 3\n", 0755)});
    offerManifest(signedManifest(fieldsFor("2.0.0", exits)), exits);
    const Runtime rt = runtime();
    const Result<GameProcess> first = play(rt);
    ASSERT_FALSE(first);
    EXPECT_TRUE(first.error().fullText().starts_with(
        "Version 1.0.0 has no signed record here, so it is not started by itself (it can be chosen from the version "
        "list). The update failed: Version 2.0.0 did not start: TEVAK 2 closed during startup (exit status: 3)"))
        << first.error().fullText();
    EXPECT_FALSE(awaitFileBriefly(records / "1.0.0"));
    // The second launch gives a different reason. The first names the exit status of the failed
    // start; this one says that 2.0.0 did not start before and is not tried again, which comes
    // from the mark on disk.
    const Result<GameProcess> later = play(rt);
    ASSERT_FALSE(later);
    EXPECT_EQ(later.error().fullText(), "Version 1.0.0 has no signed record here, so it is not started by itself (it "
                                        "can be chosen from the version list). The update failed: Version 2.0.0 did "
                                        "not start on this computer before; it is not tried again");
    EXPECT_FALSE(awaitFileBriefly(records / "1.0.0"));
    // Passing the same folder as a requested build starts it. The missing record bars an automatic
    // start, not the player's own choice.
    ASSERT_TRUE(play(rt, Build{"1.0.0", root / "versions/1.0.0"}));
    EXPECT_TRUE(startedRecord("1.0.0"));
}

// The pointer names a build only when its signature verifies and the build
// lies inside the install: a forged, cut or escaping pointer never starts
// anything and never holds back a signed update.
TEST_F(LauncherPlay, ThePointerIsBelievedOnlyWhenItsSignatureAndPlaceHold) {
    const std::string top = "4294967295.0.0";
    const std::string newer = makeTarGz({fileEntry("tevak2", gameFor("4.0.0"), 0755)});
    const fs::path elsewhere = scratch.dir() / "elsewhere";
    struct Case {
        const char* name;
        // Gets the genuine pointer text, so a case can alter one part and keep the rest, signature
        // included. A case that forges the whole file ignores it.
        std::function<void(LauncherPlay&, const std::string& signedPointer)> tamper;
    };
    const Case cases[] = {
        {"top version outside the install, signature \"x\"",
         [&](LauncherPlay& f, const std::string&) {
             writeFile(f.root / "current-linux.json",
                       R"({"version":")" + top + R"(","path":")" + elsewhere.string() + R"(","signature":"x"})");
         }},
        {"signed pointer with its version raised",
         [&](LauncherPlay& f, const std::string& p) {
             // The planted build stands inside the install and its program is the one whose digest
             // is put into the pointer below. Version, path and digest then agree with one
             // another, though not with the signature.
             installBuild(f.root, top, f.gameFor("elsewhere"));
             std::string forged = p;
             // The replaced lengths are exact: "3.0.0" with its quotes is 7 characters, and
             // versions/3.0.0 is 14. The quotes make sure that the version value is found and not
             // the version inside the path.
             forged.replace(forged.find("\"3.0.0\""), 7, "\"" + top + "\"");
             forged.replace(forged.find("versions/3.0.0"), 14, "versions/" + top);
             // The digest of the planted program too, so only the signature can tell.
             const std::string digest = sha256Hex(f.gameFor("3.0.0"));
             forged.replace(forged.find(digest), digest.size(), sha256Hex(f.gameFor("elsewhere")));
             writeFile(f.root / "current-linux.json", forged);
         }},
        {"signed pointer whose path climbs out",
         [&](LauncherPlay& f, const std::string& p) {
             std::string forged = p;
             // Four steps up from versions/3.0.0 pass versions, launcher and Tevak2 and reach the
             // scratch folder, so the path ends at its "elsewhere". As text it still begins inside
             // the install.
             forged.replace(forged.find("versions/3.0.0"), 14, "versions/3.0.0/../../../../elsewhere");
             writeFile(f.root / "current-linux.json", forged);
         }},
        {"signed pointer naming a linked folder",
         [&](LauncherPlay& f, const std::string& p) {
             // The real folder is moved away and a link to the outside program takes its place.
             // The pointer stays as it was signed, so its text gives no hint: only a look at the
             // folder itself shows that the build is elsewhere.
             fs::rename(f.root / "versions" / "3.0.0", f.scratch.dir() / "moved");
             fs::create_directory_symlink(elsewhere, f.root / "versions" / "3.0.0");
             writeFile(f.root / "current-linux.json", p);
         }},
        {"cut pointer", [](LauncherPlay& f, const std::string& p) {
             writeFile(f.root / "current-linux.json", p.substr(0, p.size() / 2));
         }},
    };
    for (const Case& c : cases) {
        for (const bool offered : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (offered ? ", signed 4.0.0 offered" : ", server down"));
            fs::remove_all(scratch.dir() / "Tevak2");
            // The linked case moves the 3.0.0 folder to this place. It has to be gone before the
            // next pass, since a folder cannot be renamed onto one that is not empty.
            fs::remove_all(scratch.dir() / "moved");
            fs::remove_all(records);
            installSigned("3.0.0");
            writeExecutable(elsewhere / "tevak2", gameFor("elsewhere"));
            // installSigned has just made 3.0.0 current, so the pointer exists and can be
            // dereferenced. It is read before the case changes anything.
            c.tamper(*this, *pointer());
            if (offered) offer("4.0.0", newer);
            else server.route("/m.json", notFound());
            const Runtime rt = runtime();
            const Result<GameProcess> game = play(rt);
            const bool linked = std::string(c.name).find("linked") != std::string::npos;
            if (offered) {
                ASSERT_TRUE(game) << game.error().fullText();
                EXPECT_TRUE(startedRecord("4.0.0")) << "the signed update was held back";
                EXPECT_EQ(rt.current()->version, "4.0.0");
            } else if (linked) {
                EXPECT_FALSE(game) << "no build inside the install is left to start";
            } else {
                ASSERT_TRUE(game) << game.error().fullText();
                // The pointer is not believed, yet 3.0.0 starts: its own kept record still vouches
                // for the folder. In the linked case the folder is no longer there, so nothing is
                // left to start.
                EXPECT_TRUE(startedRecord("3.0.0"));
            }
            // Both the program outside the install and the build planted under the top version
            // write this record. The one check therefore covers a path that leads out and a raised
            // version.
            EXPECT_FALSE(awaitFileBriefly(records / "elsewhere")) << "a program outside the install ran";
        }
    }
}

// A "versions" folder that is a link leads out of the install: nothing in it
// starts, and nothing is published through it.
TEST_F(LauncherPlay, ALinkedVersionsFolderIsOutsideTheInstall) {
    const std::string newer = makeTarGz({fileEntry("tevak2", gameFor("4.0.0"), 0755)});
    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "signed 4.0.0 offered" : "server down");
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(scratch.dir() / "elsewhere");
        fs::remove_all(records);
        installSigned("3.0.0");
        // The signed build is intact behind the link, and each path still resolves to the right
        // program. What makes it unfit is that the folder lies outside the install.
        fs::rename(root / "versions", scratch.dir() / "elsewhere");
        fs::create_directory_symlink(scratch.dir() / "elsewhere", root / "versions");
        if (offered) offer("4.0.0", newer);
        else server.route("/m.json", notFound());
        const Runtime rt = runtime();
        EXPECT_FALSE(rt.current());
        const Result<GameProcess> game = play(rt);
        ASSERT_FALSE(game);
        // The message about the folder belongs to the attempt to publish an update. With the
        // server down the launcher fails earlier, so only the failure itself is checked there.
        if (offered) {
            EXPECT_EQ(game.error().message, "The install folder's \"versions\" is not a folder of its own");
        }
        EXPECT_FALSE(awaitFileBriefly(records / "3.0.0"));
        EXPECT_FALSE(awaitFileBriefly(records / "4.0.0"));
        // Looks at the far end of the link. Had the update been written through it, 4.0.0 would be
        // in this folder.
        EXPECT_FALSE(fs::exists(scratch.dir() / "elsewhere/4.0.0"));
    }
}

// The seed build beside the launcher is vouched for by the launcher itself: an
// older signed offer does not replace it.
TEST_F(LauncherPlay, TheSeedHoldsBackAnOlderOffer) {
    // The seed is found at SeedRuntime/tevak2 under the launcher's own folder. The launcher takes
    // it as version 0.1.196, as its notices in other tests show, so the 0.1.100 offered next is
    // older, and the statuses end with an ordinary start and not a fallback.
    writeExecutable(scratch.dir() / "app/SeedRuntime/tevak2", fakeGame(records / "seed"));
    offer("0.1.100", makeTarGz({fileEntry("tevak2", gameFor("0.1.100"), 0755)}));
    const Runtime rt = runtime();
    const Result<GameProcess> game = play(rt);
    ASSERT_TRUE(game) << game.error().fullText();
    EXPECT_EQ(statuses, texts({kStatusChecking, kStatusStarting}));
    EXPECT_TRUE(startedRecord("seed"));
    EXPECT_FALSE(fs::exists(root / "versions/0.1.100"));
}

// The record of the highest signed version stands on its own when the pointer,
// the receipts and the build are lost, and a forged one is not believed.
TEST_F(LauncherPlay, TheHighestSignedRecordStandsAlone) {
    installSigned("2.5.0");
    installSigned("3.0.0");
    // Keeps the genuine text, so that the record can be forged later by changing nothing but its
    // version.
    const std::string kept = readFile(root / "highest-signed.json");
    fs::remove(root / "current-linux.json");
    fs::remove_all(root / "signed");
    // Removes, with the lines around it, whatever else could speak for 3.0.0: the pointer, the
    // receipts, this file and the build itself. What stays is highest-signed.json and the folder
    // of 2.5.0, which no longer has a receipt.
    fs::remove(runtime().floorFile());
    fs::remove_all(root / "versions/3.0.0");
    // 2.6.0 lies between the installed 2.5.0 and the recorded 3.0.0. Measured against the builds
    // on disk it would count as an update, so only the record can show that it is a step back.
    const std::string between = makeTarGz({fileEntry("tevak2", gameFor("2.6.0"), 0755)});
    offer("2.6.0", between);
    const Runtime rt = runtime();
    EXPECT_EQ(rt.highestSigned(), "3.0.0");
    // 2.5.0 lost its own receipt: the player picks it, the launcher does not.
    Result<GameProcess> game = play(rt);
    ASSERT_FALSE(game);
    EXPECT_TRUE(game.error().fullText().starts_with(
        "Version 2.5.0 has no signed record here, so it is not started by itself (it can be chosen from the version "
        "list). The update failed: The update server offers version 2.6.0, older than version 3.0.0 installed here "
        "before"))
        << game.error().fullText();
    EXPECT_FALSE(awaitFileBriefly(records / "2.5.0"));
    EXPECT_FALSE(fs::exists(root / "versions/2.6.0"));

    // Raised to a version no key signed, the record names nothing.
    std::string forged = kept;
    forged.replace(forged.find("\"3.0.0\""), 7, "\"9.0.0\"");
    writeFile(root / "highest-signed.json", forged);
    // A forged record yields no version at all: neither the claimed 9.0.0 nor the earlier 3.0.0.
    // The same Runtime object answers differently after the file changed, so the record is read
    // anew.
    EXPECT_EQ(rt.highestSigned(), std::nullopt);
    // A receipt of another version copied into a version's place vouches for nothing.
    installSigned("3.0.0");
    // The copied receipt is genuine and its signature holds, but it speaks of 3.0.0. It must be
    // matched with the version whose place it takes, or one real receipt could vouch for a
    // different folder.
    fs::copy_file(root / "signed/3.0.0", root / "signed/2.5.0", fs::copy_options::overwrite_existing);
    EXPECT_FALSE(rt.receiptOf("2.5.0"));
    EXPECT_TRUE(rt.receiptOf("3.0.0"));
}

// The executable is checked against its signed digest before each start: a
// replaced one never runs, a damaged or planted build is set aside and fetched
// again, and a deleted executable repairs itself on the next update.
TEST_F(LauncherPlay, AnInstalledBuildIsCheckedBeforeEachStart) {
    const std::string evil = fakeGame(records / "evil");
    const std::string three = makeTarGz({fileEntry("tevak2", gameFor("3.0.0"), 0755)});
    const std::string four = makeTarGz({fileEntry("tevak2", gameFor("4.0.0"), 0755)});
    const std::string changed = "Version 3.0.0 was changed after it was installed: its game executable does not "
                                "match the signed digest; it was set aside to be fetched again.";
    // The expected notice and error are beginnings only. An empty notice accepts whatever the
    // started game reported, so rows without one check the repair and not the wording.
    struct Case {
        const char* name;
        std::function<void(LauncherPlay&)> damage;
        std::string offered;           // the version offered signed; empty: the server is down
        bool firstForm = false;        // the offer is of the first manifest form (no executable digest)
        std::optional<std::string> started;
        std::string notice;            // how the started game's notice begins
        std::string error;             // how the error begins when nothing started
    };
    const Case cases[] = {
        {"replaced executable, same version offered",
         [&](LauncherPlay& f) { writeExecutable(f.root / "versions/3.0.0/tevak2", evil); }, "3.0.0", false, "3.0.0",
         startedSigned("3.0.0") + " " + changed, ""},
        {"replaced executable, server down",
         [&](LauncherPlay& f) { writeExecutable(f.root / "versions/3.0.0/tevak2", evil); }, "", false, "seed",
         "Version 0.1.196, which came with the launcher, started. " + changed +
             " The update was not installed: The update server is unavailable",
         ""},
        {"deleted executable", [](LauncherPlay& f) { fs::remove(f.root / "versions/3.0.0/tevak2"); }, "3.0.0", false,
         "3.0.0", "", ""},
        {"executable replaced by a folder",
         [](LauncherPlay& f) {
             fs::remove(f.root / "versions/3.0.0/tevak2");
             fs::create_directories(f.root / "versions/3.0.0/tevak2/x");
         },
         "3.0.0", false, "3.0.0", "", ""},
        {"planted folder of the offered version",
         [&](LauncherPlay& f) { installBuild(f.root, "4.0.0", evil); }, "4.0.0", false, "4.0.0", "", ""},
        {"planted folder, offer of the first form",
         [&](LauncherPlay& f) { installBuild(f.root, "4.0.0", f.gameFor("4.0.0")); }, "4.0.0", true, "4.0.0", "", ""},
    };
    // A seed build beside the launcher changes nothing of the check.
    writeExecutable(scratch.dir() / "app/SeedRuntime/tevak2", fakeGame(records / "seed"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        installSigned("3.0.0");
        c.damage(*this);
        if (c.offered.empty()) {
            server.route("/m.json", notFound());
        } else {
            const std::string& archive = c.offered == "3.0.0" ? three : four;
            ManifestFields f = fieldsFor(c.offered, archive);
            // Clearing the digest before signing gives a valid manifest that says nothing about
            // the executable. In that row the planted folder holds the very program on offer, yet
            // it is fetched again, because no signed digest could confirm it.
            if (c.firstForm) f.executableSha256.clear();
            offerManifest(signedManifest(f), archive);
        }
        const int before = server.connections();
        const Runtime rt = runtime();
        const Result<GameProcess> game = play(rt);
        // Comes before the branches below, so it applies to every row, whichever build was started
        // in the end.
        EXPECT_FALSE(awaitFileBriefly(records / "evil")) << "an executable other than the signed one ran";
        if (!c.started) {
            ASSERT_FALSE(game);
            EXPECT_TRUE(game.error().fullText().starts_with(c.error)) << game.error().fullText();
            EXPECT_FALSE(fs::exists(root / "versions/3.0.0"));
            continue;
        }
        ASSERT_TRUE(game) << game.error().fullText();
        EXPECT_TRUE(game.value().notice.starts_with(c.notice)) << game.value().notice;
        EXPECT_TRUE(startedRecord(*c.started));
        if (c.offered.empty()) {
            // With the server down the changed build cannot be replaced, but it still leaves
            // versions/. It can then not be picked up by the next launch either.
            EXPECT_FALSE(fs::exists(root / "versions/3.0.0"));
            continue;
        }
        // Two connections are the manifest and the archive. This holds even when the offered
        // version was already on disk, because a folder that fails its check does not count as
        // installed.
        EXPECT_EQ(server.connections() - before, 2) << "the build is fetched again";
        EXPECT_EQ(statuses, texts({kStatusChecking, kStatusDownloading, kStatusInstalling, kStatusStarting}));
        EXPECT_EQ(rt.current()->version, *c.started);
        // Runs the launcher's own check on the repaired build, so the digest on record and the
        // program on disk agree again.
        EXPECT_EQ(rt.checkInstalled(*rt.current()).ok(), true);
        EXPECT_FALSE(fs::is_empty(root / "set-aside")) << "the old folder is kept aside, not deleted";

        // Repaired for good: the next start needs no download.
        fs::remove_all(records);
        // The same offer now costs a single connection, for the manifest. If the repair had not
        // left a matching record, the archive would be fetched on each launch.
        const int again = server.connections();
        ASSERT_TRUE(play(rt));
        EXPECT_EQ(server.connections() - again, 1);
        EXPECT_TRUE(startedRecord(*c.started));
    }
}

// A build the player picks from the version list is checked the same way.
TEST_F(LauncherPlay, AReplacedBuildChosenFromTheListIsRefused) {
    installSigned("3.0.0");
    writeExecutable(root / "versions/3.0.0/tevak2", fakeGame(records / "evil"));
    const Runtime rt = runtime();
    const std::vector<Build> list = rt.installed();
    // The build taken from the list is handed back to play as it is, with what the list read about
    // it. The second part of the test passes a hand-made one with just a version and a path.
    ASSERT_EQ(list.size(), 1u);
    const Result<GameProcess> game = play(rt, list.front());
    ASSERT_FALSE(game);
    EXPECT_EQ(game.error().fullText(),
              "Version 3.0.0 was set aside to be fetched again: Version 3.0.0 was changed after it was installed: its "
              "game executable does not match the signed digest");
    EXPECT_FALSE(awaitFileBriefly(records / "evil"));
    // The refusal also took the build out of versions/, so the list is empty. That is why the
    // parts below install 3.0.0 afresh before they replace its executable again.
    EXPECT_TRUE(rt.installed().empty());

    // A copy of the build without its record, as a list made earlier holds it, is checked all the same.
    installSigned("3.0.0");
    writeExecutable(root / "versions/3.0.0/tevak2", fakeGame(records / "evil"));
    // This value carries no record, so the check has to find the kept one by version. The error
    // must be the same as for the build from the list, which shows that a caller cannot skip the
    // check by leaving the record out.
    const Result<GameProcess> bare = play(rt, Build{"3.0.0", root / "versions/3.0.0"});
    ASSERT_FALSE(bare);
    EXPECT_EQ(bare.error().fullText(), game.error().fullText());
    EXPECT_FALSE(awaitFileBriefly(records / "evil"));

    // Nothing else to start and the server down: the error says what was set aside.
    installSigned("3.0.0");
    writeExecutable(root / "versions/3.0.0/tevak2", fakeGame(records / "evil"));
    // Set after installSigned, which needs a working offer for its own download. From here on
    // neither an update nor another build is available, and the error has to tell of both the
    // damage and the failed update.
    server.route("/m.json", notFound());
    const Result<GameProcess> alone = play(rt);
    ASSERT_FALSE(alone);
    EXPECT_EQ(alone.error().fullText(),
              "Version 3.0.0 was changed after it was installed: its game executable does not match the signed "
              "digest; it was set aside to be fetched again. The update failed: The update server is unavailable: "
              "HTTP status 404");
    EXPECT_FALSE(awaitFileBriefly(records / "evil"));
}

// The highest signed version installed here is kept apart from the pointer: a
// replayed older manifest is refused whatever became of the pointer, unless
// the player picks the older build from the version list.
TEST_F(LauncherPlay, ReplayedOlderManifestsNeverDowngrade) {
    const std::string two = makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)});
    const std::string one = makeTarGz({fileEntry("tevak2", gameFor("1.0.0"), 0755)});
    struct Case {
        const char* name;
        std::function<void(LauncherPlay&)> pointerDamage;
        // When true, 1.0.0 is the only build left on disk and no record vouches for it. The
        // expected result turns from starting 3.0.0 into an error that gives the refusal.
        bool threeGone = false;  // the 3.0.0 folder was lost as well
    };
    const Case cases[] = {
        {"pointer missing", [](LauncherPlay& f) { fs::remove(f.root / "current-linux.json"); }},
        {"pointer cut", [](LauncherPlay& f) {
             const std::string p = *f.pointer();
             writeFile(f.root / "current-linux.json", p.substr(0, 40));
         }},
        {"pointer of the form written before signing", [](LauncherPlay& f) {
             writeFile(f.root / "current-linux.json",
                       R"({"version":"3.0.0","path":")" + (f.root / "versions/3.0.0").string() + R"("})");
         }},
        {"old pointer to 1.0.0 and the 3.0.0 folder gone", [](LauncherPlay& f) {
             writeFile(f.root / "current-linux.json",
                       R"({"version":"1.0.0","path":")" + (f.root / "versions/1.0.0").string() + R"("})");
         }, true},
        {"no pointer and the 3.0.0 folder gone", [](LauncherPlay& f) {
             fs::remove(f.root / "current-linux.json");
         }, true},
        {"receipts removed and pointer missing", [](LauncherPlay& f) {
             fs::remove_all(f.root / "signed");
             fs::remove(f.root / "current-linux.json");
         }},
        {"only the pointer left of the records, the 3.0.0 folder gone", [](LauncherPlay& f) {
             fs::remove_all(f.root / "signed");
             fs::remove(f.root / "highest-signed.json");
         }, true},
        // The floor beside the data folder is all that is left.
        {"every record in the data folder removed", [](LauncherPlay& f) {
             fs::remove_all(f.root / "signed");
             fs::remove(f.root / "highest-signed.json");
             fs::remove(f.root / "current-linux.json");
         }},
        {"every record in the data folder removed, the 3.0.0 folder gone", [](LauncherPlay& f) {
             fs::remove_all(f.root / "signed");
             fs::remove(f.root / "highest-signed.json");
             fs::remove(f.root / "current-linux.json");
         }, true},
    };
    for (const Case& c : cases) {
        for (const std::string replayed : {"2.0.0", "1.0.0"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + replayed + " replayed");
            fs::remove_all(scratch.dir() / "Tevak2");
            fs::remove_all(records);
            // Planted without a record, so it is there to be chosen but cannot start by itself.
            // The two replayed versions thus cover one that is not on disk, 2.0.0, and one that
            // is, 1.0.0.
            unsignedBuild("1.0.0");
            installSigned("3.0.0");
            if (c.threeGone) fs::remove_all(root / "versions/3.0.0");
            c.pointerDamage(*this);
            offerManifest(signedManifest(fieldsFor(replayed, replayed == "2.0.0" ? two : one)),
                          replayed == "2.0.0" ? two : one);
            const Runtime rt = runtime();
            // Captures just the output of play. Each capture has to be ended by GetCapturedStderr
            // before the next one starts, so no assertion that could leave the test stands between
            // the two.
            testing::internal::CaptureStderr();
            const Result<GameProcess> game = play(rt);
            const std::string logged = testing::internal::GetCapturedStderr();
            const std::string refusal = "The update server offers version " + replayed +
                                        ", older than version 3.0.0 installed here before; it is not installed (an "
                                        "older version can be chosen from the version list)";
            if (!c.threeGone) {
                ASSERT_TRUE(game) << game.error().fullText();
                EXPECT_TRUE(startedRecord("3.0.0"));
                // The refused offer is not treated as a failed update here: 3.0.0 is newer, so the
                // statuses are those of a normal start and nothing is logged.
                EXPECT_EQ(statuses, texts({kStatusChecking, kStatusStarting}));
                EXPECT_EQ(logged, "") << "3.0.0 is vouched for by its kept record";
            } else {
                // Only 1.0.0 is left, and no record vouches for it: nothing starts by
                // itself, and the player reads why.
                ASSERT_FALSE(game);
                EXPECT_EQ(game.error().fullText(), "Version 1.0.0 has no signed record here, so it is not started by "
                                                   "itself (it can be chosen from the version list). The update "
                                                   "failed: " + refusal);
                EXPECT_FALSE(awaitFileBriefly(records / "1.0.0"));
            }
            EXPECT_FALSE(fs::exists(root / "versions/2.0.0"));
            EXPECT_FALSE(awaitFileBriefly(records / "2.0.0"));
            // Holds in every row, including those where the data folder has no record left and
            // only the floor can supply the version.
            EXPECT_EQ(rt.highestSigned(), "3.0.0");
        }
    }

    // The version list still lets the player go back on purpose.
    fs::remove_all(records);
    const Runtime rt = runtime();
    // Uses what the last row left on disk: the 1.0.0 folder, with 3.0.0 still known as the highest
    // version. An explicit choice is not measured against that version, so the older build starts.
    const Result<GameProcess> chosen = play(rt, Build{"1.0.0", root / "versions/1.0.0"});
    ASSERT_TRUE(chosen) << chosen.error().fullText();
    EXPECT_TRUE(startedRecord("1.0.0"));
}

// An install made before pointers carried the signed record is read as it is,
// but vouched for only once a signed offer of its version matches its
// executable; from then on a replayed older offer is refused.
TEST_F(LauncherPlay, AnOldInstallIsVerifiedByTheSignedOfferOfItsVersion) {
    const std::string three = makeTarGz({fileEntry("tevak2", gameFor("3.0.0"), 0755)});
    const std::string two = makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)});
    for (const bool sameContent : {true, false}) {
        SCOPED_TRACE(sameContent ? "the installed executable is the signed one" : "the installed executable differs");
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        const fs::path dir = installBuild(root, "3.0.0", sameContent ? gameFor("3.0.0") : fakeGame(records / "old"));
        // Here the pointer has a version, a path and a signature of 128 hex characters, but none
        // of the signed fields beside them. The build is therefore still named as current while
        // its receipt stays empty.
        writeFile(root / "current-linux.json", pointerJson(Build{"3.0.0", dir, std::string(128, 'a')}).value());
        const Runtime rt = runtime();
        EXPECT_FALSE(rt.current()->receipt) << "the second form vouches for nothing";
        EXPECT_FALSE(rt.highestSigned());

        offerManifest(signedManifest(fieldsFor("3.0.0", three)), three);
        const int before = server.connections();
        ASSERT_TRUE(play(rt));
        EXPECT_TRUE(startedRecord("3.0.0"));
        EXPECT_FALSE(awaitFileBriefly(records / "old"));
        // For the matching build one connection, the manifest, is enough to gain a receipt. The
        // differing one needs a second for the archive, and the check above shows that its old
        // program did not run.
        EXPECT_EQ(server.connections() - before, sameContent ? 1 : 2) << "a differing build is fetched again";
        ASSERT_TRUE(rt.current()->receipt);
        EXPECT_EQ(rt.highestSigned(), "3.0.0");

        fs::remove_all(records);
        // The install is now vouched for, so a signed 2.0.0 has to be turned away. The records
        // were emptied first, which makes the 3.0.0 record below proof of a second start.
        offerManifest(signedManifest(fieldsFor("2.0.0", two)), two);
        ASSERT_TRUE(play(rt));
        EXPECT_TRUE(startedRecord("3.0.0"));
        EXPECT_FALSE(fs::exists(root / "versions/2.0.0"));
    }
}

// Only a new build is on trial: the current one, once trusted, starts as it
// always did, and a later crash does not mark it bad.
TEST_F(LauncherPlay, ATrustedBuildIsNotPutOnTrialAgain) {
    // Lies outside the records folder, which is emptied between the two launches. The script uses
    // it to tell its second run from its first, so it has to outlive that clean-up.
    const fs::path marker = scratch.dir() / "ran-once";
    // One program with two behaviours, so its digest stays the same. The first run writes "first"
    // and stays up for 2 s; a later run writes "again" and ends with an error after 0.3 s.
    const std::string game = "#!/bin/sh\nmkdir -p '" + records.string() + "'\nif [ -e '" + marker.string() + "' ]; then\n" +
                             "  echo again > '" +
                             (records / "3.0.0").string() + "'\n  sleep 0.3\n  exit 1\nfi\ntouch '" +
                             marker.string() + "'\necho first > '" +
                             (records / "3.0.0").string() + "'\nexec sleep 2\n";
    const std::string archive = makeTarGz({fileEntry("tevak2", game, 0755)});
    offer("3.0.0", archive);
    Limits limits = fastLimits();
    // The first run's 2 s outlast the 1.5 s trial, so 3.0.0 is trusted. The second run fails at
    // 0.3 s, well within the trial period, and would be marked bad if it were on trial again.
    limits.trialPeriod = std::chrono::milliseconds(1500);
    const Runtime rt = testRuntime(scratch.dir() / "app", limits);
    ASSERT_TRUE(play(rt));
    EXPECT_EQ(startedRecord("3.0.0"), "first\n");
    ASSERT_EQ(rt.current()->version, "3.0.0");

    fs::remove_all(records);
    const Result<GameProcess> again = play(rt);
    ASSERT_TRUE(again) << again.error().fullText();
    EXPECT_EQ(startedRecord("3.0.0"), "again\n");
    EXPECT_EQ(statuses, texts({kStatusChecking, kStatusStarting}));
    // Half a second is longer than the 0.3 s after which the second run fails. The checks that
    // follow thus look at the state after the crash.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(rt.markedBad("3.0.0"));
    EXPECT_EQ(rt.current()->version, "3.0.0");
}

// A new build is trusted once it has run, not once it has started: one that
// ends with an error in its trial is marked bad and the previous build starts,
// with the reason for the player; a clean quit is no error.
TEST_F(LauncherPlay, ABuildIsTrustedOnlyOnceItHasRun) {
    Limits limits = fastLimits();
    // The limits are set between the scripts' times. An end at 0.5 s is within the 750 ms grace
    // and counts as "did not start"; ends at 1.2 s and 1.5 s fall after it but within the 2500 ms
    // trial and count as "did not run".
    limits.startGrace = std::chrono::milliseconds(750);
    limits.trialPeriod = std::chrono::milliseconds(2500);
    const struct {
        const char* name;
        std::string game;
        std::string reason;  // how the reason begins; empty: trusted
        // The end of the reason is kept apart from its beginning because the text between the two
        // is not compared. For the crash, the shell sends signal 11 to itself.
        std::string status;
    } cases[] = {
        {"exits with 3 at 0.5 s", "#!/bin/sh\nsleep 0.5\nexit 3\n",
         "Version 2.0.0 did not start: TEVAK 2 closed during startup (", "exit status: 3)"},
        {"exits with 1 at 1.2 s", "#!/bin/sh\nsleep 1.2\nexit 1\n",
         "Version 2.0.0 did not run: TEVAK 2 closed with an error ", "exit status: 1)"},
        {"crashes at 1.5 s", "#!/bin/sh\nsleep 1.5\nkill -SEGV $$\n",
         "Version 2.0.0 did not run: TEVAK 2 closed with an error ", "signal: 11 (SIGSEGV))"},
        {"the player quits at 1.2 s", "#!/bin/sh\nsleep 1.2\nexit 0\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        // Installed through the fixture's own fast limits, so the longer limits of this test apply
        // to 2.0.0 and to the fallback start but not to the preparation.
        installSigned("1.0.0");
        const std::optional<std::string> before = pointer();
        const std::string archive = makeTarGz({fileEntry("tevak2", c.game, 0755)});
        offerManifest(signedManifest(fieldsFor("2.0.0", archive)), archive);
        const Runtime rt = testRuntime(scratch.dir() / "app", limits);
        int running = 0;
        statuses.clear();
        // Calls play directly to pass a second callback, which the fixture's helper does not do.
        // For a build that passes, the callback has to be called exactly once, even though the
        // player quits during the trial.
        const Result<GameProcess> game =
            rt.play(std::nullopt, kInvite, StatusSink([this](const std::string& s) { statuses.push_back(s); },
                                                      [&running] { ++running; }));
        ASSERT_TRUE(game) << game.error().fullText();
        if (c.reason.empty()) {
            EXPECT_TRUE(game.value().notice.empty()) << game.value().notice;
            EXPECT_EQ(rt.current()->version, "2.0.0");
            EXPECT_FALSE(rt.markedBad("2.0.0"));
            EXPECT_EQ(running, 1);
            continue;
        }
        const std::string& notice = game.value().notice;
        EXPECT_TRUE(notice.starts_with(startedSigned("1.0.0") + " The update was not installed: " + c.reason))
            << notice;
        EXPECT_TRUE(notice.ends_with(c.status + ".")) << notice;
        EXPECT_TRUE(rt.markedBad("2.0.0"));
        EXPECT_EQ(pointer(), before) << "a build that failed is never made current";
        EXPECT_EQ(statuses.back(), kStatusFallback);
        EXPECT_TRUE(startedRecord("1.0.0"));
        EXPECT_EQ(rt.current()->version, "1.0.0");
    }
}

// Offline, with the receipts lost and the pointer gone, cut or of the form
// written before signing, the record of the highest signed version still
// vouches for the install: a replaced executable of its version never runs, a
// planted folder is not started by itself, and the player reads which build
// started and why.
TEST_F(LauncherPlay, OfflineOnlyABuildARecordVouchesForStarts) {
    const std::string changed = "Version 3.0.0 was changed after it was installed: its game executable does not "
                                "match the signed digest; it was set aside to be fetched again";
    const std::string planted = "Version 9.9.9 has no signed record here, so it is not started by itself (it can be "
                                "chosen from the version list)";
    const std::string unreachable = "The update server is unavailable: ";
    const std::string vouched = startedSigned("3.0.0");
    // Missing deletes the pointer and Cut keeps the first half of the signed one. FirstForm writes
    // a pointer with no signed record, which names the planted build when there is one.
    enum class Pointer { Missing, Cut, FirstForm };
    struct Damage {
        const char* name;
        bool replaced;  // versions/3.0.0/tevak2 is another program
        bool planted;   // versions/9.9.9 appeared
    };
    const Damage damages[] = {{"replaced 3.0.0", true, false}, {"planted 9.9.9", false, true},
                              {"replaced 3.0.0 and planted 9.9.9", true, true}};
    const std::pair<Pointer, const char*> pointers[] = {
        {Pointer::Missing, "pointer missing"}, {Pointer::Cut, "pointer cut"},
        {Pointer::FirstForm, "pointer of the first form"}};
    // Counts over all nine combinations, three pointers by three kinds of damage, so the final
    // check gives a total beside the single failures.
    int unverifiedStarts = 0;
    for (const auto& [form, formName] : pointers) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(formName) + ", " + d.name);
            fs::remove_all(scratch.dir() / "Tevak2");
            fs::remove_all(records);
            installSigned("3.0.0");
            const std::string signedPointer = *pointer();
            // The receipts go but highest-signed.json stays. It holds the signed data of 3.0.0,
            // which is enough to check that version's executable and says nothing of 9.9.9.
            fs::remove_all(root / "signed");
            if (d.replaced) writeExecutable(root / "versions/3.0.0/tevak2", fakeGame(records / "evil"));
            if (d.planted) installBuild(root, "9.9.9", fakeGame(records / "planted"));
            const std::string named = d.planted ? "9.9.9" : "3.0.0";
            if (form == Pointer::Missing) fs::remove(root / "current-linux.json");
            if (form == Pointer::Cut) writeFile(root / "current-linux.json", signedPointer.substr(0, signedPointer.size() / 2));
            if (form == Pointer::FirstForm)
                writeFile(root / "current-linux.json", pointerJson(Build{named, root / "versions" / named}).value());
            // Made inside the loop and after installSigned, which still needs the real server. It
            // ends with the pass, so the next one can install again.
            EnvGuard offline("TEVAK2_UPDATE_MANIFEST", TestServer::unreachableUrl("/m.json"));

            const Runtime rt = runtime();
            const Result<GameProcess> game = play(rt);
            const bool evilRan = awaitFileBriefly(records / "evil");
            const bool plantedRan = awaitFileBriefly(records / "planted");
            unverifiedStarts += evilRan + plantedRan;
            EXPECT_FALSE(evilRan) << "a replaced executable ran";
            EXPECT_FALSE(plantedRan) << "a build no record vouches for ran";
            EXPECT_EQ(rt.highestSigned(), "3.0.0");
            if (d.replaced) {
                ASSERT_FALSE(game);
                const std::string text = game.error().fullText();
                // The order of the message is fixed: first the changed build, then the planted one
                // if there is one, and last why the update failed. Only the beginning is compared,
                // since the network error at the end can vary.
                const std::string told = changed + ". " + (d.planted ? planted + ". " : "") + "The update failed: " + unreachable;
                EXPECT_TRUE(text.starts_with(told)) << text;
                // No fallback status is shown because nothing is left to fall back on: 3.0.0 was
                // set aside and 9.9.9 may not start by itself.
                EXPECT_EQ(statuses, texts({kStatusChecking}));
                EXPECT_FALSE(fs::exists(root / "versions/3.0.0"));
                continue;
            }
            ASSERT_TRUE(game) << game.error().fullText();
            const std::string& notice = game.value().notice;
            // Which build started comes first: a long notice is cut at the foot of the status line.
            EXPECT_TRUE(notice.starts_with(vouched + " " + planted + ". The update was not installed: " + unreachable))
                << notice;
            EXPECT_EQ(statuses, texts({kStatusChecking, kStatusFallback}));
            EXPECT_TRUE(startedRecord("3.0.0"));
        }
    }
    EXPECT_EQ(unverifiedStarts, 0);

    // The player may still pick the planted build from the list, and a replaced
    // executable is refused there too.
    fs::remove_all(records);
    const Runtime rt = runtime();
    ASSERT_TRUE(play(rt, Build{"9.9.9", root / "versions/9.9.9"}));
    EXPECT_TRUE(startedRecord("planted"));
    // The last pass set the replaced 3.0.0 aside, so it is planted again. The highest signed
    // record still holds that version's digest, and the player's choice is refused, whereas 9.9.9,
    // for which no record exists, may be chosen.
    installBuild(root, "3.0.0", fakeGame(records / "evil"));
    EXPECT_FALSE(play(rt, Build{"3.0.0", root / "versions/3.0.0"}));
    EXPECT_FALSE(awaitFileBriefly(records / "evil"));
}

// A build that refuses its command line is no failed build: a new one given a
// link it cannot read starts without the link, runs its trial and is trusted,
// and the player reads that the link was refused.
TEST_F(LauncherPlay, ALinkTheBuildCannotReadDoesNotMarkItBad) {
    Limits limits = fastLimits();
    limits.trialPeriod = std::chrono::milliseconds(1200);
    const std::string refused = startedSigned("2.0.0") + " The invite link was refused: version 2.0.0 cannot read "
                                                         "it (it ended with exit status: 2), so it started without "
                                                         "the link.";
    // The fourth script puts its own exit line before a fake game; substr(10) drops the 10
    // characters of "#!/bin/sh" and its line break so that they are not repeated. It would run
    // without a link, yet its status of 3 marks it bad. The fifth ends with 2 even without the
    // link, so the second start fails as well.
    const struct {
        const char* name;
        std::string link;
        std::string game;
        bool trusted;            // 2.0.0 is current afterwards and not marked bad
        std::string record;      // what the started 2.0.0 game was given; empty: it did not run
        std::string notice;      // empty: none
    } cases[] = {
        {"a link it reads", kInvite, linkReadingGame(records / "2.0.0"), true, "argc:1\narg:" + kInvite + "\n", ""},
        {"a malformed link", "tevak2://%%%garbage", linkReadingGame(records / "2.0.0"), true, "argc:0\n", refused},
        {"a link read only after the start", "tevak2://join/OLD",
         linkReadingGame(records / "2.0.0", "  sleep 0.4\n"), true, "argc:0\n", refused},
        {"a build that fails otherwise on a link", "tevak2://join/OLD",
         "#!/bin/sh\n[ $# -gt 0 ] && exit 3\n" + fakeGame(records / "2.0.0").substr(10), false, "",
         startedSigned("1.0.0") + " The update was not installed: Version 2.0.0 did not start: TEVAK 2 closed during "
                                  "startup (exit status: 3)."},
        {"a build that ends with 2 whatever it is given", "tevak2://join/OLD", "#!/bin/sh\nexit 2\n", false, "",
         startedSigned("1.0.0") + " The update was not installed: Version 2.0.0 did not start: TEVAK 2 closed during "
                                  "startup (exit status: 2)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        fs::remove_all(records);
        installSigned("1.0.0");
        const std::string archive = makeTarGz({fileEntry("tevak2", c.game, 0755)});
        offerManifest(signedManifest(fieldsFor("2.0.0", archive)), archive);
        const Runtime rt = testRuntime(scratch.dir() / "app", limits);
        statuses.clear();
        // Goes round the fixture's helper, which would send the good invite instead of the link of
        // this row.
        const Result<GameProcess> game =
            rt.play(std::nullopt, c.link, StatusSink([this](const std::string& s) { statuses.push_back(s); }));
        ASSERT_TRUE(game) << game.error().fullText();
        EXPECT_EQ(game.value().notice, c.notice);
        EXPECT_EQ(rt.markedBad("2.0.0"), !c.trusted);
        EXPECT_EQ(rt.current()->version, c.trusted ? "2.0.0" : "1.0.0");
        if (!c.record.empty()) {
            // "argc:0" shows that the game which stayed up was given no argument at all, not an
            // empty or shortened link.
            EXPECT_EQ(startedRecord("2.0.0"), (root / "versions/2.0.0").string() + "\n" + c.record);
        }
    }

    // A trusted build given such a link starts without it all the same.
    fs::remove_all(scratch.dir() / "Tevak2");
    fs::remove_all(records);
    offer("3.0.0", makeTarGz({fileEntry("tevak2", linkReadingGame(records / "3.0.0"), 0755)}));
    const Runtime rt = testRuntime(scratch.dir() / "app", limits);
    // The first start has no link, so 3.0.0 passes its trial. The bad link then meets a build that
    // is already trusted, and the notice has the same form as for a new one.
    ASSERT_TRUE(rt.play(std::nullopt, std::nullopt, StatusSink()));
    ASSERT_TRUE(startedRecord("3.0.0"));
    fs::remove_all(records);
    const Result<GameProcess> again = rt.play(std::nullopt, std::string("tevak2://%%%garbage"), StatusSink());
    ASSERT_TRUE(again) << again.error().fullText();
    EXPECT_EQ(again.value().notice, startedSigned("3.0.0") + " The invite link was refused: version 3.0.0 cannot "
                                                             "read it (it ended with exit status: 2), so it started "
                                                             "without the link.");
    EXPECT_EQ(startedRecord("3.0.0"), (root / "versions/3.0.0").string() + "\nargc:0\n");
}

// The builds told as passed over are the ones that would have come first had a
// record vouched for them: newer than the build that starts, or of the seed's
// own version, which would have won over the seed.
TEST_F(LauncherPlay, PassedOverBuildsAreThoseThatWouldHaveComeFirst) {
    installSigned("0.1.100");
    // None of these has a record. Their numbers lie on both sides of the signed 0.1.100, and one
    // equals the seed's 0.1.196.
    for (const std::string v : {"9.9.9", "0.1.196", "0.1.150", "0.1.50"}) installBuild(root, v, gameFor(v));
    // With the pointer in place its build comes first and nothing is passed over.
    EXPECT_TRUE(runtime().chooseCurrent().unvouched.empty());
    fs::remove(root / "current-linux.json");
    const CurrentChoice without = runtime().chooseCurrent();
    ASSERT_TRUE(without.build);
    EXPECT_EQ(without.build->version, "0.1.100");
    // Newest first. 0.1.50 is left out because it is older than the 0.1.100 that starts and would
    // not have come before it.
    EXPECT_EQ(without.unvouched, (std::vector<std::string>{"9.9.9", "0.1.196", "0.1.150"}));

    writeExecutable(scratch.dir() / "app/SeedRuntime/tevak2", fakeGame(records / "seed"));
    const Runtime rt = runtime();
    const CurrentChoice with = rt.chooseCurrent();
    ASSERT_TRUE(with.build);
    EXPECT_EQ(with.build->path, rt.seed->path);
    // The seed now wins with 0.1.196, so 0.1.150 is older and drops out of the list. The installed
    // 0.1.196 stays in although the number is equal, since with a record it would have been
    // preferred to the seed.
    EXPECT_EQ(with.unvouched, (std::vector<std::string>{"9.9.9", "0.1.196"}));
}

// What a launcher killed while it wrote a record left goes on the next launch.
TEST_F(LauncherPlay, TemporariesOfAKilledLauncherGoOnTheNextLaunch) {
    installSigned("3.0.0");
    fs::create_directories(root / "bad");
    // One file for each place where records are written: the root, the receipts and the marks of
    // bad builds. The last folder is created above, because no build has been marked bad yet.
    const fs::path left[] = {root / ".tmpAbC123", root / "signed/.tmpDeF456", root / "bad/.tmpGhI789"};
    for (const fs::path& p : left) {
        writeFile(p, "partial");
        // Moves the time of the last change five minutes back, so the files look like remains of
        // an earlier run and not like ones being written now.
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    // The clean-up must not depend on an update: the manifest fails, and the files still have to
    // be gone once 3.0.0 has started.
    server.route("/m.json", notFound());
    ASSERT_TRUE(play(runtime()));
    for (const fs::path& p : left) EXPECT_FALSE(fs::exists(p)) << p;
    EXPECT_TRUE(startedRecord("3.0.0"));
}

TEST_F(LauncherPlay, FailedFallbackStartReportsBoth) {
    installBuild(root, "1.0.0", "#!/bin/sh\nexit 3\n");
    // The record is signed for the same script that was installed, so the executable passes its
    // check. The failure then comes from the start itself, with exit status 3.
    ASSERT_TRUE(keepSignedRecord(runtime(), "1.0.0", "#!/bin/sh\nexit 3\n"));
    server.route("/m.json", notFound());
    const Result<GameProcess> game = play(runtime());
    ASSERT_FALSE(game);
    // The failed update is the message and the failed start is its cause. The player sees both,
    // and neither hides the other.
    EXPECT_EQ(game.error().message, "The update was unavailable: The update server is unavailable: HTTP status 404");
    EXPECT_EQ(game.error().causes, std::vector<std::string>{"TEVAK 2 closed during startup (exit status: 3)"});
}

// Covers the two ways to start a game without looking for an update: a build picked by the player
// and a program given to the launcher. Both have a newer signed 2.0.0 waiting on the server, which
// has to stay untouched.
TEST_F(LauncherPlay, RequestedBuildAndLocalGameSkipTheUpdate) {
    const fs::path one = oldBuild("1.0.0");
    offer("2.0.0", makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)}));
    Result<GameProcess> game = play(runtime(), Build{"1.0.0", one});
    ASSERT_TRUE(game) << game.error().fullText();
    EXPECT_EQ(statuses, texts({kStatusStartingInstalled}));
    EXPECT_TRUE(startedRecord("1.0.0"));
    // Picking a build does not make it current. Had a pointer been written, one choice would
    // decide the following launches too.
    EXPECT_FALSE(fs::exists(root / "current-linux.json"));

    const fs::path local = scratch.dir() / "local" / "game";
    writeExecutable(local, fakeGame(records / "local"));
    game = play(runtime(local));
    ASSERT_TRUE(game) << game.error().fullText();
    EXPECT_EQ(statuses, texts({kStatusStartingLocal}));
    const std::optional<std::string> record = startedRecord("local");
    ASSERT_TRUE(record);
    // A local game has no version folder, so its working folder is the one that holds the program.
    // The link is passed on as it is for an installed build.
    EXPECT_EQ(*record, local.parent_path().string() + "\nargc:1\narg:" + kInvite + "\n");
    // Counts from the start of the test, since oldBuild writes to disk without using the server.
    // Neither start may have asked even for the manifest.
    EXPECT_EQ(server.connections(), 0);
}

// At the slowest allowed rate a large archive gets more time than the request alone, never less.
TEST_F(LauncherPlay, SlowRateStretchesTheArchiveDeadline) {
    oldBuild("1.0.0");
    const std::string archive = makeTarGz({fileEntry("tevak2", gameFor("2.0.0"), 0755)});
    // The deadline is stretched by the size of the archive, so a nearly empty one would show
    // nothing. The check stops the test if the packed script should ever become that small.
    ASSERT_GT(archive.size(), 100u);
    offer("2.0.0", archive);
    Limits limits = fastLimits();
    limits.requestTimeout = std::chrono::milliseconds(30000);
    limits.minArchiveRate = 1;
    const Runtime rt = testRuntime(scratch.dir() / "app", limits);
    const Result<GameProcess> game = play(rt);
    ASSERT_TRUE(game) << game.error().fullText();
    EXPECT_EQ(rt.current()->version, "2.0.0");
}

// With every record removed, the floor too, no build a record would have to
// vouch for starts by itself, offline: not a replaced executable, not a planted
// folder, not even the build that was installed; the player reads why and may
// pick one from the version list. The seed still starts, and so it does on a
// fresh install.
TEST_F(LauncherPlay, WithEveryRecordRemovedOnlyTheSeedStartsByItself) {
    // Ends with a space, so the sentences for several builds can be joined and followed directly
    // by the reason for the failed update.
    const auto passedOver = [](const std::string& v) {
        return "Version " + v + " has no signed record here, so it is not started by itself (it can be chosen from "
               "the version list). ";
    };
    // The order matters: the seed row has to stay last. The code after the loop chooses its 9.9.9
    // folder from the list, and the fresh install at the end starts the seed that it left.
    const struct {
        const char* name;
        bool replaced;  // versions/3.0.0/tevak2 is another program
        bool planted;   // versions/9.9.9 appeared
        bool seed;      // the launcher came with its seed build
    } cases[] = {
        {"as installed", false, false, false},     {"replaced 3.0.0", true, false, false},
        {"planted 9.9.9", false, true, false},     {"replaced 3.0.0 and planted 9.9.9", true, true, false},
        {"with a seed", true, true, true},
    };
    int unverifiedStarts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.dir() / "Tevak2");
        // Takes away the launcher's own folder with a seed it may hold, so that rows without a
        // seed really have none.
        fs::remove_all(scratch.dir() / "app");
        fs::remove_all(records);
        installSigned("3.0.0");
        // Made before the records are deleted, to ask it where the floor file is. The play below
        // uses a new Runtime, so nothing that this one may hold in memory can vouch for a build.
        const Runtime rt = runtime();
        fs::remove_all(root / "signed");
        fs::remove(root / "highest-signed.json");
        fs::remove(root / "current-linux.json");
        fs::remove(rt.floorFile());
        if (c.replaced) writeExecutable(root / "versions/3.0.0/tevak2", fakeGame(records / "evil"));
        if (c.planted) installBuild(root, "9.9.9", fakeGame(records / "planted"));
        if (c.seed) writeExecutable(scratch.dir() / "app/SeedRuntime/tevak2", fakeGame(records / "seed"));
        EnvGuard offline("TEVAK2_UPDATE_MANIFEST", TestServer::unreachableUrl("/m.json"));
        const Result<GameProcess> game = play(runtime());
        // The name "3.0.0" is the record of the installed program itself, which may not run
        // either. installSigned removed its own record, so one found here would come from this
        // play.
        for (const char* unverified : {"evil", "planted", "3.0.0"}) {
            const bool ran = awaitFileBriefly(records / unverified);
            unverifiedStarts += ran;
            EXPECT_FALSE(ran) << unverified << " ran by itself";
        }
        // The newer build is named first. A replaced 3.0.0 is described like an untouched one,
        // because with the records gone there is no digest to compare it with.
        const std::string told = (c.planted ? passedOver("9.9.9") : "") + passedOver("3.0.0");
        if (c.seed) {
            ASSERT_TRUE(game) << game.error().fullText();
            EXPECT_TRUE(game.value().notice.starts_with("Version 0.1.196, which came with the launcher, started. " + told))
                << game.value().notice;
            EXPECT_TRUE(startedRecord("seed"));
            continue;
        }
        ASSERT_FALSE(game);
        EXPECT_TRUE(game.error().fullText().starts_with(told + "The update failed: The update server is unavailable"))
            << game.error().fullText();
    }
    EXPECT_EQ(unverifiedStarts, 0);

    // The player picks the installed build from the list.
    fs::remove_all(records);
    const Runtime rt = runtime();
    ASSERT_TRUE(play(rt, Build{"9.9.9", root / "versions/9.9.9"}));
    EXPECT_TRUE(startedRecord("planted"));

    // A newer signed release installs and starts; the older build it passed over is no news.
    fs::remove_all(records);
    fs::remove_all(root / "versions/9.9.9");
    // The planted 9.9.9 was removed just above, so 4.0.0 is newer than what remains. The 3.0.0
    // folder still has no record, but it is older than the build that starts, and the notice stays
    // empty.
    offer("4.0.0", makeTarGz({fileEntry("tevak2", gameFor("4.0.0"), 0755)}));
    const Result<GameProcess> newer = play(runtime());
    ASSERT_TRUE(newer) << newer.error().fullText();
    EXPECT_TRUE(startedRecord("4.0.0"));
    EXPECT_EQ(newer.value().notice, "");

    // A fresh install starts its seed.
    fs::remove_all(scratch.dir() / "Tevak2");
    EnvGuard offline("TEVAK2_UPDATE_MANIFEST", TestServer::unreachableUrl("/m.json"));
    const Result<GameProcess> fresh = play(runtime());
    ASSERT_TRUE(fresh) << fresh.error().fullText();
    // The records were emptied before 4.0.0 was installed, so this one can only come from the
    // fresh start. With no installed build and no server, the seed is what remains.
    EXPECT_TRUE(startedRecord("seed"));
}

}  // namespace
}  // namespace tevak2::launcher
