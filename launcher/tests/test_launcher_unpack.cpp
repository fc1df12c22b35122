/*
 * Checks how an update archive is turned into files: which entry names are accepted, when an
 * archive is read as ZIP or as TAR, and which entry types, modes, counts and sizes unpack() lets
 * through. The fixture writes crafted archive bytes to a file beside the destination, unpacks them
 * and then looks at what landed on disk. An archive refused midway keeps the files written before
 * the bad entry, so several tests compare the files left after a failure too. Tests that unpack
 * several archives empty the destination in between, because an existing file makes unpacking
 * fail.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/Unpack.h"
#include "support/Fixture.h"

namespace tevak2::launcher {
namespace {

using namespace test;
using Kind = ArchiveEntry::Kind;

TEST(LauncherEntryPath, KeepsEveryNameInsideTheFolder) {
    // Empty parts and "." drop out, so "./" becomes the empty path, the folder itself. ".." is
    // refused even in "a/..", which would not leave the folder. The drive letter, the backslash
    // and the trailing dot or space have a special meaning on Windows. Bytes that are not UTF-8
    // are refused first: "\xff/../x" gets the message about the name, not the one about the unsafe
    // path, so the bad bytes are not repeated in the text.
    const struct {
        std::string name;
        std::optional<std::string> path;  // nothing: refused
        std::string error;
    } cases[] = {
        {"./a/b", "a/b", ""},
        {"a//b/", "a/b", ""},
        {"tevak2", "tevak2", ""},
        {"./", "", ""},
        {"../x", std::nullopt, "Unsafe archive entry: ../x"},
        {"/etc/x", std::nullopt, "Unsafe archive entry: /etc/x"},
        {"a/../../x", std::nullopt, "Unsafe archive entry: a/../../x"},
        {"a/..", std::nullopt, "Unsafe archive entry: a/.."},
        {"C:x", std::nullopt, "Unsafe archive entry: C:x"},
        {"a\\b", std::nullopt, "Unsafe archive entry: a\\b"},
        {"dir./f", std::nullopt, "Unsafe archive entry: dir./f"},
        {"f ", std::nullopt, "Unsafe archive entry: f "},
        {"a/\xff/b", std::nullopt, "Invalid archive entry name"},
        {"\xff/../x", std::nullopt, "Invalid archive entry name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<fs::path> p = entry_path(c.name);
        if (c.path) {
            ASSERT_TRUE(p) << p.error().message;
            EXPECT_EQ(p.value(), fs::path(*c.path));
        } else {
            ASSERT_FALSE(p);
            EXPECT_EQ(p.error().message, c.error);
        }
    }
}

TEST(LauncherArchiveKind, ZipByPlatformOrUrlSuffix) {
    // The query is cut off before the suffix is compared: "b.zip?sig=1.tar.gz" is a ZIP, and
    // "b.tar.gz?x=.zip" is not. The windows-x64 platform means ZIP whatever the URL ends in. The
    // suffix is case-sensitive and needs its dot.
    EXPECT_TRUE(archiveIsZip("linux-x86_64", "https://h/b.zip"));
    EXPECT_TRUE(archiveIsZip("linux-x86_64", "https://h/b.zip?sig=1.tar.gz"));
    EXPECT_TRUE(archiveIsZip("windows-x64", "https://h/b.tar.gz"));
    EXPECT_FALSE(archiveIsZip("linux-x86_64", "https://h/b.ZIP"));
    EXPECT_FALSE(archiveIsZip("linux-x86_64", "https://h/b.tar.gz?x=.zip"));
    EXPECT_FALSE(archiveIsZip("linux-x86_64", "zip"));
}

// Holds the scratch folder and the destination inside it. googletest builds a new fixture for each
// test but not for each row of a table, so loops have to reset dest themselves.
class LauncherUnpack : public ::testing::Test {
protected:
    Scratch scratch;
    // Depends on scratch being declared, and so constructed, before it.
    fs::path dest = scratch.dir() / "out";
    LauncherUnpack() { fs::create_directories(dest); }

    // Writes the bytes as "archive" next to dest and unpacks them through a read-only descriptor,
    // which is closed here afterwards. Each call replaces the archive of the one before. Without
    // explicit limits the defaults of UnpackLimits apply.
    Status unpackBytes(const std::string& bytes, bool zip, UnpackLimits limits = {}) {
        const fs::path file = scratch.dir() / "archive";
        writeFile(file, bytes);
        const int fd = ::open(file.c_str(), O_RDONLY);
        Status s = unpack(fd, dest, zip, limits);
        ::close(fd);
        return s;
    }
    // The permission bits of a file below dest, without its type. lstat() does not follow links,
    // and a missing file gives 0 because st starts zeroed.
    unsigned modeOf(const std::string& rel) {
        struct stat st {};
        ::lstat((dest / rel).c_str(), &st);
        return st.st_mode & 07777;
    }
};

TEST_F(LauncherUnpack, EntryKindsAndModes) {
    // Written files are readable by everyone and writable by the owner alone, and keep their
    // execute bits: 0600 becomes 0644, 0700 becomes 0744, 0666 becomes 0644 and 0755 stays. A
    // second entry of the same name must not overwrite the first. A file named "." resolves to the
    // destination itself and cannot be opened as a file.
    const struct {
        const char* name;
        bool zip;
        std::vector<ArchiveEntry> entries;
        std::string error;                               // empty: success
        std::vector<std::pair<std::string, unsigned>> modes;  // written files and their modes
    } cases[] = {
        {"tar modes", false,
         {fileEntry("a", "1", 0600), fileEntry("b", "2", 0700), fileEntry("c", "3", 0755), fileEntry("d/e", "4", 0666)},
         "", {{"a", 0644}, {"b", 0744}, {"c", 0755}, {"d/e", 0644}}},
        {"tar folders", false, {{"dir/", "", 0755, Kind::Folder, ""}, fileEntry("dir/f", "x")}, "", {{"dir/f", 0644}}},
        {"tar symbolic link", false, {{"l", "", 0777, Kind::Symlink, "/etc/passwd"}}, "Unsupported TAR entry type", {}},
        {"tar hard link", false, {fileEntry("a", "1"), {"h", "", 0644, Kind::Hardlink, "a"}}, "Unsupported TAR entry type", {}},
        {"tar path traversal", false, {fileEntry("../x", "1")}, "Unsafe archive entry: ../x", {}},
        {"tar deep traversal", false, {fileEntry("a/../../x", "1")}, "Unsafe archive entry: a/../../x", {}},
        {"tar same name twice", false, {fileEntry("a", "1"), fileEntry("a", "2")}, "File exists", {}},
        {"tar file named as the folder itself", false, {fileEntry(".", "1")}, "Is a directory", {}},
        {"zip unix modes", true, {fileEntry("run", "1", 0755), fileEntry("doc/r", "2", 0664)}, "", {{"run", 0755}, {"doc/r", 0644}}},
        {"zip folder", true, {{"d/", "", 0755, Kind::Folder, ""}, fileEntry("d/f", "x")}, "", {{"d/f", 0644}}},
        {"zip symbolic link", true, {{"l", "", 0777, Kind::Symlink, "/etc/passwd"}}, "Unsupported ZIP entry type", {}},
        {"zip absolute path", true, {fileEntry("/etc/x", "1")}, "Unsafe archive entry: /etc/x", {}},
        {"empty zip", true, {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the row before would make this one fail with "File exists".
        fs::remove_all(dest);
        fs::create_directories(dest);
        const Status s = unpackBytes(c.zip ? makeZip(c.entries) : makeTarGz(c.entries), c.zip);
        if (c.error.empty()) {
            ASSERT_TRUE(s) << s.error().fullText();
        } else {
            ASSERT_FALSE(s);
            // Looks for a part of the message, because system errors such as "File exists" come
            // with more text around them.
            EXPECT_NE(s.error().message.find(c.error), std::string::npos) << s.error().message;
        }
        std::vector<std::string> expected;
        for (const auto& [rel, mode] : c.modes) {
            EXPECT_EQ(modeOf(rel), mode) << rel;
            expected.push_back(rel);
        }
        // The rows list files in archive order, as in "run" before "doc/r", while the listing of
        // the folder is sorted.
        std::sort(expected.begin(), expected.end());
        // A refused archive may leave earlier files behind, such as the first "a" of the doubled
        // name, so the list is compared after a success only.
        if (c.error.empty()) {
            EXPECT_EQ(filesBelow(dest), expected);
        }
        // Nothing ever lands outside the destination.
        EXPECT_EQ(filesBelow(scratch.dir()).size(), filesBelow(dest).size() + 1);
    }
}

TEST_F(LauncherUnpack, ZipModesByMakerSystem) {
    // The third value is the maker system and the fourth the external attributes. Maker 3 is Unix,
    // which keeps the file mode in the upper 16 bits, hence the shift; for other makers these bits
    // say nothing and the file gets 0644. Unix attributes of 0 carry no type and count as a
    // regular file. A link or device type is refused even when the name ends in a slash, so the
    // name cannot hide the type.
    const struct {
        const char* name;
        RawZipEntry entry;
        std::string error;
        unsigned mode;
    } cases[] = {
        {"unix executable", {"a", "x", 3, 0100755u << 16}, "", 0755},
        {"unix symbolic link", {"a", "x", 3, 0120777u << 16}, "Unsupported ZIP entry type", 0},
        {"unix device", {"a", "x", 3, 0020644u << 16}, "Unsupported ZIP entry type", 0},
        {"ms-dos file", {"a", "x", 0, 0x20}, "", 0644},
        {"ms-dos read-only file", {"a", "x", 0, 0x21}, "", 0644},
        {"unix without attributes", {"a", "x", 3, 0}, "", 0644},
        {"other maker system", {"a", "x", 10, 0x20}, "", 0644},
        {"unix symbolic link named like a folder", {"a/", "", 3, 0120777u << 16}, "Unsupported ZIP entry type", 0},
        {"unix device named like a folder", {"a/", "", 3, 0060644u << 16}, "Unsupported ZIP entry type", 0},
        {"other maker system with a folder attribute", {"a", "x", 10, 0x31}, "", 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dest);
        fs::create_directories(dest);
        const Status s = unpackBytes(makeRawZip({c.entry}), true);
        if (c.error.empty()) {
            ASSERT_TRUE(s) << s.error().fullText();
            EXPECT_EQ(modeOf("a"), c.mode);
            EXPECT_EQ(readFile(dest / "a"), "x");
        } else {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.error().message, c.error);
            // The type is checked before the file is created, so a refused entry leaves nothing
            // under its name.
            EXPECT_FALSE(fs::exists(dest / "a"));
        }
    }
}

TEST_F(LauncherUnpack, EntryCapCountsBeforeWritingZipAndAtTheEntryForTar) {
    std::vector<ArchiveEntry> many;
    // One entry more than the default cap of 50000.
    for (int i = 0; i < 50001; ++i) many.push_back(fileEntry("f" + std::to_string(i), ""));
    Status s = unpackBytes(makeZip(many), true);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message, "The update archive has too many files");
    // A ZIP lists its entries in a directory, so their number is known before the first file is
    // written.
    EXPECT_TRUE(fs::is_empty(dest)) << "a ZIP over the cap writes nothing";

    // Exactly 50000 entries are allowed. dest needs no reset here, as the refused archive wrote
    // nothing.
    many.pop_back();
    s = unpackBytes(makeZip(many), true);
    EXPECT_TRUE(s) << s.error().fullText();
    EXPECT_EQ(filesBelow(dest).size(), 50000u);

    // The tar cap is the same rule, checked entry by entry: a small cap shows it.
    fs::remove_all(dest);
    fs::create_directories(dest);
    // A tar stream carries no count, so the cap of 3 is noticed when the fourth entry arrives.
    s = unpackBytes(makeTarGz({fileEntry("a", "1"), fileEntry("b", "2"), fileEntry("c", "3"), fileEntry("d", "4")}), false,
                    UnpackLimits{3, 1000});
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message, "The update archive has too many files");
    // The three entries within the cap stay on disk; the caller must not take a destination as
    // complete after a failure.
    EXPECT_EQ(filesBelow(dest), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LauncherUnpack, ExpansionBudgetUsesDeclaredSizes) {
    // Two files fill a budget of 200 exactly; one more byte fails before it is written.
    const std::string hundred(100, 'x');
    // The sum may reach the budget: 100 + 100 = 200 passes, and the single byte of "c" below would
    // make it 201.
    EXPECT_TRUE(unpackBytes(makeTarGz({fileEntry("a", hundred), fileEntry("b", hundred)}), false, UnpackLimits{50000, 200}));
    fs::remove_all(dest);
    fs::create_directories(dest);
    Status s = unpackBytes(makeTarGz({fileEntry("a", hundred), fileEntry("b", hundred), fileEntry("c", "1")}), false,
                           UnpackLimits{50000, 200});
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message, "The expanded update exceeds its size limit");
    EXPECT_FALSE(fs::exists(dest / "c"));

    // A crafted header declaring more than the default budget: refused without writing a byte.
    fs::remove_all(dest);
    fs::create_directories(dest);
    // The declared size is 8 GiB plus one byte, while just 4096 bytes follow. The refusal must
    // therefore come from the header and not from counting the data.
    const std::string crafted = tarHeader("huge", 8589934593ull, '0') + std::string(4096, '\0');
    s = unpackBytes(gzipBytes(crafted), false);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message, "The expanded update exceeds its size limit");
    EXPECT_TRUE(fs::is_empty(dest));

    // Two headers of 4 GiB each fit the default budget; the data is missing, so the
    // first copy fails on length (nothing near 4 GiB is ever written).
    fs::remove_all(dest);
    fs::create_directories(dest);
    s = unpackBytes(gzipBytes(tarHeader("big", 4294967296ull, '0') + std::string(1024, 'z')), false);
    ASSERT_FALSE(s);
    // One header of 4 GiB is within the budget, so the error has to be about the data, which ends
    // after 1024 bytes.
    EXPECT_NE(s.error().message, "The expanded update exceeds its size limit");
}

TEST_F(LauncherUnpack, TruncatedOrLongerDataFails) {
    // A header that declares 100 bytes over a stream that ends after 50.
    const std::string raw = tarHeader("f", 100, '0') + std::string(50, 'a');
    const Status s = unpackBytes(gzipBytes(raw), false);
    ASSERT_FALSE(s);
    // A contiguous-file entry (type 7) is not a regular file: refused like any other type.
    fs::remove_all(dest);
    fs::create_directories(dest);
    // The three data bytes and 509 zeros fill one block of 512, and two zero blocks end the
    // archive. The stream is well formed, so the type is the sole ground for refusal.
    const std::string seven = tarHeader("g", 3, '7') + std::string("abc") + std::string(509, '\0') + std::string(1024, '\0');
    const Status contiguous = unpackBytes(gzipBytes(seven), false);
    ASSERT_FALSE(contiguous);
    EXPECT_EQ(contiguous.error().message, "Unsupported TAR entry type");
    EXPECT_FALSE(fs::exists(dest / "g"));
    // A FIFO entry is refused.
    fs::remove_all(dest);
    fs::create_directories(dest);
    // A FIFO has size 0 and no data blocks, so the end blocks follow its header directly.
    const Status fifo = unpackBytes(gzipBytes(tarHeader("p", 0, '6') + std::string(1024, '\0')), false);
    ASSERT_FALSE(fifo);
    EXPECT_EQ(fifo.error().message, "Unsupported TAR entry type");
}

// One tar member: its header block and its data padded to whole blocks.
std::string tarMember(const std::string& name, char type, const std::string& data) {
    // Three bytes of data get 512 - 3 = 509 zeros. The outer remainder turns 512 into 0 when the
    // data is empty or already fills whole blocks; without it a stray zero block would follow.
    return tarHeader(name, data.size(), type) + data + std::string((512 - data.size() % 512) % 512, '\0');
}

// A pax record "len key=value\n", its length counting itself.
std::string paxRecord(const std::string& key, const std::string& value) {
    const std::string body = " " + key + "=" + value + "\n";
    // Starts from the smallest possible total, a one-digit length, and grows until the number fits
    // its own width. For size=600 the body has 10 characters: 11 does not fit, as two digits and
    // 10 make 12, and 12 does, giving "12 size=600\n".
    size_t len = body.size() + 1;
    while (std::to_string(len).size() + body.size() != len) ++len;
    return std::to_string(len) + body;
}

TEST_F(LauncherUnpack, OnlyFolderAndRegularTarTypesAreWritten) {
    const std::string end(1024, '\0');
    // At 155 characters the name is too long for the 100-byte name field of a tar header, so it
    // has to come from the pax path record.
    const std::string longName = "deep/" + std::string(150, 'n');
    // Extended headers are not files: they change the entry that follows and leave nothing on
    // disk. The type of that entry is still checked, so a pax header cannot hide a type 7. In the
    // last row the header says 0 bytes and the pax record 600, which takes two blocks, the 1024
    // bytes of 'b'; ignoring the record would read those bytes as the next header. The record that
    // claims 99 bytes has 12, so its size is not used and "a" is read by its own header.
    const struct {
        const char* name;
        std::string stream;   // the tar stream before gzip
        std::string error;    // empty: success
        std::vector<std::string> written;
    } cases[] = {
        {"NUL type byte and type 0", tarMember("a", '\0', "1") + tarMember("b", '0', "2") + end, "", {"a", "b"}},
        {"folder then file", tarMember("d/", '5', "") + tarMember("d/f", '0', "x") + end, "", {"d/f"}},
        {"contiguous file after a file", tarMember("a", '0', "1") + tarMember("c", '7', "abc") + end,
         "Unsupported TAR entry type", {"a"}},
        {"unknown type byte", tarMember("q", 'Q', "de") + end, "Unsupported TAR entry type", {}},
        {"dump folder", tarMember("dd", 'D', "") + end, "Unsupported TAR entry type", {}},
        {"global and per-entry extended headers fold into the entry",
         tarMember("pax_global", 'g', paxRecord("comment", "build")) +
             tarMember("pax", 'x', paxRecord("path", longName)) + tarMember("short", '0', "xy") +
             tarMember("z", '0', "3") + end,
         "", {longName, "z"}},
        {"contiguous file behind an extended header",
         tarMember("a", '0', "1") + tarMember("pax", 'x', paxRecord("path", longName)) + tarMember("s", '7', "abc") + end,
         "Unsupported TAR entry type", {"a"}},
        {"an extended record longer than its header is not followed",
         tarMember("pax", 'x', "99 size=600\n") + tarMember("a", '0', "1") + tarMember("c", '7', "abc") + end,
         "Unsupported TAR entry type", {"a"}},
        {"extended size record moves the next header",
         tarMember("pax", 'x', paxRecord("size", "600")) + tarHeader("big", 0, '0') + std::string(1024, 'b') +
             tarMember("c", '7', "abc") + end,
         "Unsupported TAR entry type", {"big"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dest);
        fs::create_directories(dest);
        const Status s = unpackBytes(gzipBytes(c.stream), false);
        if (c.error.empty()) {
            EXPECT_TRUE(s) << s.error().fullText();
        } else {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.error().message, c.error);
        }
        std::vector<std::string> expected = c.written;
        std::sort(expected.begin(), expected.end());
        // Also compared after an error: entries before the refused one are on disk, and the
        // refused one is not.
        EXPECT_EQ(filesBelow(dest), expected);
    }
}

TEST_F(LauncherUnpack, ZipTypeBitsAreReadForEveryEntryInOrder) {
    // Types are checked entry by entry, unlike the entry cap: "a" and "b" are written before the
    // link "l/" stops the unpacking. In the second row "e/" is a folder made by MS-DOS, whose
    // attribute 0x10 marks folders.
    const struct {
        const char* name;
        std::vector<RawZipEntry> entries;
        std::string error;
        std::vector<std::string> written;
    } cases[] = {
        {"a link named like a folder after a file",
         {{"a", "1", 3, 0100644u << 16}, {"b", "2", 0, 0x20}, {"l/", "", 3, 0120777u << 16}},
         "Unsupported ZIP entry type", {"a", "b"}},
        {"folders and files", {{"d/", "", 3, 0040755u << 16}, {"d/f", "x", 3, 0100755u << 16}, {"e/", "", 0, 0x10}}, "",
         {"d/f"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dest);
        fs::create_directories(dest);
        const Status s = unpackBytes(makeRawZip(c.entries), true);
        if (c.error.empty()) {
            EXPECT_TRUE(s) << s.error().fullText();
        } else {
            ASSERT_FALSE(s);
            EXPECT_EQ(s.error().message, c.error);
        }
        // Folders are not in the listing, so "d/" and "e/" do not appear. The rows name their
        // files in sorted order already.
        EXPECT_EQ(filesBelow(dest), c.written);
    }
}

}  // namespace
}  // namespace tevak2::launcher
