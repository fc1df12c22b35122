/*
 * Turns values into little-endian bytes and back, and replaces files so that a crash leaves either
 * the old contents or the new. Whole-file writes go through atomicWrite, which makes the parent
 * folders and then drives an AtomicFileStream: its constructor opens the temporary, write fills
 * it, and commit syncs it and renames it over the target. The stream keeps its state in fd_, where
 * -1 means that it failed or is finished. Leftover temporaries are removed separately, and damaged
 * files are kept by a hard link or, failing that, by a copy written the same atomic way.
 */
#include "world/ByteIO.h"

#include "util/Log.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevak2 {

void ByteWriter::u16(uint16_t v)
{
    data.push_back(static_cast<uint8_t>(v));
    data.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::u64(uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        data.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v)
{
    u32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::str(std::string_view s)
{
    // A string of 70,000 bytes gets the prefix 65,535. Without the cut the cast would wrap to
    // 4,464, and a reader would take the remaining text for the next fields.
    const size_t n = s.size() < 0xFFFF ? s.size() : 0xFFFF;
    u16(static_cast<uint16_t>(n));
    data.insert(data.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

bool ByteReader::ok(size_t n) const
{
    // Compared with what is left rather than as pos + n, which could wrap for a huge n.
    return n <= remaining();
}

uint8_t ByteReader::u8()
{
    if (pos >= size) {
        // pos stays put, so the wider reads built on this fill their missing high bytes with 0,
        // and the flag stays set through later reads.
        overran = true;
        return 0;
    }
    return data[pos++];
}

uint16_t ByteReader::u16()
{
    // Two statements, because the order of two u8() calls within one expression is not fixed and
    // the low byte has to be read first.
    uint16_t v = u8();
    v = static_cast<uint16_t>(v | (u8() << 8));
    return v;
}

uint32_t ByteReader::u32()
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(u8()) << (8 * i);
    return v;
}

uint64_t ByteReader::u64()
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(u8()) << (8 * i);
    return v;
}

float ByteReader::f32()
{
    return std::bit_cast<float>(u32());
}

std::string ByteReader::str()
{
    const size_t n = u16();
    // A prefix of 10 with 4 bytes left gives a 4-byte string, sets overran and leaves pos at the
    // end.
    const size_t take = n < remaining() ? n : remaining();
    if (take < n)
        overran = true;
    std::string s(reinterpret_cast<const char*>(data) + pos, take);
    pos += take;
    return s;
}

namespace {

bool removeTemporaryFile(const std::string& tmp)
{
    struct stat st {};
    // lstat looks at the link itself, and unlink removes it without touching its target. A folder
    // or device under this name is left alone.
    if (::lstat(tmp.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        return false;
    if (::unlink(tmp.c_str()) != 0)
        return false;
    logInfo("files: removed %s left by an interrupted write", tmp.c_str());
    return true;
}

} // namespace

bool removeStaleTemporary(const std::string& path)
{
    return removeTemporaryFile(path + ".tmp");
}

int removeStaleTemporaries(const std::string& folder)
{
    // Bounded: the game's own folders hold a few dozen entries.
    constexpr int kMaxEntries = 100000;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    int removed = 0, seen = 0;
    // A folder that cannot be opened sets ec and gives 0; an error midway keeps the count so far.
    // The cap counts entries looked at, not files removed.
    for (; !ec && it != std::filesystem::directory_iterator() && seen < kMaxEntries; it.increment(ec), ++seen) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == ".tmp" && removeTemporaryFile(p.string()))
            ++removed;
    }
    return removed;
}

void removeLinkedTemp(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(path.c_str());
}

namespace {

bool writeAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        // write may take fewer bytes than asked: if 4,096 of 10,000 are taken, the next round
        // starts there with 5,904 left. An n of 0 succeeds without a call, so empty files work.
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

void syncFolder(const std::string& path)
{
    const int dfd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool createFoldersDurably(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The folders that do not exist yet, deepest first.
    std::vector<fs::path> missing;
    // Where only saves exists, saves/w1/region collects itself and then saves/w1. This has to run
    // before create_directories, after which nothing would be missing.
    for (fs::path p = fs::path(path).lexically_normal(); !p.empty(); p = p.parent_path()) {
        if (fs::exists(fs::symlink_status(p, ec)))
            break;
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec))
        return false;
    // Shallowest first: a new folder's entry is on disk before the entries inside it.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const fs::path parent = it->parent_path();
        syncFolder(parent.empty() ? std::string(".") : parent.string());
    }
    return true;
}

bool atomicFileWrite(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return atomicFileWrite(path, bytes, {});
}

namespace {

// The failure's reason as the system words it, with the step that met it.
bool atomicWriteFailed(std::string* why, const char* step, int err)
{
    if (why) {
        why->assign(step);
        why->append(": ");
        why->append(std::strerror(err));
    }
    return false;
}

bool atomicWrite(const std::string& path, const std::vector<uint8_t>& bytes,
                 const std::function<void()>& beforeReplace, std::string* why, bool ownerOnly)
{
    namespace fs = std::filesystem;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !createFoldersDurably(parent.string())) {
        // createFoldersDurably reports just success or failure, so the creation is tried again to
        // get the system's error; ENOTDIR stands in when this second try reports none.
        std::error_code ec;
        fs::create_directories(parent, ec);
        return atomicWriteFailed(why, "cannot create the folder", ec ? ec.value() : ENOTDIR);
    }
    AtomicFileStream out(path, ownerOnly);
    if (out.write(bytes.data(), bytes.size()) && out.commit(beforeReplace))
        return true;
    if (why)
        *why = out.why();
    return false;
}

} // namespace

bool atomicFileWrite(const std::string& path, const std::vector<uint8_t>& bytes,
                     const std::function<void()>& beforeReplace, std::string* why)
{
    return atomicWrite(path, bytes, beforeReplace, why, false);
}

bool atomicSecretFileWrite(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why)
{
    return atomicWrite(path, bytes, {}, why, true);
}

AtomicFileStream::AtomicFileStream(const std::string& path, bool ownerOnly) : path_(path), tmp_(path + ".tmp")
{
    removeLinkedTemp(tmp_);
    // A leftover temporary may be open elsewhere or wider than owner-only:
    // a secret never goes into it.
    if (ownerOnly && ::unlink(tmp_.c_str()) != 0 && errno != ENOENT) {
        why_ = std::string("cannot remove the old temporary file: ") + std::strerror(errno);
        return;
    }
    // O_NOFOLLOW as well: a link planted after the check above must not be written through either.
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (ownerOnly ? O_EXCL : O_TRUNC);
    // The mode counts only when open creates the file. O_EXCL makes sure of that for a secret by
    // failing if the name exists again, while a reused ordinary temporary keeps the mode it had.
    fd_ = ::open(tmp_.c_str(), flags, ownerOnly ? 0600 : 0666);
    if (fd_ < 0)
        why_ = std::string("cannot create the file: ") + std::strerror(errno);
}

AtomicFileStream::~AtomicFileStream()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tmp_.c_str());
    }
}

