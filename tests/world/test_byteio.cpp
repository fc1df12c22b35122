/*
 * Checks the byte encoding and the file writers that saves rest on. The first tests send values
 * through ByteWriter and ByteReader in memory; the rest work in a temporary folder made by the
 * fixture. The file writers build their bytes at the target's name plus ".tmp" and then rename, so
 * the tests look at both names after success and after failure. A failed write must leave the old
 * target readable in full. The links, modes and umask used here need a POSIX system.
 */
#include "util/Paths.h"
#include "world/ByteIO.h"
#include "support/SaveFaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tevak2;

namespace {

// Takes ints so that hex values and character literals mix in one list without narrowing errors;
// each keeps its low eight bits.
std::vector<uint8_t> bytesOf(std::initializer_list<int> v)
{
    std::vector<uint8_t> out;
    for (int b : v)
        out.push_back(static_cast<uint8_t>(b));
    return out;
}

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A plain write that truncates, follows links and makes no parent folders. Tests use it to set up
// what was there before.
void writeFile(const fs::path& p, const std::string& text)
{
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// The characters alone, with neither a length prefix nor a terminator.
std::vector<uint8_t> bytesOf(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Gives each test a folder of its own, so fixed names such as "save.dat" cannot collide between
// tests or runs.
class ByteIOFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, which is why it gets the string's own writable
        // buffer and why dir is taken from tmpl afterwards.
        std::string tmpl = (fs::temp_directory_path() / "tevak2_byteio_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // The error_code overloads keep cleanup from throwing. Links are skipped because a
        // permission change would follow them to whatever they point at, perhaps outside the
        // folder.
        std::error_code ec;
        // Restore permissions a test may have taken away so the folder can be removed.
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

} // namespace

TEST(ByteWriter, IntegersAreLittleEndianAndReadBack)
{
    ByteWriter w;
    w.u8(0xAB);
    w.u16(0x1234);
    w.u32(0xDEADBEEF);
    w.u64(0x0102030405060708ull);
    w.i32(-2);
    w.f32(1.0f);
    // Low byte first: 0x1234 gives 34 12, -2 gives FE FF FF FF, and 1.0f, whose bits are
    // 0x3F800000, gives 00 00 80 3F. The 23 bytes carry no type marks, so the reader has to ask in
    // the order of writing.
    EXPECT_EQ(w.data, bytesOf({0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03,
                               0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}));

    ByteReader r(w.data);
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.u64(), 0x0102030405060708ull);
    EXPECT_EQ(r.i32(), -2);
    EXPECT_EQ(r.f32(), 1.0f);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteWriter, StringsCarryA16BitPrefix)
{
    ByteWriter w;
    w.str("");
    EXPECT_EQ(w.data, bytesOf({0, 0}));

    w.data.clear();
    w.str("abc");
    EXPECT_EQ(w.data, bytesOf({3, 0, 'a', 'b', 'c'}));
}

TEST(ByteWriter, OverlongStringIsCutSoPrefixAndBytesAgree)
{
    // 65535 is the longest length the prefix can hold. Uncut, 65536 would be stored as 0 and 70000
    // as 4464, and a reader would take the rest of the text for the next fields.
    for (size_t len : {size_t{65535}, size_t{65536}, size_t{70000}}) {
        std::string s(len, 'x');
        // A first letter unlike the others tells whether the start of the string is kept or its
        // end.
        s[0] = 'a';
        ByteWriter w;
        w.str(s);
        w.u8(0x7E); // what follows must still be found where it belongs
        ASSERT_EQ(w.data.size(), 2u + 65535u + 1u) << len;
        EXPECT_EQ(w.data[0], 0xFF);
        EXPECT_EQ(w.data[1], 0xFF);

        ByteReader r(w.data);
        const std::string back = r.str();
        EXPECT_EQ(back.size(), 65535u);
        EXPECT_EQ(back, s.substr(0, 65535));
        EXPECT_EQ(r.u8(), 0x7E);
    }
}

TEST(ByteReader, OverrunReadsZerosAndStaysAtTheEnd)
{
    const auto three = bytesOf({0x11, 0x22, 0x33});
    ByteReader r(three);
    // The missing high byte counts as zero: 0x11 + (0x22 << 8) + (0x33 << 16) = 0x332211.
    EXPECT_EQ(r.u32(), 0x332211u);
    EXPECT_EQ(r.pos, 3u);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_EQ(r.u16(), 0);
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_EQ(r.u64(), 0u);
    EXPECT_EQ(r.str(), "");
    // Failed reads must not move pos past the end, or remaining() could no longer be trusted to
    // count down to zero.
    EXPECT_EQ(r.pos, 3u);

    // u32 with two bytes left: those two as the low half.
    const auto six = bytesOf({1, 2, 3, 4, 0xCD, 0xAB});
    ByteReader r2(six);
    EXPECT_EQ(r2.u32(), 0x04030201u);
    EXPECT_EQ(r2.u32(), 0xABCDu);
    EXPECT_EQ(r2.pos, 6u);

    // A reader with no buffer behaves like one that has reached its end.
    ByteReader empty;
    EXPECT_EQ(empty.u64(), 0u);
    EXPECT_EQ(empty.remaining(), 0u);
}

TEST(ByteReader, StringShorterThanItsPrefixReturnsWhatIsLeft)
{
    // The prefix promises five bytes and two follow.
    const auto bytes = bytesOf({5, 0, 'h', 'i'});
    ByteReader r(bytes);
    EXPECT_EQ(r.str(), "hi");
    EXPECT_EQ(r.pos, 4u);

    // A prefix cut in half reads as a length of its one byte, with no bytes behind it.
    const auto half = bytesOf({9});
    ByteReader r2(half);
    EXPECT_EQ(r2.str(), "");
    EXPECT_EQ(r2.pos, 1u);
}

TEST_F(ByteIOFiles, AtomicWriteCreatesParentsAndLeavesNoTemp)
{
    const fs::path target = dir / "a" / "b" / "c" / "file.bin";
    ASSERT_TRUE(atomicFileWrite(target.string(), bytesOf("first")));
    EXPECT_EQ(readFile(target), "first");
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));

