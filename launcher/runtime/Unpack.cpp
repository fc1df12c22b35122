/*
 * Unpacks a ZIP or TAR update from a file descriptor into a folder with libarchive, refusing
 * links, special files, unsafe names and anything over the limits. Both formats take two passes:
 * the first reads what libarchive smooths over, the stored modes or type bytes, and the second
 * writes the entries, so the descriptor is rewound in between. Each name goes through entry_path
 * before it touches the disk. One Unpacker carries the remaining size budget and the folders to
 * sync across all entries. A separate function hashes a single executable straight from an archive
 * in memory.
 */
#include "runtime/Unpack.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "runtime/AtomicFile.h"
#include "runtime/Download.h"
#include "runtime/Text.h"

namespace fs = std::filesystem;

namespace tevak2::launcher {

namespace {

// Freeing the reader leaves a descriptor opened through archive_read_open_fd open, which lets a
// second reader use it after a rewind.
struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ArchiveFree>;

Error readerError(archive* a) {
    const char* text = archive_error_string(a);
    return makeError(text ? text : "the archive could not be read");
}

// Every folder the unpack created, synced at the end so a crash cannot lose
// the names of files whose data already reached the disk.
struct Unpacker {
    const fs::path& destination;
    // Bytes that all files together may still take; writeFile lowers it by each declared size
    // before writing.
    std::uint64_t budgetLeft;
    std::set<fs::path> folders;

    Status makeFolders(const fs::path& dir) {
        std::vector<fs::path> missing;
        // Collects from the deepest folder upwards and creates in reverse: for a/b the list is
        // a/b, a, and a is made first. The destination itself is not created here.
        for (fs::path p = dir; p != destination && p.has_relative_path(); p = p.parent_path()) missing.push_back(p);
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            // An existing name is normal, since earlier entries share folders. The lstat below
            // then looks at the name itself and does not follow a link.
            if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) return makeError(systemText(errno));
            // Only a real folder may hold entries; anything else at that name fails below.
            struct stat st {};
            if (::lstat(it->c_str(), &st) != 0) return makeError(systemText(errno));
            if (!S_ISDIR(st.st_mode)) return makeError(systemText(ENOTDIR));
            folders.insert(*it);
            // The parent is synced too, because it is the parent that records the new folder's
            // name.
            folders.insert(it->parent_path());
        }
        folders.insert(destination);
        return success();
    }

    Status writeFile(archive* a, const fs::path& relative, std::uint64_t size, unsigned mode) {
        // Compared before subtracting, since the unsigned budget would wrap round to a huge value.
        if (size > budgetLeft) return makeError("The expanded update exceeds its size limit");
        budgetLeft -= size;
        const fs::path path = destination / relative;
        if (!path.has_parent_path()) return makeError("Invalid archive entry parent");
        if (Status s = makeFolders(path.parent_path()); !s) return s;

        // O_EXCL makes a second entry of the same name fail instead of overwriting the first, and
        // neither flag lets a link at that name be written through.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return makeError(systemText(errno));
        Status copied = copyData(a, fd, size);
        // Only the execute bits come from the archive: 0755 and 04777 both end as 0755, 0600 as
        // 0644. fchmod is needed because the umask trims the mode given to open.
        if (copied && ::fchmod(fd, 0644 | (mode & 0111)) != 0) copied = makeError(systemText(errno));
#ifndef __linux__
        if (copied && ::fsync(fd) != 0) copied = makeError(systemText(errno));
#endif
        // The descriptor is closed after a failed copy as well, but the first error is the one
        // reported.
        if (::close(fd) != 0 && copied) copied = makeError(systemText(errno));
        return copied;
    }

