#include "world/RegionManager.h"

#include "world/ChunkRecord.h"

#include "util/Log.h"
#include "world/RegionCopies.h"
#include "world/ByteIO.h"
#include "world/Chisel.h"
#include "world/Chunk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevak2 {

namespace {

namespace fs = std::filesystem;

// Each entry carries the checksum of its index, length and record, and the file
// ends in the checksum of all before it. Two bytes apart from the plain step's
// magic, so that no single damaged byte turns one step into the other.
constexpr uint32_t kRegionMagic = 0x54325332;      // "T2S2"
constexpr uint32_t kPlainRegionMagic = 0x54325231; // "T2R1": entries without checksums
constexpr uint16_t kRegionChunks = 1024;

// Something that is not an empty region sits at the path but could not be read.
bool unreadableFileAt(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) || st.st_size > 0;
}

constexpr off_t kMaxRegionFileBytes = 1073741824;

int64_t regionKey(int rx, int rz)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(rx)) << 32) | static_cast<uint32_t>(rz));
}

int keyRx(int64_t key) { return static_cast<int32_t>(static_cast<uint64_t>(key) >> 32); }
int keyRz(int64_t key) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(key))); }

uint16_t chunkIndex(ChunkPos pos)
{
    return static_cast<uint16_t>((pos.x & 31) + 32 * (pos.z & 31));
}

// The whole regular file at path when it is at most 1 GiB; empty otherwise.
std::vector<uint8_t> readWholeFile(const std::string& path)
{
    // Checked before opening: opening a fifo or device could block or have side effects.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::vector<uint8_t> bytes;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || st.st_size > kMaxRegionFileBytes) {
        ::close(fd);
        return {};
    }
    try {
        bytes.resize(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return {};
    }
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != bytes.size())
        return {};
    return bytes;
}

// The newest copy of a damaged file that an earlier run kept aside, the last
// of "<path>.damaged", "<path>.damaged-2", ... before the first number missing
// from the kept copies; empty when none.
std::string newestKeptCopy(const std::string& path, const std::vector<std::string>& kept)
{
    std::string newest;
    for (int n = 1; n <= kMaxDamagedCopies; ++n) {
        const std::string name = damagedCopyName(path, n);
        if (std::find(kept.begin(), kept.end(), name) == kept.end())
            break;
        newest = name;
    }
    return newest;
}

// Keeps the damaged file at path aside (see keepDamagedCopy). Runs while the
// file is still in place, after the new image is synced beside it.
void keepDamagedFile(const std::string& path, KeptCopies& copies)
{
    struct stat current {};
    if (::lstat(path.c_str(), &current) != 0 || !S_ISREG(current.st_mode))
        return;
    const std::string kept = keepDamagedCopy(path);
    if (!kept.empty()) {
        copies.kept(kept);
        logWarn("region: kept the damaged file as %s", kept.c_str());
    } else {
        logWarn("region: could not keep the damaged file %s aside; replacing it", path.c_str());
    }
}

// Removes a kept copy whose cells the live file now holds (those two saves
// changed differently are in the set-aside file, written before it), so that
// going back and forth between builds does not grow the folder.
void removeTaken(const std::string& copy, KeptCopies& copies)
{
    if (::unlink(copy.c_str()) != 0 && errno != ENOENT)
        logWarn("region: could not remove %s, whose cells are in place; the next read puts it together again",
                copy.c_str());
    else
        copies.gone(copy);
}

} // namespace

RegionManager::RegionManager(std::string folderPath)
    : folder_(std::move(folderPath)), keptCopies_(folder_ + "/region")
{
    // Synced up to the first folder that existed: a fresh world's folders survive a crash.
    if (!createFoldersDurably(folder_ + "/region"))
        logWarn("region: failed to create dir %s/region", folder_.c_str());
    writer_ = std::thread(&RegionManager::writerLoop, this);
}