    ASSERT_TRUE(atomicFileWrite(target.string(), bytesOf("second, longer")));
    EXPECT_EQ(readFile(target), "second, longer");
    // An empty write after a longer one shows that old bytes do not linger. file_size throws on a
    // missing file, where readFile would give the same empty string.
    ASSERT_TRUE(atomicFileWrite(target.string(), {}));
    EXPECT_EQ(fs::file_size(target), 0u);
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
}

TEST_F(ByteIOFiles, AtomicWriteNeverWritesThroughALinkAtTheTempName)
{
    const fs::path victim = dir / "victim.txt";
    const fs::path target = dir / "save.dat";
    writeFile(victim, "precious");
    // Opening this name for writing in the ordinary way would follow the link and overwrite
    // victim.txt.
    fs::create_symlink(victim, target.string() + ".tmp");

    ASSERT_TRUE(atomicFileWrite(target.string(), bytesOf("new content")));
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(readFile(target), "new content");
    // Had the link itself been renamed into place, the target would now be a link.
    EXPECT_FALSE(fs::is_symlink(target));
    // symlink_status looks at the link itself; a plain exists() follows it and would report a
    // dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target.string() + ".tmp")));

    // A dangling link is removed as well, not used to create its target.
    const fs::path nowhere = dir / "nowhere.txt";
    fs::create_symlink(nowhere, target.string() + ".tmp");
    ASSERT_TRUE(atomicFileWrite(target.string(), bytesOf("again")));
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_EQ(readFile(target), "again");
}