    static Status copyData(archive* a, int fd, std::uint64_t size) {
        std::vector<char> buf(65536);
        std::uint64_t total = 0;
        // One byte past the declared size is enough to tell a longer entry.
        while (total <= size) {
            // For a declared size of 10 the first read asks for 11 bytes. Getting 10 leads to one
            // more read of 1 byte that must find the end; getting 11 ends the loop with a total
            // that does not match.
            const std::uint64_t want = std::min<std::uint64_t>(buf.size(), size + 1 - total);
            const la_ssize_t n = archive_read_data(a, buf.data(), static_cast<size_t>(want));
            if (n < 0) return readerError(a);
            if (n == 0) break;
            if (!writeAll(fd, std::string_view(buf.data(), static_cast<size_t>(n)))) return makeError(systemText(errno));
            total += static_cast<std::uint64_t>(n);
        }
        // Catches entries that are too short as well as too long, so the bytes written equal the
        // size charged to the budget.
        if (total != size) return makeError("Unexpected archive entry length");
        return success();
    }

    // One file-system sync on Linux costs far less than a sync per file.
    void syncFolders() const {
#ifdef __linux__
        // Covers the contents of the files, which are not synced one by one on Linux; it has to
        // follow the last write.
        if (const int fd = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
#endif
        for (const fs::path& dir : folders) {
            const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) continue;
            ::fsync(fd);
            ::close(fd);
        }
    }
};

Reader openZip() {
    Reader a(archive_read_new());
    // The seekable reader works from the central directory at the end of the file, so the
    // descriptor must allow seeking.
    archive_read_support_format_zip_seekable(a.get());
    return a;
}

// Runs before anything is written, so an archive with too many entries leaves no files behind.
// With a cap of 50000 it is entry 50001 that fails. Reading moves the descriptor, which the caller
// rewinds.
Status countZipEntries(int fd, std::uint32_t cap) {
    Reader a = openZip();
    if (archive_read_open_fd(a.get(), fd, 65536) != ARCHIVE_OK) return readerError(a.get());
    std::uint64_t count = 0;
    archive_entry* entry = nullptr;
    // Header errors are left to the second pass, which reports them in entry order.
    for (int r = archive_read_next_header(a.get(), &entry); r == ARCHIVE_OK || r == ARCHIVE_WARN;
         r = archive_read_next_header(a.get(), &entry)) {
        if (++count > cap) return makeError("The update archive has too many files");
    }
    return success();
}

// A ZIP of no entries is only its end record, which the reader does not take
// for an archive at all.
bool isEmptyZip(int fd) {
    struct stat st {};
    // The end record has 22 fixed bytes and a comment whose 16-bit length allows at most 65535
    // more.
    if (::fstat(fd, &st) != 0 || st.st_size < 22 || st.st_size > 22 + 65535) return false;
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    if (::pread(fd, bytes.data(), bytes.size(), 0) != st.st_size) return false;
    const auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    // Both entry counts, for this disk and in total, must be zero, and the comment must reach
    // exactly to the end of the file, so no other data can hide in it.
    return bytes.compare(0, 4, "PK\x05\x06") == 0 && u16(8) == 0 && u16(10) == 0 &&
           u16(20) == bytes.size() - 22;
}