// A temporary that could not be completed only takes room.
bool AtomicFileStream::fail(const char* step, int err)
{
    // The caller passes errno in as err because close and unlink may overwrite it.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    ::unlink(tmp_.c_str());
    why_.assign(step);
    why_.append(": ");
    why_.append(std::strerror(err));
    return false;
}

bool AtomicFileStream::write(const uint8_t* bytes, size_t size)
{
    if (fd_ < 0)
        return false;
    return writeAll(fd_, bytes, size) || fail("cannot write", errno);
}

bool AtomicFileStream::commit(const std::function<void()>& beforeReplace)
{
    if (fd_ < 0)
        return false;
    // Has to come before the rename, or a crash could leave the target's name on a file whose
    // bytes had not reached the disk.
    if (::fsync(fd_) != 0)
        return fail("cannot write", errno);
    // fd_ is given up before close so that the destructor cannot close the descriptor a second
    // time. It then no longer removes the temporary either, so the failure paths below do it
    // themselves.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp_.c_str());
        why_ = std::string("cannot write: ") + std::strerror(err);
        return false;
    }
    if (beforeReplace)
        beforeReplace();
    // The temporary lies beside path, so the rename stays within one folder and swaps the name in
    // a single step. If it fails, beforeReplace has already run.
    if (::rename(tmp_.c_str(), path_.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp_.c_str());
        why_ = std::string("cannot replace the file: ") + std::strerror(err);
        return false;
    }
    const std::string parent = std::filesystem::path(path_).parent_path().string();
    // Puts the rename itself on disk. syncFolder ignores errors, so a failed folder sync does not
    // turn the result into false.
    syncFolder(parent.empty() ? std::string(".") : parent);
    return true;
}

namespace {

constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // One round per bit of the index: for 0x80 the first seven shift it down to 1 and the
        // eighth gives 0xEDB88320.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}();

// Where a hard link is not had, larger files are not copied into memory.
constexpr off_t kMaxCopiedDamagedBytes = 1073741824;

bool copyFileBytes(const std::string& from, const std::string& to)
{
    const int fd = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), block, block + n);
    }
    ::close(fd);
    return atomicFileWrite(to, bytes);
}

} // namespace

std::string keptCopyName(const std::string& path, const char* kind, int n)
{
    // The first copy has no number: n = 1 gives "<path>.damaged", n = 3 gives "<path>.damaged-3".
    return n < 2 ? path + kind : path + kind + "-" + std::to_string(n);
}

std::string damagedCopyName(const std::string& path, int n)
{
    return keptCopyName(path, ".damaged", n);
}

uint32_t crc32(const uint8_t* bytes, size_t size)
{
    // The starting ones make leading zero bytes count towards the result; an empty range gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = kCrcTable[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string keepCopy(const std::string& path, const char* kind)
{
    struct stat current {};
    if (::lstat(path.c_str(), &current) != 0 || !S_ISREG(current.st_mode))
        return {};
    int n = 1;
    struct stat st {};
    for (; n <= kMaxDamagedCopies && ::lstat(keptCopyName(path, kind, n).c_str(), &st) == 0; ++n) {
        // An earlier run already kept this very file.
        if (st.st_dev == current.st_dev && st.st_ino == current.st_ino)
            return keptCopyName(path, kind, n);
    }
    if (n > kMaxDamagedCopies)
        return {};
    const std::string kept = keptCopyName(path, kind, n);
    // A link shares the file's inode, so when an atomic write later renames a new file over path,
    // the kept name still holds the old bytes. The copy is tried when linking fails and the size
    // is within the cap.
    if (::link(path.c_str(), kept.c_str()) == 0 ||
        (current.st_size <= kMaxCopiedDamagedBytes && copyFileBytes(path, kept))) {
        syncFolder(std::filesystem::path(path).parent_path().string());
        return kept;
    }
    return {};
}

std::string keepDamagedCopy(const std::string& path)
{
    return keepCopy(path, ".damaged");
}

} // namespace tevak2