TEST_F(ByteIOFiles, AtomicWriteFailureLeavesTheTargetWhole)
{
    // The target is a folder with something in it: the rename cannot replace it.
    const fs::path folderTarget = dir / "occupied";
    fs::create_directories(folderTarget);
    writeFile(folderTarget / "inside.txt", "keep me");
    EXPECT_FALSE(atomicFileWrite(folderTarget.string(), bytesOf("x")));
    ASSERT_TRUE(fs::is_directory(folderTarget));
    EXPECT_EQ(readFile(folderTarget / "inside.txt"), "keep me");

    // A file stands where a parent folder should be.
    const fs::path blocker = dir / "blocker";
    writeFile(blocker, "plain file");
    // The parents cannot be made, because "blocker" would have to be a folder.
    EXPECT_FALSE(atomicFileWrite((blocker / "sub" / "f.bin").string(), bytesOf("x")));
    EXPECT_EQ(readFile(blocker), "plain file");

    // The temporary name is taken by a folder: nothing can be written, the target keeps its bytes.
    const fs::path target = dir / "level.dat";
    writeFile(target, "old level");
    fs::create_directories(target.string() + ".tmp");
    EXPECT_FALSE(atomicFileWrite(target.string(), bytesOf("new level")));
    EXPECT_EQ(readFile(target), "old level");
}

TEST_F(ByteIOFiles, AtomicWriteIntoUnwritableFolderFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const fs::path locked = dir / "locked";
    fs::create_directories(locked);
    const fs::path target = locked / "file.bin";
    writeFile(target, "old");
    // Read and execute still allow the file inside to be opened, but no new name can be made in
    // the folder. The file's own mode is untouched, so a writer that fell back to overwriting it
    // directly would succeed here and be caught.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(atomicFileWrite(target.string(), bytesOf("new")));
    EXPECT_EQ(readFile(target), "old");
}

TEST_F(ByteIOFiles, RemoveLinkedTempRemovesOnlyLinks)
{
    const fs::path file = dir / "file.tmp";
    writeFile(file, "data");
    removeLinkedTemp(file.string());
    EXPECT_EQ(readFile(file), "data");

    const fs::path link = dir / "link.tmp";
    fs::create_symlink(file, link);
    removeLinkedTemp(link.string());
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_EQ(readFile(file), "data");

    // A missing path has nothing to remove; the call has to return without throwing.
    removeLinkedTemp((dir / "missing.tmp").string());
}