// The stored mode of every central-directory entry, by name in directory
// order (0: none stored). The reader turns any entry whose name ends in "/"
// into a folder, links included, so the type test reads the stored bits.
// Empty when the directory cannot be read plainly (ZIP64 records, for one).
std::map<std::string, std::deque<unsigned>> zipStoredModes(int fd) {
    std::map<std::string, std::deque<unsigned>> modes;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 22) return modes;
    // The end record lies within the last 65557 bytes, so no more than that is read. pread leaves
    // the file position alone.
    const size_t tail = static_cast<size_t>(std::min<off_t>(st.st_size, 22 + 65535));
    std::string end(tail, '\0');
    if (::pread(fd, end.data(), tail, st.st_size - static_cast<off_t>(tail)) != static_cast<ssize_t>(tail)) return modes;
    const size_t eocd = end.rfind(std::string_view("PK\x05\x06", 4));
    if (eocd == std::string::npos || eocd + 22 > end.size()) return modes;
    const auto u16 = [](const std::string& b, size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(b[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
    };
    const auto u32 = [&](const std::string& b, size_t at) {
        return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
    };
    const unsigned count = u16(end, eocd + 10);
    const std::uint32_t size = u32(end, eocd + 12), offset = u32(end, eocd + 16);
    // The all-ones values mean that the real figures are in ZIP64 records. The 64 MiB bound limits
    // the allocation below, and the sum is taken in 64 bits so it cannot wrap.
    if (count == 0xFFFF || size == 0xFFFFFFFFu || offset == 0xFFFFFFFFu || size > (64u << 20) ||
        static_cast<std::uint64_t>(offset) + size > static_cast<std::uint64_t>(st.st_size))
        return modes;
    std::string dir(size, '\0');
    if (::pread(fd, dir.data(), size, offset) != static_cast<ssize_t>(size)) return {};
    size_t at = 0;
    for (unsigned i = 0; i < count; ++i) {
        // A malformed entry throws away the modes gathered so far as well, so every entry then
        // falls back to the mode the reader reports.
        if (at + 46 > dir.size() || dir.compare(at, 4, std::string_view("PK\x01\x02", 4)) != 0) return {};
        // The high byte names the system that made the entry, 3 for Unix and 0 for DOS, and
        // decides how the external attributes are read.
        const unsigned system = u16(dir, at + 4) >> 8;
        const size_t nameLen = u16(dir, at + 28), rest = nameLen + u16(dir, at + 30) + u16(dir, at + 32);
        const std::uint32_t ext = u32(dir, at + 38);
        if (at + 46 + rest > dir.size()) return {};
        unsigned mode = 0;
        if (ext != 0 && system == 3) {
            // Unix keeps the mode in the upper 16 bits: 0x81ED0000 gives 0x81ED, which is 0100755,
            // a regular file with execute rights.
            mode = ext >> 16;
        } else if (ext != 0 && system == 0) {
            // DOS attributes have only a folder bit and a read-only bit to go by. The read-only
            // mask clears the type bits too: 0100664 becomes 0444, which unpackZip accepts as an
            // entry without a type.
            mode = (ext & 0x10) ? 0040775 : 0100664;
            if (ext & 0x01) mode &= 0555;
        }
        // Names may repeat, so each keeps a queue of modes in directory order.
        modes[dir.substr(at + 46, nameLen)].push_back(mode);
        // 46 is the fixed part of a directory record; the name, extra field and comment follow it.
        at += 46 + rest;
    }
    return modes;
}

Status unpackZip(int fd, Unpacker& u, const UnpackLimits& limits) {
    if (isEmptyZip(fd)) return success();
    std::map<std::string, std::deque<unsigned>> stored = zipStoredModes(fd);
    if (Status s = countZipEntries(fd, limits.entryCap); !s) return s;
    if (::lseek(fd, 0, SEEK_SET) != 0) return makeError(systemText(errno));

    Reader a = openZip();
    if (archive_read_open_fd(a.get(), fd, 65536) != ARCHIVE_OK) return readerError(a.get());
    archive_entry* entry = nullptr;
    while (true) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // A warning still comes with a usable entry; only worse results end the unpack.
        if (r < ARCHIVE_WARN) return readerError(a.get());
        const char* raw = archive_entry_pathname(entry);
        const std::string name = raw ? raw : "";
        Result<fs::path> rel = entry_path(name);
        if (!rel) return rel.error();
        unsigned mode = archive_entry_mode(entry);
        // Taking the front of the queue pairs a repeated name with its own record, not with the
        // first one again.
        if (auto own = stored.find(name); own != stored.end() && !own->second.empty()) {
            mode = own->second.front();
            own->second.pop_front();
        }
        if (mode == 0) mode = 0644;
        // A symbolic link stored as 0120777 leaves 0120000 here and is refused, even if its name
        // ends in "/". Type 0 passes, as many archives store no type.
        const unsigned type = mode & 0170000;
        if (type != 0 && type != 0040000 && type != 0100000) return makeError("Unsupported ZIP entry type");
        // The trailing slash decides that an entry is a folder, not its mode.
        if (name.ends_with('/')) {
            if (Status s = u.makeFolders(u.destination / rel.value()); !s) return s;
            continue;
        }
        // An entry without a size counts as empty, so copyData fails it if any data follows.
        // Negative sizes are raised to 0 below, before the cast could make them enormous.
        const la_int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        if (Status s = u.writeFile(a.get(), rel.value(), static_cast<std::uint64_t>(std::max<la_int64_t>(size, 0)), mode); !s)
            return s;
    }
    return success();
}

