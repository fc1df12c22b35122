/*
 * These tests cover how the launcher parses versions, reads and writes the pointer to its current
 * build, chooses a build to run, checks a local game path, and sets its limits. Version and
 * pointer tests call the functions directly on text. The folder tests share a fixture that aims
 * the data home at a scratch directory, lays out build folders, signed records and a pointer file,
 * and then asks a Runtime what it finds. Two of them rewrite the pointer while threads read it, or
 * while the writing process is being killed, to show that a reader gets one whole build or the
 * other.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "runtime/Json.h"
#include "runtime/Runtime.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;

// A version is exactly three runs of digits joined by dots, each fitting in 32 bits. Leading zeros
// are dropped, so 007.0.10 gives 7, 0, 10. The value 4294967295 is the largest accepted, and one
// more yields no version instead of wrapping to 0. Signs, spaces, prefixes and suffixes are
// refused, not trimmed.
TEST(LauncherVersion, PartsFollowTheThreeNumberRule) {
    using Parts = std::optional<std::array<std::uint32_t, 3>>;
    const struct {
        const char* text;
        Parts parts;
    } cases[] = {
        {"1.4.2", std::array<std::uint32_t, 3>{1, 4, 2}},
        {"007.0.10", std::array<std::uint32_t, 3>{7, 0, 10}},
        {"4294967295.0.0", std::array<std::uint32_t, 3>{4294967295u, 0, 0}},
        {"4294967296.0.0", std::nullopt},
        {"1.4", std::nullopt},
        {"1.4.2.0", std::nullopt},
        {"1.4.2.", std::nullopt},
        {"v1.4.2", std::nullopt},
        {"1.4.2-beta", std::nullopt},
        {"1..2", std::nullopt},
        {" 1.4.2", std::nullopt},
        {"1.4.2 ", std::nullopt},
        {"+1.4.2", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(version_parts(c.text), c.parts) << c.text;
    // Parts compare as numbers: 10 is above 2 here, although as text "1.10.0" sorts before
    // "1.2.0".
    EXPECT_GT(compareVersions("1.10.0", "1.2.0"), 0);
    // Different spellings can compare equal, so equality of versions is not equality of their
    // strings.
    EXPECT_EQ(compareVersions("1.04.2", "1.4.2"), 0);
}

// The object form accepts either member order, whitespace and unknown members of any type. The
// array form goes by position, version first. A repeated member is refused even when both values
// agree, as is a version that is not a string, a missing member, or text after the closing brace.
TEST(LauncherPointer, ReadsLenientlyAndRefusesRepeats) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {R"({"version":"1.2.3","path":"/x"})", true},
        {" {\n \"path\" : \"/x\" ,\t\"version\":\"1.2.3\" } \n", true},
        {R"({"other":{"a":[1,2]},"path":"/x","n":5,"version":"1.2.3"})", true},
        {R"(["1.2.3","/x"])", true},
        {R"({"version":"1.2.3","version":"1.2.3","path":"/x"})", false},
        {R"({"version":"1.2.3"})", false},
        {R"({"version":1,"path":"/x"})", false},
        {R"(["1.2.3","/x","extra"])", false},
        {R"(["1.2.3"])", false},
        {R"({"version":"1.2.3","path":"/x"} x)", false},
        {R"("1.2.3")", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::optional<Build> b = parsePointer(c.text);
        EXPECT_EQ(b.has_value(), c.accepted) << c.text;
        // Both conditions are needed: a wrongly refused case has already failed above and must not
        // be dereferenced, and a wrongly accepted one has no expected values to compare with.
        if (b && c.accepted) {
            EXPECT_EQ(b->version, "1.2.3");
            EXPECT_EQ(b->path, "/x");
        }
    }
}

TEST(LauncherPointer, WritesTheCompactForm) {
    const Result<std::string> json = pointerJson(Build{"1.4.2", "/data/Tevak2/launcher/versions/1.4.2"});
    ASSERT_TRUE(json);
    EXPECT_EQ(json.value(), R"({"version":"1.4.2","path":"/data/Tevak2/launcher/versions/1.4.2"})");
    // The path here is /a"b\c. In the raw literal the backslashes stand for themselves, so the
    // expected text shows the quote and the backslash each escaped once.
    EXPECT_EQ(pointerJson(Build{"1.0.0", "/a\"b\\c"}).value(), R"({"version":"1.0.0","path":"/a\"b\\c"})");
}

// The pointer of a build a signed manifest vouched for carries its signature;
// a pointer written before that reads as a build nobody vouched for, and a
// reader that knows only version and path skips the new member.
TEST(LauncherPointer, TheSignatureIsAFormatStepBothWaysRead) {
    const std::string sig(128, 'c');
    const Build signedBuild{"1.4.2", "/v/1.4.2", sig};
    const std::string text = pointerJson(signedBuild).value();
    // The signature is appended after version and path, so the text of the older form stays
    // unchanged up to that point.
    EXPECT_EQ(text, R"({"version":"1.4.2","path":"/v/1.4.2","signature":")" + sig + R"("})");
    const std::optional<Build> back = parsePointer(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->signature, sig);
    EXPECT_EQ(back->path, fs::path("/v/1.4.2"));
    const std::optional<Build> old = parsePointer(R"({"version":"1.4.2","path":"/v/1.4.2"})");
    ASSERT_TRUE(old);
    // A missing signature reads as an empty string, not as a failed parse; the array form below
    // does the same.
    EXPECT_EQ(old->signature, "");
    const std::optional<Build> array = parsePointer(R"(["1.4.2","/v/1.4.2"])");
    ASSERT_TRUE(array);
    EXPECT_EQ(array->signature, "");
    // The older reader's shape: the two members it knows, any others skipped.
    static constexpr std::string_view kOldMembers[] = {"version", "path"};
    // Values come back in the order the shape lists its members, with the names removed and the
    // signature passed over.
    const Result<std::vector<std::string>> seenByOld = readStringRecord(text, RecordShape{"struct Build", kOldMembers});
    ASSERT_TRUE(seenByOld);
    EXPECT_EQ(seenByOld.value(), (std::vector<std::string>{"1.4.2", "/v/1.4.2"}));
}

// The third form carries the whole signed record; the second and first still
// read, and a reader of an older form reads the third as its own.
TEST(LauncherPointer, TheSignedRecordIsTheThirdFormStep) {
    const Receipt r{"1.4.2", "linux-x86_64", "https://h/b.tar.gz", std::string(64, 'a'), "304", "tevak2",
                    std::string(128, 'b'), std::string(64, 'c'), std::string(128, 'd')};
    // The build holds the signature twice, once by itself and once inside the receipt, but the
    // expected text below writes it only once. The version is shared in the same way, and path
    // takes the second place, ahead of the remaining receipt members.
    const Build vouched{"1.4.2", "/v/1.4.2", r.signature, r};
    const std::string text = pointerJson(vouched).value();
    EXPECT_EQ(text, R"({"version":"1.4.2","path":"/v/1.4.2","platform":"linux-x86_64","url":"https://h/b.tar.gz",)"
                    R"("sha256":")" + std::string(64, 'a') + R"(","size":"304","executable":"tevak2","signature":")" +
                        std::string(128, 'b') + R"(","executable_sha256":")" + std::string(64, 'c') +
                        R"(","executable_signature":")" + std::string(128, 'd') + R"("})");
    const std::optional<Build> back = parsePointer(text);
    ASSERT_TRUE(back && back->receipt);
    EXPECT_EQ(back->path, fs::path("/v/1.4.2"));
    // Comparing the serialized receipts checks what receiptJson writes in one step, without
    // comparing field by field.
    EXPECT_EQ(receiptJson(*back->receipt).value(), receiptJson(r).value());
    // Cut anywhere, it is no third-form pointer.
    for (size_t n = 0; n < text.size(); ++n) {
        // The prefixes run from the empty text to the one lacking only the closing brace. Each may
        // parse or not, but none may produce a receipt, so a truncated file cannot pass as a fully
        // vouched build.
        const std::optional<Build> cut = parsePointer(text.substr(0, n));
        EXPECT_FALSE(cut && cut->receipt) << n;
    }
    static constexpr std::string_view kSecondForm[] = {"version", "path", "signature"};
    const Result<std::vector<std::string>> seenBySecond = readStringRecord(text, RecordShape{"struct Build", kSecondForm});
    ASSERT_TRUE(seenBySecond);
    // In the text the signature follows five members this shape does not know, yet it still comes
    // back third, because the shape sets the order.
    EXPECT_EQ(seenBySecond.value(), (std::vector<std::string>{"1.4.2", "/v/1.4.2", std::string(128, 'b')}));
    // The second form names a build but vouches for nothing.
    const std::optional<Build> second = parsePointer(R"({"version":"1.4.2","path":"/v/1.4.2","signature":")" +
                                                     std::string(128, 'b') + R"("})");
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->receipt);
}

// Member order matters: scratch must be constructed first, since the other initializers call
// scratch.dir(). XDG_DATA_HOME is pointed there too, so that a Runtime resolves its root to the
// same folder the helpers write into.
class LauncherInstallFolder : public ::testing::Test {
public:
    Scratch scratch;
    EnvGuard xdg{"XDG_DATA_HOME", scratch.dir().string()};
    fs::path root = scratch.dir() / "Tevak2" / "launcher";
    fs::path self = scratch.dir() / "app";

    // Builds a new Runtime on each call, so call it after the folders it should see are in place.
    Runtime runtime() { return testRuntime(self); }
    // Writes the text as it is, which lets a case plant malformed or oversized pointers that
    // save_current would not produce.
    void pointer(const std::string& text) { writeFile(root / "current-linux.json", text); }
    // The path is pasted in without JSON escaping, so it must hold no quotes or backslashes.
    void pointerTo(const std::string& version, const fs::path& path) {
        pointer(R"({"version":")" + version + R"(","path":")" + path.string() + R"("})");
    }
    // A build with the signed record an install from a signed offer keeps.
    fs::path build(const std::string& version) {
        // The folder comes first and the record second. Both use the same script text, so the
        // record describes the executable that is really on disk; change one and the other must
        // follow.
        const fs::path dir = bare(version);
        EXPECT_TRUE(keepSignedRecord(runtime(), version, "#!/bin/sh\n"));
        return dir;
    }
    // A build folder no record vouches for: planted, or its records removed.
    fs::path bare(const std::string& version) { return installBuild(root, version, "#!/bin/sh\n"); }
};

// Each case gives the version current() should pick and the full list from installed(), newest
// first. The two differ on purpose: installed() lists folders even when no record vouches for
// them, and it leaves out the seed.
TEST_F(LauncherInstallFolder, InstalledAndCurrentFollowPointerFoldersAndSeed) {
    struct Case {
        const char* name;
        std::function<void(LauncherInstallFolder&)> setup;
        std::optional<std::string> current;
        std::vector<std::string> installed;
        // Those that would have come first had a record vouched for them.
        std::vector<std::string> unvouched = {};
    };
    const Case cases[] = {
        {"empty", [](auto&) {}, std::nullopt, {}},
        {"oversize pointer falls back to numeric newest",
         [](auto& f) {
             // Trailing spaces keep the JSON valid, so size alone can be the reason for refusing
             // it. At 65537 bytes the pointer to 1.2.0 is ignored and the newest folder by number,
             // 1.10.0, wins.
             const fs::path b = f.build("1.2.0");
             f.build("1.10.0");
             std::string j = R"({"version":"1.2.0","path":")" + b.string() + R"("})";
             j.resize(65537, ' ');
             f.pointer(j);
             ASSERT_EQ(fs::file_size(f.root / "current-linux.json"), 65537u);
         },
         "1.10.0", {"1.10.0", "1.2.0"}},
        {"pointer of exactly 65536 bytes is read",
         [](auto& f) {
             // One byte less than the case above: the pointer is honoured and 1.2.0 is picked
             // although 1.10.0 is newer.
             const fs::path b = f.build("1.2.0");
             f.build("1.10.0");
             std::string j = R"({"version":"1.2.0","path":")" + b.string() + R"("})";
             j.resize(65536, ' ');
             f.pointer(j);
         },
         "1.2.0", {"1.10.0", "1.2.0"}},
        {"pointer to a build without the game",
         [](auto& f) {
             // The 3.0.0 folder exists but holds no executable, so it is neither listed nor
             // accepted as the pointer's target.
             f.build("2.0.0");
             fs::create_directories(f.root / "versions" / "3.0.0");
             f.pointerTo("3.0.0", f.root / "versions" / "3.0.0");
         },
         "2.0.0", {"2.0.0"}},
        {"pointer with a two-number version",
         [](auto& f) {
             // The path leads to a good build, but "1.2" is not a three-part version, so the whole
             // pointer is dropped and the newest folder is taken.
             const fs::path b = f.build("1.0.0");
             f.build("1.5.0");
             f.pointerTo("1.2", b);
         },
         "1.5.0", {"1.5.0", "1.0.0"}},
        {"pointer with an extra member in reverse order",
         [](auto& f) {
             const fs::path b = f.build("1.0.0");
             f.build("1.5.0");
             f.pointer(R"({"path":")" + b.string() + R"(","n":7,"version":"1.0.0"})");
         },
         "1.0.0", {"1.5.0", "1.0.0"}},
        {"pointer naming the version twice",
         [](auto& f) {
             const fs::path b = f.build("1.0.0");
             f.build("1.5.0");
             f.pointer(R"({"version":"1.0.0","version":"1.0.0","path":")" + b.string() + R"("})");
         },
         "1.5.0", {"1.5.0", "1.0.0"}},
        {"valid pointer outranks a newer folder",
         [](auto& f) {
             f.pointerTo("1.0.0", f.build("1.0.0"));
             f.build("2.0.0");
         },
         "1.0.0", {"2.0.0", "1.0.0"}},
        {"seed against a pointer build of the same version",
         [](auto& f) {
             writeExecutable(f.self / "SeedRuntime" / "tevak2", "#!/bin/sh\n");
             f.pointerTo("0.1.196", f.build("0.1.196"));
         },
         "0.1.196", {"0.1.196"}},
        {"seed newer than the installed build",
         [](auto& f) {
             // The seed counts as 0.1.196 and lies outside the versions folder. It beats 0.1.195
             // as the current build, while the installed list still shows only 0.1.195.
             writeExecutable(f.self / "SeedRuntime" / "tevak2", "#!/bin/sh\n");
             f.build("0.1.195");
         },
         "0.1.196", {"0.1.195"}},
        {"seed older than the installed build",
         [](auto& f) {
             writeExecutable(f.self / "SeedRuntime" / "tevak2", "#!/bin/sh\n");
             f.build("1.0.0");
         },
         "1.0.0", {"1.0.0"}},
        {"entries that are not builds",
         [](auto& f) {
             // Four things that are not builds: a plain file with a version for a name, a folder
             // with an executable but no version name, a version folder without an executable, and
             // a symlink to a complete build elsewhere.
             writeFile(f.root / "versions" / "1.2.3", "file");
             fs::create_directories(f.root / "versions" / "latest");
             writeFile(f.root / "versions" / "latest" / "tevak2", "x");
             fs::create_directories(f.root / "versions" / "1.2.5");
             const fs::path elsewhere = installBuild(f.scratch.dir() / "other", "9.9.9", "#!/bin/sh\n");
             fs::create_directory_symlink(elsewhere, f.root / "versions" / "1.2.4");
         },
         std::nullopt, {}},
        // With no record kept at all, nothing but the seed is picked by itself.
        {"folders no record vouches for", [](auto& f) {
             f.bare("1.0.0");
             f.bare("2.0.0");
         },
         std::nullopt, {"2.0.0", "1.0.0"}, {"2.0.0", "1.0.0"}},
        {"a pointer to a folder no record vouches for", [](auto& f) { f.pointerTo("1.0.0", f.bare("1.0.0")); },
         std::nullopt, {"1.0.0"}, {"1.0.0"}},
        {"seed beside folders no record vouches for",
         [](auto& f) {
             // Only 1.0.0 is reported as unvouched. The folder 0.1.100 has no record either, but
             // the seed at 0.1.196 would have outranked it anyway.
             writeExecutable(f.self / "SeedRuntime" / "tevak2", "#!/bin/sh\n");
             f.pointerTo("1.0.0", f.bare("1.0.0"));
             f.bare("0.1.100");
         },
         "0.1.196", {"1.0.0", "0.1.100"}, {"1.0.0"}},
        {"a vouched build under a newer bare one", [](auto& f) {
             f.build("1.0.0");
             f.bare("2.0.0");
         },
         "1.0.0", {"2.0.0", "1.0.0"}, {"2.0.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one fixture, so builds, records, pointer and seed of the previous case must
        // go before the next setup runs.
        fs::remove_all(root);
        fs::remove_all(self);
        c.setup(*this);
        const Runtime rt = runtime();
        const std::optional<Build> cur = rt.current();
        EXPECT_EQ(cur ? std::optional<std::string>(cur->version) : std::nullopt, c.current);
        EXPECT_EQ(rt.chooseCurrent().unvouched, c.unvouched);
        std::vector<std::string> versions;
        for (const Build& b : rt.installed()) versions.push_back(b.version);
        EXPECT_EQ(versions, c.installed);
    }
}

TEST_F(LauncherInstallFolder, SaveCurrentReplacesThePointerAndLeavesNothingBehind) {
    fs::create_directories(root);
    const Runtime rt = runtime();
    const fs::path b = build("1.4.2");
    // This Build has no signature or receipt, so the two-member form is expected on disk.
    ASSERT_TRUE(rt.save_current(Build{"1.4.2", b}));
    EXPECT_EQ(readFile(root / "current-linux.json"), R"({"version":"1.4.2","path":")" + b.string() + R"("})");
    ASSERT_EQ(rt.current()->path, b);

    // A path that is not UTF-8 cannot be written as JSON: the old pointer stays.
    const Status bad = rt.save_current(Build{"1.4.3", fs::path("/tmp/\xff")});
    EXPECT_FALSE(bad);
    EXPECT_EQ(rt.current()->path, b);
    // The exact listing also proves that neither the successful save nor the refused one left a
    // temporary file.
    EXPECT_EQ(filesBelow(root), (std::vector<std::string>{"current-linux.json", "signed/1.4.2", "versions/1.4.2/tevak2"}));

    // A missing root is an error carrying the system's text, not a crash.
    fs::remove_all(root);
    // Saving does not recreate the root folder; the caller has to make sure it exists.
    const Status missing = rt.save_current(Build{"1.4.2", b});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().fullText().find("No such file"), std::string::npos);
}

TEST_F(LauncherInstallFolder, ConcurrentReadersAlwaysSeeOneOfTwoBuilds) {
    const fs::path a = build("1.0.0"), b = build("2.0.0");
    const Runtime rt = runtime();
    ASSERT_TRUE(rt.save_current(Build{"1.0.0", a}));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, reads{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const std::optional<Build> cur = rt.current();
                // The fallback (newest folder) would be 2.0.0 via a path; a torn pointer would not parse.
                if (!cur || (cur->path != a && cur->path != b)) ++bad;
                ++reads;
            }
        });
    }
    // Even rounds write 2.0.0 and odd ones 1.0.0, so the pointer's content changes on each save
    // while the readers run.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(rt.save_current(i % 2 ? Build{"1.0.0", a} : Build{"2.0.0", b}));
    // The flag must be set before joining, or the readers would loop forever. The counters are
    // read only after the joins, when they are final.
    stop = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(bad.load(), 0);
    // Without this check the test could pass with no read having happened.
    EXPECT_GT(reads.load(), 0);
    for (const std::string& f : filesBelow(root)) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
}

TEST_F(LauncherInstallFolder, PointerSurvivesAWriterKilledMidway) {
    // Folder names sort the other way round, so a missing pointer would show as 9.0.0.
    const fs::path a = build("1.0.0"), b = build("2.0.0");
    build("9.0.0");
    const Runtime rt = runtime();
    ASSERT_TRUE(rt.save_current(Build{"1.0.0", a}));
    // The fixed seed repeats the same series of delays, each from 5 to 44 ms, so the kills land at
    // varied points of the write loop.
    std::mt19937 rng(42);
    for (int round = 0; round < 8; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child must not leave this loop, or it would go on running the test as a second
            // process. SIGKILL ends it with no chance to clean up.
            for (int i = 0;; ++i) rt.save_current(i % 2 ? Build{"1.0.0", a} : Build{"2.0.0", b});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 40));
        ::kill(pid, SIGKILL);
        // Waiting for the child ensures that no writer is alive when the pointer is read, so the
        // check sees just what the kill left behind. The next round starts from that state.
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::optional<Build> cur = rt.current();
        ASSERT_TRUE(cur);
        EXPECT_TRUE(cur->path == a || cur->path == b) << cur->path;
    }
}

// One setup is reused with a different game path each time. A folder is refused with a plain
// message, while a missing file also carries the system's error as its single cause.
TEST_F(LauncherInstallFolder, LocalGamePathIsChecked) {
    RuntimeSetup setup;
    setup.game = scratch.dir();
    Result<Runtime> folder = Runtime::create(setup);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().message, "The local game path must point to an executable");

    setup.game = scratch.dir() / "missing";
    Result<Runtime> missing = Runtime::create(setup);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "Could not open the local game executable");
    ASSERT_EQ(missing.error().causes.size(), 1u);
    EXPECT_NE(missing.error().causes[0].find("No such file"), std::string::npos);

    writeExecutable(scratch.dir() / "bin" / "game", "#!/bin/sh\n");
    fs::create_symlink(scratch.dir() / "bin" / "game", scratch.dir() / "link");
    setup.game = scratch.dir() / "link";
    Result<Runtime> ok = Runtime::create(setup);
    ASSERT_TRUE(ok);
    // The symlink is resolved when the Runtime is created, so game holds the real file's path.
    EXPECT_EQ(*ok.value().game, fs::canonical(scratch.dir() / "bin" / "game"));
    EXPECT_EQ(ok.value().root, scratch.dir() / "Tevak2" / "launcher");
    EXPECT_EQ(ok.value().pointer, "current-linux.json");
    EXPECT_EQ(ok.value().executable, "tevak2");
    EXPECT_EQ(ok.value().versions, "versions");
}

// Pins the defaults of an untouched Limits, so changing one means changing this test too.
TEST(LauncherLimits, DefaultsAreTheProductValues) {
    const Limits l;
    EXPECT_EQ(l.connectTimeout, std::chrono::seconds(10));
    EXPECT_EQ(l.readTimeout, std::chrono::seconds(30));
    EXPECT_EQ(l.tlsTimeout, std::chrono::seconds(10));
    EXPECT_EQ(l.headersTimeout, std::chrono::seconds(20));
    EXPECT_EQ(l.requestTimeout, std::chrono::seconds(60));
    EXPECT_EQ(l.minArchiveRate, 16384u);
    // This is 2 to the power 31, one more than a signed 32-bit integer can hold. The expansion
    // budget below is 2 to the power 33, four times as much, so both need 64-bit arithmetic.
    EXPECT_EQ(l.downloadCap, 2147483648ull);
    EXPECT_EQ(l.expansionBudget, 8589934592ull);
    EXPECT_EQ(l.entryCap, 50000u);
    EXPECT_EQ(l.startGrace, std::chrono::milliseconds(750));
    EXPECT_EQ(l.trialPeriod, std::chrono::minutes(1));
}

}  // namespace
}  // namespace tevak2::launcher