TEST_F(ByteIOFiles, EnsureDirCreatesParentsAndReportsFailure)
{
    const fs::path nested = dir / "x" / "y" / "z";
    EXPECT_TRUE(paths::ensureDir(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    // A folder that already exists counts as success, so callers can ask again freely.
    EXPECT_TRUE(paths::ensureDir(nested.string()));

    const fs::path file = dir / "plain";
    writeFile(file, "f");
    EXPECT_FALSE(paths::ensureDir(file.string()));
    EXPECT_FALSE(paths::ensureDir((file / "below").string()));
}

TEST_F(ByteIOFiles, HookBeforeReplaceSeesTheOldFileAndTheSyncedNewBytes)
{
    const fs::path target = dir / "r.0.0.t2r";
    writeFile(target, "old image");
    std::string seenTarget, seenTemp;
    int calls = 0;
    // The hook runs after the temporary is complete and before the rename, the one moment when the
    // old and the new bytes can both be read.
    ASSERT_TRUE(atomicFileWrite(target.string(), bytesOf("new image"), [&] {
        ++calls;
        seenTarget = readFile(target);
        seenTemp = readFile(target.string() + ".tmp");
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenTarget, "old image");
    EXPECT_EQ(seenTemp, "new image");
    EXPECT_EQ(readFile(target), "new image");

    // A write that fails before the bytes are whole never runs the hook.
    fs::create_directories(target.string() + ".tmp");
    EXPECT_FALSE(atomicFileWrite(target.string(), bytesOf("never"), [&] { ++calls; }));
    // Still the one call from the first write.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readFile(target), "new image");
}

TEST_F(ByteIOFiles, FoldersAreCreatedDurablyOrRefused)
{
    struct Case {
        const char* name;
        fs::path path;
        bool made;
    };
    writeFile(dir / "plain", "f");
    // The order matters: the second case needs the folder "w" that the first one makes.
    const Case cases[] = {
        {"nested new folders", dir / "w" / "x" / "region", true},
        {"an existing folder", dir / "w", true},
        {"a file in the way", dir / "plain", false},
        {"a file where a parent should be", dir / "plain" / "region", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(createFoldersDurably(c.path.string()), c.made) << c.name;
        EXPECT_EQ(fs::is_directory(c.path), c.made) << c.name;
    }
    EXPECT_EQ(readFile(dir / "plain"), "f");
}

namespace {

// Follows links. The mask keeps the setuid, setgid and sticky bits along with the permissions, so
// a comparison with 0600 rejects those too. A missing file gives 0.
mode_t modeOf(const fs::path& p)
{
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

// A secret lands owner-only whatever was at its names before and whatever the umask.
TEST_F(ByteIOFiles, SecretWriteIsOwnerOnlyOverWhatWasThere)
{
    struct Case {
        const char* what;
        mode_t umaskDuring;
        mode_t oldTarget;  // 0: no file
        mode_t leftoverTemp; // 0: none
    };
    const Case cases[] = {
        {"a new file under an open umask", 0, 0, 0},
        {"over a world-readable key", 022, 0644, 0},
        {"over an open key under an open umask", 0, 0666, 0},
        {"past a world-readable leftover temporary", 022, 0600, 0644},
        {"past a read-only leftover temporary", 077, 0, 0400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir / "account.key";
        const std::string tmp = target.string() + ".tmp";
        // The cases share one name, so what the last one left has to go first.
        fs::remove(target);
        fs::remove(tmp);
        if (c.oldTarget) {
            writeFile(target, "old secret");
            // chmod sets the exact mode; the mode writeFile creates with depends on the umask of
            // whoever runs the test.
            ASSERT_EQ(::chmod(target.c_str(), c.oldTarget), 0);
        }
        int held = -1;
        if (c.leftoverTemp) {
            writeFile(tmp, "");
            ASSERT_EQ(::chmod(tmp.c_str(), c.leftoverTemp), 0);
            // Someone who opened the leftover before must not get the secret through it.
            held = ::open(tmp.c_str(), O_RDONLY);
            ASSERT_GE(held, 0);
        }
        // The umask belongs to the whole process. It is put back right after the write and before
        // the assertion, which could leave the test early.
        const mode_t before = ::umask(c.umaskDuring);
        std::string why;
        const bool ok = atomicSecretFileWrite(target.string(), bytesOf("new secret"), &why);
        ::umask(before);
        ASSERT_TRUE(ok) << why;
        EXPECT_EQ(readFile(target), "new secret");
        EXPECT_EQ(modeOf(target), 0600u);
        EXPECT_FALSE(fs::exists(tmp));
        // An open descriptor stays with the file it was opened on, even once that name is removed.
        // Reading end of file here shows that the secret went into a new file and not into the
        // leftover.
        if (held >= 0) {
            char buf[16];
            EXPECT_EQ(::read(held, buf, sizeof buf), 0) << "the secret went into the held leftover";
            ::close(held);
        }
    }
}

// The temporary is watched while secrets are written: it is never seen wider than
// owner-only. The plain writer, under the same watch, is seen wider: the watch works.
TEST_F(ByteIOFiles, SecretTemporaryIsNeverSeenWider)
{
    const fs::path target = dir / "host-identity.key";
    const std::string tmp = target.string() + ".tmp";
    // Two mebibytes, so that the temporary exists long enough for the watcher to catch it.
    const std::vector<uint8_t> secret(2u << 20, 0x5A);
    // Runs the writes while a second thread polls the temporary, and returns how often it was seen
    // with the union of its permission bits. A failed ASSERT in the writes returns from their
    // lambda alone, so the watcher is still stopped and joined.
    const auto watch = [&](const std::function<void()>& writes) {
        std::atomic<bool> done{false};
        std::atomic<int> seen{0};
        std::atomic<unsigned> widest{0};
        std::thread watcher([&] {
            while (!done.load()) {
                struct stat st{};
                if (::stat(tmp.c_str(), &st) == 0) {
                    ++seen;
                    // Bits add up and are never cleared: 0600 once and 0644 once leave 0644. Just
                    // one thread stores here, so the separate load and store lose nothing.
                    widest = widest.load() | (st.st_mode & 0777);
                }
            }
        });
        writes();
        done = true;
        watcher.join();
        return std::pair<int, unsigned>(seen.load(), widest.load());
    };
    // Under this umask a file created with 0666 becomes 0644, which gives the plain writer group
    // and other bits to be seen.
    const mode_t before = ::umask(022);
    const auto [plainSeen, plainModes] = watch([&] {
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(atomicFileWrite(target.string(), secret));
    });
    const auto [secretSeen, secretModes] = watch([&] {
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(atomicSecretFileWrite(target.string(), secret));
    });
    ::umask(before);
    // Polling can miss a short-lived file, and without a sighting on both sides the comparison
    // says nothing.
    if (plainSeen == 0 || secretSeen == 0)
        GTEST_SKIP() << "the temporary was never caught between its creation and its rename";
    EXPECT_NE(plainModes & 0077u, 0u);
    EXPECT_EQ(secretModes & 0077u, 0u);
    // The plain writes left a wider file at this name, so the last secret write must have replaced
    // its mode as well as its bytes.
    EXPECT_EQ(modeOf(target), 0600u);
}

// A streamed file that fails at any step leaves the old file whole and no temporary;
// one that is committed replaces it with every piece in order.
TEST_F(ByteIOFiles, StreamedWriteIsWholeOrNotAtAll)
{
    const fs::path target = dir / "score.wav";
    const std::string tmp = target.string() + ".tmp";
    const std::vector<uint8_t> piece(4096, 0x33);
    struct Case {
        const char* what;
        std::function<bool()> write; // true when the stream reported success
    };
    const Case cases[] = {
        {"writes stopped by the file size limit", [&] {
             // Eight pieces make 32768 bytes; the third would already pass the limit at 12288. The
             // failure may surface in a write or in the commit, and either one returns false.
             return testsupport::saveWithFileLimit(10000, [&] {
                 AtomicFileStream out(target.string());
                 for (int i = 0; i < 8; ++i)
                     if (!out.write(piece.data(), piece.size()))
                         return false;
                 return out.commit();
             });
         }},
        {"dropped before its commit", [&] {
             // Nothing is committed, so the stream's destructor has to clear the temporary. The
             // false is fixed; the real checks are those in the loop below.
             AtomicFileStream out(target.string());
             out.write(piece.data(), piece.size());
             return false;
         }},
        {"a write after a failure", [&] {
             fs::create_directories(tmp); // the temporary cannot be made
             AtomicFileStream out(target.string());
             const bool wrote = out.write(piece.data(), piece.size());
             EXPECT_FALSE(out.ok());
             EXPECT_NE(out.why().find("cannot create the file"), std::string::npos) << out.why();
             // A failed stream stays failed: the commit must refuse too. The blocking folder is
             // then removed, because the loop expects nothing at that name.
             const bool committed = out.commit();
             fs::remove(tmp);
             return wrote || committed;
         }},
        {"into a folder that is not there", [&] {
             // Unlike atomicFileWrite, the stream makes no parent folders, and the check after the
             // loop confirms that none appeared.
             AtomicFileStream out((dir / "gone" / "score.wav").string());
             return out.write(piece.data(), piece.size()) && out.commit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(target, "old file");
        // The stream lives inside the lambda, so it is already destroyed when the next lines look
        // at the files.
        EXPECT_FALSE(c.write());
        EXPECT_EQ(readFile(target), "old file");
        EXPECT_FALSE(fs::exists(tmp));
    }
    EXPECT_FALSE(fs::exists(dir / "gone"));

    AtomicFileStream out(target.string());
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        const std::string part = "part " + std::to_string(i) + ";";
        expected += part;
        ASSERT_TRUE(out.write(reinterpret_cast<const uint8_t*>(part.data()), part.size()));
    }
    ASSERT_TRUE(out.commit()) << out.why();
    // The stream is still alive here, so the commit itself must have put the file in place, not
    // the destructor.
    EXPECT_EQ(readFile(target), expected);
    EXPECT_FALSE(fs::exists(tmp));
}
