#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tevak2 {

// Little-endian writer of the game's binary formats.
struct ByteWriter {
    std::vector<uint8_t> data;

    void u8(uint8_t v) { data.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f32(float v);
    // u16 byte length, then the bytes; longer strings are cut to 65,535 bytes
    // so that the prefix always matches what follows.
    void str(std::string_view s);
};

// Reader over a borrowed byte range. Never fails: a byte past the end reads
// as 0 and does not advance, so callers check magic numbers and counts.
struct ByteReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    // Set once a read wanted more bytes than were left: the input was cut short.
    bool overran = false;

    ByteReader() = default;
    ByteReader(const uint8_t* d, size_t n) : data(d), size(n) {}
    explicit ByteReader(const std::vector<uint8_t>& v) : data(v.data()), size(v.size()) {}

    size_t remaining() const { return pos < size ? size - pos : 0; }
    // Whether n more bytes are there to read.
    bool ok(size_t n) const;

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    uint64_t u64();
    float f32();
    std::string str();
};

// Replaces the file at path whole or not at all: temporary "<path>.tmp",
// flush, fsync, rename, directory fsync. Creates missing parent folders.
// A temporary left by an interrupted write is truncated and reused; the
// temporary of a write that failed is removed.
bool atomicFileWrite(const std::string& path, const std::vector<uint8_t>& bytes);
// The same; beforeReplace runs once the new bytes are synced in the temporary
// file and before they replace the old file, so the old file is still in place.
// why, when given, receives the system's reason for a failure.
bool atomicFileWrite(const std::string& path, const std::vector<uint8_t>& bytes,
                     const std::function<void()>& beforeReplace, std::string* why = nullptr);
// The same for a secret: the file, and the temporary before it from its
// creation on, are readable and writable by their owner only (mode 0600).
bool atomicSecretFileWrite(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);

// The atomic writer for a file written in pieces, too large to hold whole:
// the pieces go into "<path>.tmp", each write checked; commit() syncs it,
// renames it over path and syncs the folder. The folder must exist. A stream
// destroyed uncommitted, or one whose write failed, removes its temporary and
// leaves the old file. ownerOnly: the temporary is made anew with mode 0600.
class AtomicFileStream {
public:
    explicit AtomicFileStream(const std::string& path, bool ownerOnly = false);
    ~AtomicFileStream();
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // False once any step has failed; every later write and the commit are then refused.
    bool ok() const { return fd_ >= 0; }
    bool write(const uint8_t* bytes, size_t size);
    // beforeReplace runs once the bytes are synced, with the old file still in place.
    bool commit(const std::function<void()>& beforeReplace = {});
    // The system's reason for the first failure, with the step that met it.
    const std::string& why() const { return why_; }

private:
    bool fail(const char* step, int err);

    std::string path_;
    std::string tmp_;
    std::string why_;
    int fd_ = -1;
};

// CRC-32 (the polynomial of zip and PNG) of a byte range.
uint32_t crc32(const uint8_t* bytes, size_t size);

// Copies kept per file and kind: "<path><kind>", then "<path><kind>-2", ...;
// damaged ones under the kind ".damaged".
inline constexpr int kMaxDamagedCopies = 999;
std::string keptCopyName(const std::string& path, const char* kind, int n);
std::string damagedCopyName(const std::string& path, int n);

// Keeps the bytes of a damaged regular file at path under the first free
// "<path>.damaged[-N]" name while the file stays in place (a hard link, or a
// copy where links are not had). Returns that name, the name of a kept copy
// that is already this very file, or "" when nothing could be kept.
std::string keepDamagedCopy(const std::string& path);
// The same under the first free "<path><kind>[-N]" name.
std::string keepCopy(const std::string& path, const char* kind);

// Creates the folder and any missing parents, then syncs the parent of every
// folder it created so that the new entries survive a crash; false when the
// folder cannot be made (an entry that is not a folder is in the way).
bool createFoldersDurably(const std::string& path);

// fsync of a folder, so that entries created or renamed in it are on disk; errors ignored.
void syncFolder(const std::string& path);

// Removes path when it is a symbolic link (never following it); errors ignored.
void removeLinkedTemp(const std::string& path);

// Removes the temporary "<path>.tmp" that a write of path cut off by a kill
// left behind, when it is a regular file or a link; the file it would have
// replaced stays. Returns whether one was removed (and logged).
bool removeStaleTemporary(const std::string& path);
// The same for every "*.tmp" directly in folder (not in its subfolders); the
// number removed.
int removeStaleTemporaries(const std::string& folder);

} // namespace tevak2