RegionManager::~RegionManager()
{
    {
        std::lock_guard<std::mutex> lock(writeMtx_);
        stopping_ = true;
    }
    writeCv_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

std::string RegionManager::regionPath(int rx, int rz) const
{
    return folder_ + "/region/r." + std::to_string(rx) + "." + std::to_string(rz) + ".t2r";
}

std::vector<uint8_t> RegionManager::readRegionFile(int rx, int rz) const
{
    return readWholeFile(regionPath(rx, rz));
}

namespace {

constexpr size_t kEntryFrame = 10; // a sealed entry's index, length and checksum

// One entry of a region file, read at r; false when it does not fit in the
// bytes before end (the trailer of a sealed file lies past end).
struct RegionEntry {
    uint16_t index = 0;
    size_t begin = 0; // the record's first byte
    uint32_t length = 0;
    bool sealOk = true; // a sealed entry's checksum matches
};

bool readRegionEntry(ByteReader& r, size_t end, bool sealed, RegionEntry& e)
{
    const size_t start = r.pos;
    const size_t seal = sealed ? 4 : 0;
    if (end < start || end - start < 6 + seal)
        return false;
    e.index = r.u16();
    e.length = r.u32();
    if (e.length > end - r.pos - seal)
        return false;
    e.begin = r.pos;
    r.pos += e.length;
    if (sealed)
        e.sealOk = r.u32() == crc32(r.data + start, 6 + static_cast<size_t>(e.length));
    return true;
}

uint16_t u16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t u32At(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The sealed entry at `at` when it fits before end and its checksum holds.
bool sealedEntryAt(const uint8_t* data, size_t at, size_t end, RegionEntry& e)
{
    if (end < at || end - at < kEntryFrame)
        return false;
    e.index = u16At(data + at);
    e.length = u32At(data + at + 2);
    if (e.length > end - at - kEntryFrame)
        return false;
    e.begin = at + 6;
    return u32At(data + e.begin + e.length) == crc32(data + at, 6 + static_cast<size_t>(e.length));
}

// The index and length at q frame an entry that fits before end.
bool plausibleFrame(const uint8_t* data, size_t q, size_t end)
{
    return q + kEntryFrame <= end && u16At(data + q) < kRegionChunks && u32At(data + q + 2) <= end - q - kEntryFrame;
}

// The first position from `from` on (before limit) where a whole entry begins:
// its index in the region and its checksum holding. A first pass takes only an
// entry whose record is well formed, which noise in a damaged stretch almost
// never is, and looks at a record's bytes before paying for its checksum; a
// second pass, for records of another shape, takes an entry followed by a
// whole one or by the file's end. The work is taken from budget; npos when
// none is found within it.
size_t nextWholeEntry(const uint8_t* data, size_t from, size_t limit, size_t end, size_t& budget, bool& gaveUp)
{
    auto spend = [&](size_t bytes) {
        if (budget < bytes) {
            gaveUp = true;
            return false;
        }
        budget -= bytes;
        return true;
    };
    RegionEntry e;
    for (size_t q = from; q < limit && q + kEntryFrame <= end; ++q) {
        if (!plausibleFrame(data, q, end))
            continue;
        const uint32_t length = u32At(data + q + 2);
        size_t examined = 0;
        const bool formed = chunkRecordWellFormed(data + q + 6, length, &examined);
        if (!spend(examined) || (formed && !spend(6 + static_cast<size_t>(length))))
            return std::string::npos;
        if (formed && sealedEntryAt(data, q, end, e))
            return q;
    }
    for (size_t q = from; q < limit && q + kEntryFrame <= end; ++q) {
        if (!plausibleFrame(data, q, end))
            continue;
        const size_t next = q + kEntryFrame + u32At(data + q + 2);
        if (next != end && !plausibleFrame(data, next, end))
            continue;
        if (!spend(6 + static_cast<size_t>(u32At(data + q + 2))))
            return std::string::npos;
        if (!sealedEntryAt(data, q, end, e))
            continue;
        RegionEntry after;
        if (next == end || (spend(6 + static_cast<size_t>(u32At(data + next + 2))) && sealedEntryAt(data, next, end, after)))
            return q;
        if (gaveUp)
            return std::string::npos;
    }
    return std::string::npos;
}

// Where reading goes on past the damaged entry at `at`: the first whole entry
// after it, or where the entry's own length leads when a whole entry (or the
// file's end) is there, as it is for a damaged record whose frame is intact.
// A whole entry found before that still wins, so a damaged length cannot skip
// one. npos: nothing more can be proven.
size_t stepPastDamage(const uint8_t* data, size_t at, size_t end, size_t& budget, bool& gaveUp)
{
    size_t chained = std::string::npos;
    if (end - at >= kEntryFrame && u32At(data + at + 2) <= end - at - kEntryFrame) {
        const size_t after = at + kEntryFrame + u32At(data + at + 2);
        RegionEntry e;
        if (after == end || sealedEntryAt(data, after, end, e))
            chained = after;
    }
    const size_t found = nextWholeEntry(data, at + 1, chained == std::string::npos ? end : chained, end, budget, gaveUp);
    return found != std::string::npos ? found : chained;
}

// The sealed step: entries are taken while their checksums hold; past a damaged
// one the reader steps to the next whole entry. The chunk a damaged frame names
// is noted as lost unless a whole entry gives it back.
bool parseSealedRegion(RegionManager::Region& region, const std::vector<uint8_t>& bytes, int rx, int rz)
{
    const uint8_t* data = bytes.data();
    const size_t end = bytes.size() - 4;
    const unsigned count = u16At(data + 4);
    // Stepping past damage costs checksum work; a file full of noise costs a bounded multiple of its size.
    size_t budget = 32 * bytes.size() + (size_t{1} << 20);
    bool whole = true, gaveUp = false;
    unsigned taken = 0, damaged = 0;
    std::unordered_set<uint16_t> seen, named;
    size_t at = 6;
    while (at < end) {
        RegionEntry e;
        const unsigned entry = taken + damaged;
        // An entry that runs into the place of the file's checksum ends a file
        // cut there, at its end or a few bytes into the checksum: it is whole.
        if (sealedEntryAt(data, at, end, e) || sealedEntryAt(data, at, bytes.size(), e)) {
            // A bad chunk index costs only its own record: its length still leads to the next entry.
            if (e.index >= kRegionChunks) {
                logWarn("region %d,%d: entry %u names chunk %u, skipping it", rx, rz, entry,
                        static_cast<unsigned>(e.index));
                whole = false;
            } else {
                if (!seen.insert(e.index).second) {
                    logWarn("region %d,%d: entry %u names chunk %u again", rx, rz, entry,
                            static_cast<unsigned>(e.index));
                    whole = false;
                }
                region.records[e.index].assign(data + e.begin, data + e.begin + e.length);
            }
            ++taken;
            at = e.begin + e.length + 4;
            continue;
        }
        whole = false;
        ++damaged;
        if (end - at >= 6 && u16At(data + at) < kRegionChunks)
            named.insert(u16At(data + at));
        else
            region.lostUnnamed = true;
        const size_t next = stepPastDamage(data, at, end, budget, gaveUp);
        if (next == std::string::npos) {
            logWarn("region %d,%d: entry %u at byte %zu is damaged and no whole entry follows it%s", rx, rz, entry, at,
                    gaveUp ? " within the search's bound" : "");
            break;
        }
        logWarn("region %d,%d: entry %u at byte %zu fails its checksum; reading on at byte %zu", rx, rz, entry, at,
                next);
        at = next;
    }
    if (taken != count) {
        logWarn("region %d,%d: %u whole entries where the file counts %u", rx, rz, taken, count);
        whole = false;
        // A count above what was found and named says more was lost than the frames told.
        if (damaged > 0 && count > taken + named.size())
            region.lostUnnamed = true;
    }
    if (at > end) {
        logWarn("region %d,%d: cut short before its checksum", rx, rz);
        whole = false;
    } else if (at == end && u32At(data + end) != crc32(data, end)) {
        logWarn("region %d,%d: the file's checksum does not match", rx, rz);
        whole = false;
    }
    for (uint16_t index : named)
        if (region.records.count(index) == 0)
            region.lost.insert(index);
    return whole;
}

// The plain step carries no checksums: past damage nothing can be proven, so
// the records read before it are kept, and whole entries that a lowered count left out.
bool parsePlainRegion(RegionManager::Region& region, const std::vector<uint8_t>& bytes, int rx, int rz)
{
    ByteReader r(bytes);
    r.pos = 4;
    const size_t end = bytes.size();
    const unsigned count = r.u16();
    bool whole = true;
    std::unordered_set<uint16_t> seen;
    auto take = [&](const RegionEntry& e, unsigned i) {
        if (e.index >= kRegionChunks) {
            logWarn("region %d,%d: entry %d names chunk %u, skipping it", rx, rz, static_cast<int>(i),
                    static_cast<unsigned>(e.index));
            whole = false;
            return;
        }
        if (!seen.insert(e.index).second) {
            logWarn("region %d,%d: entry %u names chunk %u again", rx, rz, i, static_cast<unsigned>(e.index));
            whole = false;
        }
        const uint8_t* begin = bytes.data() + e.begin;
        region.records[e.index].assign(begin, begin + e.length);
    };
    for (unsigned i = 0; i < count; ++i) {
        RegionEntry e;
        const size_t at = r.pos;
        if (!readRegionEntry(r, end, false, e)) {
            if (end - at < 6u)
                logWarn("region %d,%d: cut short after %u of %u records", rx, rz, i, count);
            else
                logWarn("region %d,%d: entry %d is out of bounds, ignoring the rest", rx, rz, static_cast<int>(i));
            region.lostUnnamed = true;
            return false;
        }
        take(e, i);
    }
    if (r.pos != end) {
        logWarn("region %d,%d: %zu bytes follow its %u records", rx, rz, end - r.pos, count);
        std::vector<RegionEntry> extra;
        RegionEntry e;
        while (r.pos < end && readRegionEntry(r, end, false, e))
            extra.push_back(e);
        if (r.pos == end) {
            for (size_t k = 0; k < extra.size(); ++k)
                take(extra[k], count + static_cast<unsigned>(k));
        } else {
            region.lostUnnamed = true;
        }
        return false;
    }
    return whole;
}

uint32_t magicOf(const std::vector<uint8_t>& bytes)
{
    return bytes.size() >= 4 ? u32At(bytes.data()) : 0;
}

bool sealedButForItsMagic(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 10)
        return false;
    std::vector<uint8_t> mended(bytes.begin(), bytes.end() - 4);
    for (int i = 0; i < 4; ++i)
        mended[static_cast<size_t>(i)] = static_cast<uint8_t>(kRegionMagic >> (8 * i));
    return crc32(mended.data(), mended.size()) == u32At(bytes.data() + bytes.size() - 4);
}

} // namespace

bool RegionManager::parseRegionBytes(Region& region, const std::vector<uint8_t>& bytes, int rx, int rz)
{
    const uint32_t magic = magicOf(bytes);
    if (magic != kRegionMagic && magic != kPlainRegionMagic) {
        logWarn("bad region magic %d,%d", rx, rz);
        // Damage to the magic alone: the file's checksum holds once it is put
        // back, which no file of another step or kind does.
        if (!sealedButForItsMagic(bytes)) {
            region.lostUnnamed = bytes.size() > 4;
            return false;
        }
        parseSealedRegion(region, bytes, rx, rz);
        return false;
    }
    // A file cut inside its count is no empty region: the records it held are lost.
    if (bytes.size() < 6) {
        logWarn("region %d,%d: cut short before its record count", rx, rz);
        region.lostUnnamed = true;
        return false;
    }
    if (magic == kPlainRegionMagic)
        return parsePlainRegion(region, bytes, rx, rz);
    // A sealed file ends in the checksum of everything before it.
    if (bytes.size() < 10) {
        logWarn("region %d,%d: cut short before its checksum", rx, rz);
        region.lostUnnamed = true;
        return false;
    }
    return parseSealedRegion(region, bytes, rx, rz);
}

bool RegionManager::wholeImage(const std::vector<uint8_t>& bytes)
{
    const uint32_t magic = magicOf(bytes);
    const bool sealed = magic == kRegionMagic;
    if ((!sealed && magic != kPlainRegionMagic) || bytes.size() < (sealed ? 10u : 6u))
        return false;
    const uint8_t* data = bytes.data();
    const size_t end = bytes.size() - (sealed ? 4 : 0);
    if (sealed && u32At(data + end) != crc32(data, end))
        return false;
    const unsigned count = u16At(data + 4);
    std::unordered_set<uint16_t> seen;
    size_t at = 6;
    for (unsigned i = 0; i < count; ++i) {
        RegionEntry e;
        if (sealed ? !sealedEntryAt(data, at, end, e) : (end - at < 6 || u32At(data + at + 2) > end - at - 6))
            return false;
        const uint16_t index = u16At(data + at);
        if (index >= kRegionChunks || !seen.insert(index).second)
            return false;
        at += (sealed ? kEntryFrame : 6) + u32At(data + at + 2);
    }
    return at == end;
}

bool RegionManager::plainImage(const std::vector<uint8_t>& bytes)
{
    return magicOf(bytes) == kPlainRegionMagic;
}

std::vector<uint8_t> RegionManager::readImage(const std::string& path)
{
    return readWholeFile(path);
}

RegionManager::Region RegionManager::readRegion(int rx, int rz, FileNotice& notice) const
{
    const std::string path = regionPath(rx, rz);
    Region region;
    region.loaded = true;
    const std::vector<uint8_t> bytes = readRegionFile(rx, rz);
    struct stat st {};
    if (bytes.empty() && (::lstat(path.c_str(), &st) == 0 || errno != ENOENT)) {
        region.damaged = unreadableFileAt(path);
        region.lostUnnamed = region.damaged;
        return region;
    }
    if (!bytes.empty()) {
        region.damaged = !parseRegionBytes(region, bytes, rx, rz);
        notice.olderStep = magicOf(bytes) == kPlainRegionMagic;
    }
    // Copies an earlier build marked taken once the file written after them
    // held their cells; kept only beside a damaged file, for whoever mends it.
    if (!bytes.empty() && !region.damaged) {
        for (const std::string& copy : keptCopies_.takeLeftTaken(path))
            if (::unlink(copy.c_str()) != 0 && errno != ENOENT)
                logWarn("region: could not remove %s, whose cells are in place", copy.c_str());
    }
    const std::vector<std::string> kept = keptCopies_.beside(path);
    KeptCopyImage newest;
    if (bytes.empty() && !kept.empty()) {
        // A region file that an older build moved aside but never replaced.
        newest.path = newestKeptCopy(path, kept);
        if (!newest.path.empty())
            newest.bytes = readWholeFile(newest.path);
        if (!newest.bytes.empty()) {
            logWarn("region: %s is missing; reading the records kept in %s", path.c_str(), newest.path.c_str());
            parseRegionBytes(region, newest.bytes, rx, rz);
            region.lost.clear();
            region.lostUnnamed = false;
            // Written at the next flush as the region's own file.
            region.dirty = !region.records.empty();
        }
    }
    // Copies an older build kept aside whole, because it could not read them,
    // and saved its own terrain over: the cells made on each side are put together.
    if (takeInKeptCopies(region, path, rx, rz, terrain_, notice, kept, std::move(newest)))
        notice.missing = bytes.empty();
    bringBackSetAside(region, path, rx, rz, terrain_, notice);
    return region;
}

RegionManager::Region& RegionManager::fetchRegion(std::unique_lock<std::mutex>& lock, int rx, int rz, bool& readFile)
{
    const int64_t key = regionKey(rx, rz);
    // One thread reads a region's files at a time; the others take what it read.
    readCv_.wait(lock, [&] { return pendingReads_.count(key) == 0; });
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.loaded) {
        readFile = false;
        return it->second;
    }
    readFile = true;
    ++pendingReads_[key];
    lock.unlock();
    FileNotice notice;
    notice.path = regionPath(rx, rz);
    Region read = readRegion(rx, rz, notice);
    lock.lock();
    auto pending = pendingReads_.find(key);
    if (--pending->second == 0)
        pendingReads_.erase(pending);
    readCv_.notify_all();
    Region& region = cache_[key];
    // When another thread loaded it meanwhile, its records are at least as new as these bytes.
    if (region.loaded)
        return region;
    region = std::move(read);
    for (uint16_t index : region.lost)
        notice.lost.push_back({rx * 32 + (index & 31), rz * 32 + (index >> 5)});
    std::sort(notice.lost.begin(), notice.lost.end(),
              [](ChunkPos a, ChunkPos b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
    notice.lostUnnamed = region.lostUnnamed;
    notice.damaged = region.damaged;
    if ((region.damaged || notice.tells()) && everNoticed_.insert(notice.path).second)
        notices_.push_back(std::move(notice));
    return region;
}

bool RegionManager::loadChunk(ChunkPos pos, Chunk& chunk)
{
    const int rx = pos.x >> 5;
    const int rz = pos.z >> 5;
    std::vector<uint8_t> record;
    {
        std::unique_lock<std::mutex> lock(mtx_);
        bool readFile = false;
        Region& region = fetchRegion(lock, rx, rz, readFile);
        region.lastUse = ++useTick_;
        if (readFile)
            evictColdRegions(regionKey(rx, rz));
        auto it = region.records.find(chunkIndex(pos));
        if (it == region.records.end())
            return false;
        record = it->second;
    }
    RegionManager::deserializeChunk(chunk, record);
    return true;
}

void RegionManager::saveChunk(const Chunk& chunk)
{
    std::vector<uint8_t> record = RegionManager::serializeChunk(chunk);
    const ChunkPos pos = chunk.pos();
    const int rx = pos.x >> 5;
    const int rz = pos.z >> 5;
    std::unique_lock<std::mutex> lock(mtx_);
    bool readFile = false;
    Region& region = fetchRegion(lock, rx, rz, readFile);
    // A chunk the damaged file lost was made anew; the session changed it, so it is kept from now on.
    if (region.lost.erase(chunkIndex(pos)) != 0)
        logWarn("region: chunk %d,%d, lost with its damaged file and made anew, is saved with this session's changes",
                pos.x, pos.z);
    region.records[chunkIndex(pos)] = std::move(record);
    region.dirty = true;
    region.lastUse = ++useTick_;
    if (readFile)
        evictColdRegions(regionKey(rx, rz));
}

void RegionManager::evictColdRegions(int64_t keep)
{
    if (cache_.size() <= kMaxCachedRegions)
        return;
    std::lock_guard<std::mutex> writeLock(writeMtx_);
    const bool anyWrites = !inFlight_.empty() || !failedWrites_.empty();
    while (cache_.size() > kMaxCachedRegions) {
        auto victim = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            const Region& region = it->second;
            if (it->first == keep || !region.loaded || region.dirty || pendingReads_.count(it->first) != 0)
                continue;
            if (victim != cache_.end() && region.lastUse >= victim->second.lastUse)
                continue;
            if (anyWrites) {
                const std::string path = regionPath(keyRx(it->first), keyRz(it->first));
                if (inFlight_.count(path) != 0 || failedWrites_.count(path) != 0)
                    continue;
            }
            victim = it;
        }
        if (victim == cache_.end())
            return;
        cache_.erase(victim);
    }
}

std::vector<uint8_t> RegionManager::regionImage(const Region& region)
{
    size_t total = 10;
    for (const auto& [index, record] : region.records)
        total += 10 + record.size();
    ByteWriter w;
    w.data.reserve(total);
    w.u32(kRegionMagic);
    w.u16(static_cast<uint16_t>(region.records.size()));
    for (const auto& [index, record] : region.records) {
        const size_t start = w.data.size();
        w.u16(index);
        w.u32(static_cast<uint32_t>(record.size()));
        w.data.insert(w.data.end(), record.begin(), record.end());
        w.u32(crc32(w.data.data() + start, w.data.size() - start));
    }
    w.u32(crc32(w.data.data(), w.data.size()));
    return std::move(w.data);
}

void RegionManager::flush()
{
    struct Written {
        std::string path;
        bool damaged = false;
        AfterWrite after;
    };
    std::vector<WriteJob> jobs;
    std::vector<Written> written;
    std::unique_lock<std::mutex> lock(mtx_);
    for (auto& [key, region] : cache_) {
        if (!region.dirty)
            continue;
        const std::string path = regionPath(keyRx(key), keyRz(key));
        Written w{path, region.damaged, {std::move(region.taken), std::move(region.bringBack), {}}};
        // The cells set aside reach the disk before the file that no longer holds them.
        if (!region.setAside.empty() && !region.setAsidePath.empty()) {
            Region aside;
            aside.records = std::move(region.setAside);
            jobs.push_back({region.setAsidePath, regionImage(aside)});
            w.after.needs = region.setAsidePath;
        }
        jobs.push_back({path, regionImage(region)});
        written.push_back(std::move(w));
        region.setAside.clear();
        region.setAsidePath.clear();
        region.taken.clear();
        region.bringBack.clear();
        region.dirty = false;
        region.damaged = false;
    }
    if (jobs.empty())
        return;
    {
        std::lock_guard<std::mutex> writeLock(writeMtx_);
        for (Written& w : written) {
            if (w.damaged)
                keepAside_.insert(w.path);
            if (w.after.taken.empty() && w.after.bringBack.empty())
                continue;
            AfterWrite& after = afterWrite_[w.path];
            after.taken.insert(after.taken.end(), w.after.taken.begin(), w.after.taken.end());
            if (!w.after.bringBack.empty())
                after.bringBack = w.after.bringBack;
            if (!w.after.needs.empty())
                after.needs = w.after.needs;
        }
        for (WriteJob& job : jobs) {
            ++inFlight_[job.path];
            writeQueue_.push_back(std::move(job));
        }
    }
    lock.unlock();
    writeCv_.notify_all();
}

void RegionManager::queueFailedWrites()
{
    for (const auto& [path, bytes] : failedWrites_) {
        ++inFlight_[path];
        writeQueue_.push_back({path, bytes});
    }
}

bool RegionManager::flushAndWait()
{
    flush();
    std::unique_lock<std::mutex> lock(writeMtx_);
    auto idle = [this] { return writeQueue_.empty() && !writing_; };
    writeCv_.wait(lock, idle);
    if (!failedWrites_.empty()) {
        queueFailedWrites();
        writeCv_.notify_all();
        writeCv_.wait(lock, idle);
    }
    return failedWrites_.empty();
}

std::string RegionManager::lastWriteFailure()
{
    std::lock_guard<std::mutex> lock(writeMtx_);
    return lastFailure_;
}

bool RegionManager::writesSettled()
{
    std::lock_guard<std::mutex> lock(writeMtx_);
    if (!writeQueue_.empty() || writing_)
        return false;
    if (failedWrites_.empty() || retried_) {
        retried_ = false;
        return true;
    }
    queueFailedWrites();
    retried_ = true;
    writeCv_.notify_all();
    return false;
}

size_t RegionManager::cachedRegions() const
{
    std::lock_guard<std::mutex> lock(mtx_);
    return cache_.size();
}

std::vector<RegionManager::FileNotice> RegionManager::takeFileNotices()
{
    std::lock_guard<std::mutex> lock(mtx_);
    return std::exchange(notices_, {});
}

void RegionManager::writerLoop()
{
    std::unique_lock<std::mutex> lock(writeMtx_);
    for (;;) {
        writeCv_.wait(lock, [this] { return stopping_ || !writeQueue_.empty(); });
        if (writeQueue_.empty())
            return;
        WriteJob job = std::move(writeQueue_.front());
        writeQueue_.pop_front();
        writing_ = true;
        const bool keepOld = keepAside_.count(job.path) != 0;
        auto after = afterWrite_.find(job.path);
        // A file whose set-aside cells could not be written stays as it was, holding them.
        const bool waits = after != afterWrite_.end() && !after->second.needs.empty() &&
                           failedWrites_.count(after->second.needs) != 0;
        lock.unlock();
        // The old file is kept only once the new image is synced beside it:
        // one of the two images is in place at every moment.
        std::string why;
        bool ok = false;
        if (waits)
            why = "its set-aside cells are not written yet";
        else if (keepOld)
            ok = atomicFileWrite(
                job.path, job.bytes,
                [this, &job] { keepDamagedFile(job.path, keptCopies_); },
                &why);
        else
            ok = atomicFileWrite(job.path, job.bytes, {}, &why);
        if (!ok)
            logWarn("region: failed to write %s: %s", job.path.c_str(), why.c_str());
        lock.lock();
        AfterWrite done;
        after = afterWrite_.find(job.path);
        if (ok && after != afterWrite_.end()) {
            done = std::move(after->second);
            afterWrite_.erase(after);
        }
        lock.unlock();
        for (const std::string& copy : done.taken)
            removeTaken(copy, keptCopies_);
        if (!done.bringBack.empty() && ::unlink(done.bringBack.c_str()) != 0)
            logWarn("region: could not remove %s, whose cells are in place; it is put back again at the next read",
                    done.bringBack.c_str());
        if (!done.taken.empty() || !done.bringBack.empty())
            syncFolder(fs::path(job.path).parent_path().string());
        lock.lock();
        if (!ok)
            lastFailure_ = why;
        writing_ = false;
        if (ok)
            keepAside_.erase(job.path);
        auto it = inFlight_.find(job.path);
        if (it != inFlight_.end() && --it->second <= 0)
            inFlight_.erase(it);
        if (ok)
            failedWrites_.erase(job.path);
        else
            failedWrites_[job.path] = std::move(job.bytes);
        writeCv_.notify_all();
    }
}

} // namespace tevak2