// The reader takes contiguous files and unknown type bytes for regular files,
// so a first pass over the decompressed stream notes each entry's own type
// byte, keyed by where its headers (extension headers included) begin.
class TarTypeScan {
public:
    explicit TarTypeScan(archive* a) : a_(a), buf_(65536) {}

    // Stops at the first entry the unpack refuses anyway, at the end, or once
    // the caps are passed; entries after that point are not noted.
    std::map<std::uint64_t, char> run(const UnpackLimits& limits) {
        std::map<std::uint64_t, char> types;
        std::uint64_t declared = 0;
        // State that lasts from one header to the next: a set is the run of extension headers in
        // front of an entry together with the entry's own header.
        std::uint64_t paxSize = 0, setStart = 0;
        bool hasPaxSize = false, inSet = false;
        char h[512];
        while (types.size() <= limits.entryCap && read(h, sizeof h)) {
            // A block of zeros marks the end of a TAR archive.
            if (std::all_of(h, h + sizeof h, [](char c) { return c == '\0'; })) break;
            const std::optional<std::uint64_t> size = sizeField(h + 124);
            if (!size) break;
            // The position has already moved past this header, hence the subtraction. An extension
            // header at 1024 with 100 bytes of records puts the entry's own header at 2048, yet
            // the type is noted under 1024, the position unpackTar looks up.
            if (!inSet) setStart = at_ - sizeof h;
            inSet = true;
            const char type = h[156];
            // Data fills whole blocks of 512 bytes: 100 becomes 512, 513 becomes 1024 and 0 stays
            // 0.
            const std::uint64_t padded = (*size + 511) / 512 * 512;
            // The test for zero comes first because strchr also finds the terminator, which would
            // make an old-style regular file look like an extension header.
            if (type != '\0' && std::strchr("xXgLKAV", type)) {
                if (type == 'x' || type == 'X') {
                    // The records are held in memory, so a larger header ends the scan.
                    if (*size > (1u << 20)) break;
                    std::string records(static_cast<size_t>(*size), '\0');
                    if (!read(records.data(), records.size()) || !skip(padded - *size)) break;
                    if (std::optional<std::uint64_t> s = paxSizeRecord(records)) {
                        paxSize = *s;
                        hasPaxSize = true;
                    }
                } else if (!skip(padded)) {
                    break;
                }
                // The set stays open, so the next header keeps the same starting position.
                continue;
            }
            // Noted before the checks below can stop the scan, so unpackTar still learns the type
            // of the entry that stopped it.
            types[setStart] = type;
            inSet = false;
            // A size from the extended records replaces the header's own, which cannot hold every
            // size. It counts for this entry alone and is dropped right after.
            const std::uint64_t dataSize = hasPaxSize ? paxSize : *size;
            hasPaxSize = false;
            // A folder's declared size is not data every reader skips alike.
            if (type == '5' ? dataSize != 0 : type != '0' && type != '\0') break;
            if ((declared += dataSize) > limits.expansionBudget) break;
            if (!skip((dataSize + 511) / 512 * 512)) break;
        }
        return types;
    }

private:
    // Refills only when the buffer is used up. The end of the stream and a read error both return
    // false; either one ends the scan and keeps the types noted so far.
    bool fill() {
        if (pos_ < len_) return true;
        const la_ssize_t n = archive_read_data(a_, buf_.data(), buf_.size());
        if (n <= 0) return false;
        pos_ = 0;
        len_ = static_cast<size_t>(n);
        return true;
    }
    bool read(char* out, size_t n) {
        while (n > 0) {
            if (!fill()) return false;
            const size_t k = std::min(n, len_ - pos_);
            std::memcpy(out, buf_.data() + pos_, k);
            out += k;
            n -= k;
            pos_ += k;
            // Counts decompressed bytes handed out, not bytes read from the file, so it matches
            // header positions within the TAR stream.
            at_ += k;
        }
        return true;
    }
    bool skip(std::uint64_t n) {
        while (n > 0) {
            if (!fill()) return false;
            const size_t k = static_cast<size_t>(std::min<std::uint64_t>(n, len_ - pos_));
            n -= k;
            pos_ += k;
            at_ += k;
        }
        return true;
    }
    static std::optional<std::uint64_t> sizeField(const char* f) {
        std::uint64_t v = 0;
        // A set high bit marks a binary size, with the other 11 bytes holding the number, highest
        // first. Otherwise the field is octal text: "00000000144" is 100.
        if (static_cast<unsigned char>(f[0]) & 0x80) {
            for (int i = 1; i < 12; ++i) {
                // A value already using its top byte would lose it in the next shift, so the size
                // is reported as unreadable.
                if (v >> 56) return std::nullopt;
                v = v << 8 | static_cast<unsigned char>(f[i]);
            }
            return v;
        }
        int i = 0;
        while (i < 12 && f[i] == ' ') ++i;
        for (; i < 12 && f[i] >= '0' && f[i] <= '7'; ++i) v = v * 8 + static_cast<unsigned>(f[i] - '0');
        return v;
    }
    // "len key=value\n" records; the last "size" wins.
    static std::optional<std::uint64_t> paxSizeRecord(std::string_view r) {
        std::optional<std::uint64_t> size;
        while (!r.empty()) {
            size_t len = 0, i = 0;
            while (i < r.size() && r[i] >= '0' && r[i] <= '9') len = len * 10 + static_cast<size_t>(r[i++] - '0');
            // The length counts its own digits, the space and the newline: "13 size=1000" and its
            // newline make 13 bytes. A length that does not fit ends the parsing and keeps the
            // size found before it.
            if (len <= i || len > r.size() || i >= r.size() || r[i] != ' ') break;
            const std::string_view rec = r.substr(i + 1, len - i - 1);
            if (rec.starts_with("size=")) {
                std::uint64_t v = 0;
                for (size_t k = 5; k < rec.size() && rec[k] >= '0' && rec[k] <= '9'; ++k) v = v * 10 + static_cast<unsigned>(rec[k] - '0');
                size = v;
            }
            r.remove_prefix(len);
        }
        return size;
    }

