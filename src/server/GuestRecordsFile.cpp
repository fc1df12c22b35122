// "guests.dat": the magic, the version, the count, one record per account
// (key, flags, dimension, place, last seen, the given items by resource id,
// from version 2 each followed by how many of it the guest held by the host's
// count), then the CRC-32 of every byte before it. Version 1 files hold no
// counts: their guests start from none.

#include "server/ReturningGuests.h"

#include "block/ItemRegistry.h"
#include "net/WireCodecs.h"
#include "util/Log.h"
#include "world/ByteIO.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace tevak2 {

namespace {

constexpr uint32_t kGuestRecordsMagic = 0x54324755u; // "T2GU"
constexpr uint32_t kGuestRecordsVersion = 2;
// Kept apart from the current version, so that raising that one does not stop version 2 files from
// being read with their counts.
constexpr uint32_t kFirstCountingVersion = 2;
// The writer clamps to this and the reader refuses anything above it, so lowering it would make
// existing files with larger counts unreadable.
constexpr uint32_t kMostHeldCount = 1u << 30;
// 16 MiB, tested before the read buffer is sized.
constexpr uint64_t kMostFileBytes = 16u << 20;
// Key, flags, dimension, three floats, last seen and item count: 56 bytes.
constexpr size_t kRecordBytes = 32 + 1 + 1 + 12 + 8 + 2; // before its items
constexpr uint8_t kPlacedFlag = 1;

std::string recordsPath(const std::string& worldFolder)
{
    return worldFolder + "/guests.dat";
}

// Field order and widths must match readRecord exactly; nothing in the record marks where a field
// begins.
void writeRecord(ByteWriter& w, const net::Key32& account, const GuestRecord& r)
{
    w.data.insert(w.data.end(), account.begin(), account.end());
    w.u8(r.placed ? kPlacedFlag : 0);
    w.u8(static_cast<uint8_t>(r.dim));
    w.f32(r.pos.x);
    w.f32(r.pos.y);
    w.f32(r.pos.z);
    w.u64(static_cast<uint64_t>(r.seen));
    // The stored count and the loop below use the same limit; if they differed, the reader would
    // take the next record's bytes for items.
    w.u16(static_cast<uint16_t>(std::min(r.given.size(), kMostGivenItems)));
    for (size_t i = 0; i < r.given.size() && i < kMostGivenItems; ++i) {
        // Items go out by name, so the file does not depend on the numeric ids of the running
        // game.
        w.str(ItemRegistry::resourceId(r.given[i]));
        const auto held = r.held.find(r.given[i]);
        // An item without a count is written as 0, which the reader turns back into no entry.
        w.u32(held != r.held.end() ? std::min(held->second, kMostHeldCount) : 0);
    }
}

// False for a record cut short or out of range.
bool readRecord(ByteReader& r, uint32_t version, net::Key32& account, GuestRecord& out)
{
    // One test covers the whole fixed part, so the reads down to the item count need no checks of
    // their own.
    if (r.remaining() < kRecordBytes)
        return false;
    std::memcpy(account.data(), r.data + r.pos, account.size());
    // The key was copied past the reader's own calls, so the position is advanced by hand.
    r.pos += account.size();
    const uint8_t flags = r.u8();
    const uint8_t dim = r.u8();
    GuestRecord g;
    g.pos.x = r.f32();
    g.pos.y = r.f32();
    g.pos.z = r.f32();
    g.seen = static_cast<int64_t>(r.u64());
    const size_t items = r.u16();
    // Unknown flag bits refuse the record, and the dimension is checked before it is cast to the
    // enum.
    if ((flags & ~kPlacedFlag) != 0 || dim >= kDimCount || items > kMostGivenItems)
        return false;
    g.placed = (flags & kPlacedFlag) != 0;
    g.dim = static_cast<DimId>(dim);
    // Only a placed guest's dimension and position are judged; an unplaced record may carry
    // whatever was written.
    if (g.placed && (!placeKeptIn(g.dim) || !net::cataclysmPositionValid(g.pos)))
        return false;
    const bool counted = version >= kFirstCountingVersion;
    for (size_t i = 0; i < items; ++i) {
        if (r.remaining() < 2)
            return false;
        const std::string name = r.str();
        const uint32_t held = counted ? r.u32() : 0;
        // Checked after both reads, so a name or a count that ran past the end is caught before it
        // is used.
        if (r.overran || held > kMostHeldCount)
            return false;
        const ItemId id = ItemRegistry::fromResourceId(name);
        // An item this registry does not know is dropped and the rest of the record stands. Its
        // count has already been read, which leaves the reader at the next item.
        if (id == ITEM_NONE)
            continue;
        g.given.push_back(id);
        // If an item is listed twice the larger count wins: 3 and then 5 gives 5.
        if (held > 0)
            g.held[id] = std::max(g.held[id], held);
    }
    // Unique removes only neighbouring repeats, hence the sort: 7, 3, 7 becomes 3, 7, 7 and then
    // 3, 7.
    std::sort(g.given.begin(), g.given.end());
    g.given.erase(std::unique(g.given.begin(), g.given.end()), g.given.end());
    out = std::move(g);
    return true;
}

} // namespace