    // Borrowed from the caller's Reader, which must outlive the scan.
    archive* a_;
    std::vector<char> buf_;
    size_t pos_ = 0, len_ = 0;
    std::uint64_t at_ = 0;
};

std::map<std::uint64_t, char> tarEntryTypes(int fd, const UnpackLimits& limits) {
    Reader a(archive_read_new());
    archive_read_support_filter_gzip(a.get());
    // The raw format presents the decompressed stream as one entry, which gives the scan the TAR
    // headers as plain bytes.
    archive_read_support_format_raw(a.get());
    archive_entry* entry = nullptr;
    // No error is reported here; with an empty map the second pass relies on the reader's own
    // types and meets the same trouble itself.
    if (archive_read_open_fd(a.get(), fd, 65536) != ARCHIVE_OK ||
        archive_read_next_header(a.get(), &entry) != ARCHIVE_OK)
        return {};
    return TarTypeScan(a.get()).run(limits);
}

Status unpackTar(int fd, Unpacker& u, const UnpackLimits& limits) {
    const std::map<std::uint64_t, char> types = tarEntryTypes(fd, limits);
    if (::lseek(fd, 0, SEEK_SET) != 0) return makeError(systemText(errno));
    Reader a(archive_read_new());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_fd(a.get(), fd, 65536) != ARCHIVE_OK) return readerError(a.get());
    archive_entry* entry = nullptr;
    std::uint64_t count = 0;
    while (true) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        // Counted during the unpack, unlike for ZIP, so files from before the cap are already on
        // disk when this fails.
        if (++count > limits.entryCap) return makeError("The update archive has too many files");
        if (r < ARCHIVE_WARN) return readerError(a.get());
        const char* raw = archive_entry_pathname(entry);
        Result<fs::path> rel = entry_path(raw ? raw : "");
        if (!rel) return rel.error();
        // The reader gives the position where the entry's headers begin, the same key the scan
        // used. An entry the scan did not reach is judged by the reader's type alone.
        const auto own = types.find(static_cast<std::uint64_t>(archive_read_header_position(a.get())));
        // '0' and a zero byte mean a regular file and '5' a folder. A contiguous file, type '7',
        // is refused here although the reader would call it regular.
        if (own != types.end() && own->second != '0' && own->second != '\0' && own->second != '5')
            return makeError("Unsupported TAR entry type");
        const unsigned type = archive_entry_filetype(entry);
        if (type == AE_IFDIR && !archive_entry_hardlink(entry)) {
            if (Status s = u.makeFolders(u.destination / rel.value()); !s) return s;
            continue;
        }
        // A hard link arrives as a regular entry that names a target.
        if (type != AE_IFREG || archive_entry_hardlink(entry) || archive_entry_symlink(entry))
            return makeError("Unsupported TAR entry type");
        const la_int64_t size = archive_entry_size(entry);
        if (Status s = u.writeFile(a.get(), rel.value(), static_cast<std::uint64_t>(std::max<la_int64_t>(size, 0)),
                                   archive_entry_perm(entry));
            !s)
            return s;
    }
    return success();
}

}  // namespace

// Turns an archive name into a relative path that stays below the folder it is joined to. Empty
// and "." parts are dropped, so "bin//./game" gives bin/game, while "a/../b" is refused outright
// instead of being resolved. A name such as "./" gives an empty path, which stands for the
// destination itself.
Result<fs::path> entry_path(std::string_view name) {
    fs::path result;
    const auto unsafe = [&] { return makeError("Unsafe archive entry: " + std::string(name)); };
    size_t start = 0;
    if (name.starts_with('/')) return unsafe();
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        const std::string_view part = name.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") return unsafe();
        if (!validUtf8(part)) return makeError("Invalid archive entry name");
        // On Windows a colon can name a drive or a stream and a backslash separates folders, so
        // the rule is the same for every platform.
        if (part.find(':') != part.npos || part.find('\\') != part.npos) return unsafe();
        // Windows drops trailing dots and spaces, so "game." and "game" would be the same file
        // there.
        if (part.back() == ' ' || part.back() == '.') return unsafe();
        result /= std::string(part);
    }
    return result;
}

bool archiveIsZip(std::string_view platform, std::string_view url) {
    if (platform.starts_with("windows")) return true;
    // The query is cut off first, so "game.zip?x=1" still counts as a ZIP. Without a "?" the whole
    // text is kept.
    const std::string_view path = url.substr(0, url.find('?'));
    return path.size() >= 4 && path.ends_with(".zip");
}

// The descriptor should stand at its beginning, since the first TAR pass reads from where it is.
// After a failure the files written so far stay in the destination, unsynced, for the caller to
// deal with.
Status unpack(int fd, const fs::path& destination, bool zip, const UnpackLimits& limits) {
    Unpacker u{destination, limits.expansionBudget, {}};
    Status s = zip ? unpackZip(fd, u, limits) : unpackTar(fd, u, limits);
    if (s) u.syncFolders();
    return s;
}

Result<std::string> executableSha256In(std::string_view archiveBytes, std::string_view executable) {
    Reader a(archive_read_new());
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_memory(a.get(), archiveBytes.data(), archiveBytes.size()) != ARCHIVE_OK)
        return readerError(a.get());
    archive_entry* entry = nullptr;
    int r = ARCHIVE_OK;
    while ((r = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || r == ARCHIVE_WARN) {
        const char* name = archive_entry_pathname(entry);
        Result<fs::path> path = entry_path(name ? name : "");
        // Both sides are compared as cleaned paths, so an entry "./game" matches "game". A name
        // that entry_path refuses is passed over here, whereas unpack fails on it.
        if (!path || path.value() != fs::path(std::string(executable)) || archive_entry_filetype(entry) != AE_IFREG)
            continue;
        std::string data;
        char buf[65536];
        la_ssize_t n = 0;
        while ((n = archive_read_data(a.get(), buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
        if (n < 0) return readerError(a.get());
        // The first matching entry decides; later ones of the same name are not read.
        return sha256Hex(data);
    }
    // The loop also ends on a damaged header, which must not be reported as a missing executable.
    if (r != ARCHIVE_EOF) return readerError(a.get());
    return makeError("The archive did not contain the game executable");
}

}  // namespace tevak2::launcher