std::vector<uint8_t> encodeGuestRecords(const GuestRecords& records)
{
    ByteWriter w;
    w.u32(kGuestRecordsMagic);
    w.u32(kGuestRecordsVersion);
    // The header must state the number of records really written, so the cap is applied before the
    // count goes out.
    const size_t n = std::min(records.byAccount.size(), kMostGuestRecords);
    w.u32(static_cast<uint32_t>(n));
    size_t written = 0;
    for (const auto& [account, r] : records.byAccount) {
        // With n at 2 the test sees 0, 1, then 2, and stops before a third record.
        if (written++ == n)
            break;
        writeRecord(w, account, r);
    }
    // The checksum is computed before its own four bytes are appended, so it covers everything
    // ahead of it.
    w.u32(crc32(w.data.data(), w.data.size()));
    return w.data;
}

// The caller's records change only on success; every refusal sets why and leaves them as they
// were. Newer is true only for an intact file of a higher version.
bool decodeGuestRecords(const uint8_t* bytes, size_t size, GuestRecords& records, std::string& why, bool& newer)
{
    newer = false;
    ByteReader r(bytes, size);
    // 16 bytes is a file with no records: magic, version, count and checksum. The size test also
    // keeps the size - 4 below from wrapping round.
    if (size < 16 || r.u32() != kGuestRecordsMagic) {
        why = "not a guest records file";
        return false;
    }
    // The checksum covers the version too: a damaged version is damage, not a newer build's file.
    ByteReader tail(bytes + size - 4, 4);
    if (tail.u32() != crc32(bytes, size - 4)) {
        why = "damaged: the checksum does not match";
        return false;
    }
    const uint32_t version = r.u32();
    if (version > kGuestRecordsVersion) {
        newer = true;
        why = "written by a newer build (version " + std::to_string(version) + ")";
        return false;
    }
    if (version == 0) {
        why = "damaged: version 0";
        return false;
    }
    // Hides the checksum from the reader, so no record can run into it and nothing may remain
    // after the last one.
    r.size = size - 4;
    const uint32_t count = r.u32();
    if (count > kMostGuestRecords) {
        why = "damaged: " + std::to_string(count) + " records";
        return false;
    }
    // Records gather here first, so a bad record halfway through leaves no partial result with the
    // caller.
    GuestRecords read;
    for (uint32_t i = 0; i < count; ++i) {
        net::Key32 account{};
        GuestRecord g;
        // A second record for the same account counts as damage, as there is no telling which one
        // holds.
        if (!readRecord(r, version, account, g) || read.byAccount.count(account) != 0) {
            why = "damaged: record " + std::to_string(i) + " of " + std::to_string(count);
            return false;
        }
        read.byAccount.emplace(account, std::move(g));
    }
    if (r.remaining() != 0) {
        why = "damaged: bytes after the last record";
        return false;
    }
    records.byAccount = std::move(read.byAccount);
    records.fileRefused = false;
    return true;
}

// Starts from empty records, so a missing file is simply a world without kept guests. A file that
// is present but unusable is either left in place or set aside, and fileRefused carries that
// choice to saveGuestRecords.
void loadGuestRecords(const std::string& worldFolder, GuestRecords& records)
{
    records = GuestRecords{};
    if (worldFolder.empty())
        return;
    const std::string path = recordsPath(worldFolder);
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link counts as a file that
    // cannot be read rather than as none.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return;
    std::vector<uint8_t> bytes;
    std::string why = "cannot be read";
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    // The file was opened at its end, so the position is its size; -1 stands for a failed open.
    const std::streamoff size = f ? static_cast<std::streamoff>(f.tellg()) : -1;
    bool newer = false;
    if (size >= 0 && static_cast<uint64_t>(size) <= kMostFileBytes) {
        bytes.resize(static_cast<size_t>(size));
        f.seekg(0);
        // An empty file skips the read and goes to the decoder, which refuses it as too short.
        if (size == 0 || f.read(reinterpret_cast<char*>(bytes.data()), size)) {
            if (decodeGuestRecords(bytes.data(), bytes.size(), records, why, newer))
                return;
        }
    } else if (size >= 0) {
        why = "larger than " + std::to_string(kMostFileBytes) + " bytes";
    }
    // What a newer build wrote stays whole for it. A damaged file is moved aside
    // now, so that no later start refuses it again before a record is written.
    const std::string kept = newer ? std::string() : keepDamagedCopy(path);
    // Without a kept copy the original is the only one, so saving is blocked for this run instead
    // of overwriting it.
    records.fileRefused = newer || kept.empty();
    // The original is removed only once a copy exists.
    if (!kept.empty() && ::unlink(path.c_str()) == 0)
        syncFolder(worldFolder);
    logWarn("save: %s refused: %s; %s", path.c_str(), why.c_str(),
            records.fileRefused ? "where guests left is not kept in this run"
                                : ("its bytes are kept in " + kept + " and where guests left is kept anew").c_str());
}

// False covers both a save that was skipped and one that failed; only a failure is logged.
bool saveGuestRecords(const std::string& worldFolder, const GuestRecords& records)
{
    if (worldFolder.empty() || records.fileRefused)
        return false;
    std::string why;
    if (atomicFileWrite(recordsPath(worldFolder), encodeGuestRecords(records), {}, &why))
        return true;
    logError("save: %s could not be written: %s", recordsPath(worldFolder).c_str(), why.c_str());
    return false;
}

} // namespace tevak2
