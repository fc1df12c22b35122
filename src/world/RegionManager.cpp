#include "world/RegionManager.h"

#include "world/ChunkRecord.h"

#include "util/Log.h"
#include "world/ByteIO.h"
#include "world/Chisel.h"
#include "world/Chunk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevak2 {

namespace {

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

// The newest copy of a damaged file that an earlier run kept aside; empty when none.
std::string newestKeptCopy(const std::string& path)
{
    std::string newest;
    struct stat st {};
    for (int n = 1; n <= kMaxDamagedCopies && ::lstat(damagedCopyName(path, n).c_str(), &st) == 0; ++n)
        newest = damagedCopyName(path, n);
    return newest;
}

// Keeps the damaged file at path aside (see keepDamagedCopy). Runs while the
// file is still in place, after the new image is synced beside it.
void keepDamagedFile(const std::string& path)
{
    struct stat current {};
    if (::lstat(path.c_str(), &current) != 0 || !S_ISREG(current.st_mode))
        return;
    const std::string kept = keepDamagedCopy(path);
    if (!kept.empty())
        logWarn("region: kept the damaged file as %s", kept.c_str());
    else
        logWarn("region: could not keep the damaged file %s aside; replacing it", path.c_str());
}

} // namespace

RegionManager::RegionManager(std::string folderPath) : m_folder(std::move(folderPath))
{
    // Synced up to the first folder that existed: a fresh world's folders survive a crash.
    if (!createFoldersDurably(m_folder + "/region"))
        logWarn("region: failed to create dir %s/region", m_folder.c_str());
    m_writer = std::thread(&RegionManager::writerLoop, this);
}

RegionManager::~RegionManager()
{
    {
        std::lock_guard<std::mutex> lock(m_writeMtx);
        m_stopping = true;
    }
    m_writeCv.notify_all();
    if (m_writer.joinable())
        m_writer.join();
}

std::string RegionManager::regionPath(int rx, int rz) const
{
    return m_folder + "/region/r." + std::to_string(rx) + "." + std::to_string(rz) + ".t2r";
}

std::vector<uint8_t> RegionManager::readRegionFile(int rx, int rz) const
{
    return readWholeFile(regionPath(rx, rz));
}

namespace {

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

} // namespace

bool RegionManager::parseRegionBytes(Region& region, const std::vector<uint8_t>& bytes, int rx, int rz)
{
    ByteReader r(bytes);
    const uint32_t magic = r.u32();
    if (magic != kRegionMagic && magic != kPlainRegionMagic) {
        logWarn("bad region magic %d,%d", rx, rz);
        return false;
    }
    const bool sealed = magic == kRegionMagic;
    // A file cut inside its count is no empty region: the records it held are lost.
    if (r.remaining() < 2) {
        logWarn("region %d,%d: cut short before its record count", rx, rz);
        return false;
    }
    // A sealed file ends in the checksum of everything before it.
    if (sealed && bytes.size() < 10) {
        logWarn("region %d,%d: cut short before its checksum", rx, rz);
        return false;
    }
    const size_t end = sealed ? bytes.size() - 4 : bytes.size();
    const unsigned count = r.u16();
    bool whole = true;
    std::unordered_set<uint16_t> seen;
    // A record taken from a damaged file must not have been claimed by two entries.
    auto take = [&](const RegionEntry& e, unsigned i) {
        if (!e.sealOk) {
            logWarn("region %d,%d: entry %u fails its checksum, skipping it", rx, rz, i);
            whole = false;
            return;
        }
        // A bad chunk index costs only its own record: its length still leads to the next entry.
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
        if (!readRegionEntry(r, end, sealed, e)) {
            if (end - at < (sealed ? 10u : 6u))
                logWarn("region %d,%d: cut short after %u of %u records", rx, rz, i, count);
            else
                logWarn("region %d,%d: entry %d is out of bounds, ignoring the rest", rx, rz, static_cast<int>(i));
            return false;
        }
        take(e, i);
    }
    if (r.pos != end) {
        // Whole entries after the counted ones are records a damaged count left out.
        logWarn("region %d,%d: %zu bytes follow its %u records", rx, rz, end - r.pos, count);
        std::vector<RegionEntry> extra;
        RegionEntry e;
        while (r.pos < end && readRegionEntry(r, end, sealed, e) && e.sealOk)
            extra.push_back(e);
        if (r.pos == end) {
            for (size_t k = 0; k < extra.size(); ++k)
                take(extra[k], count + static_cast<unsigned>(k));
        }
        return false;
    }
    if (sealed && r.u32() != crc32(bytes.data(), end)) {
        logWarn("region %d,%d: the file's checksum does not match", rx, rz);
        return false;
    }
    return whole;
}

RegionManager::Region& RegionManager::fetchRegion(std::unique_lock<std::mutex>& lock, int rx, int rz, bool& readFile)
{
    const int64_t key = regionKey(rx, rz);
    auto it = m_cache.find(key);
    if (it != m_cache.end() && it->second.loaded) {
        readFile = false;
        return it->second;
    }
    readFile = true;
    ++m_pendingReads[key];
    lock.unlock();
    std::vector<uint8_t> bytes = readRegionFile(rx, rz);
    // A region file that an older build moved aside but never replaced.
    std::string keptCopy;
    std::vector<uint8_t> keptBytes;
    struct stat st {};
    if (bytes.empty() && ::lstat(regionPath(rx, rz).c_str(), &st) != 0 && errno == ENOENT) {
        keptCopy = newestKeptCopy(regionPath(rx, rz));
        if (!keptCopy.empty())
            keptBytes = readWholeFile(keptCopy);
        if (keptBytes.empty())
            keptCopy.clear();
    }
    lock.lock();
    auto pending = m_pendingReads.find(key);
    if (--pending->second == 0)
        m_pendingReads.erase(pending);
    Region& region = m_cache[key];
    // When another thread loaded it meanwhile, its records are at least as new as these bytes.
    if (!region.loaded) {
        if (!bytes.empty()) {
            region.damaged = !parseRegionBytes(region, bytes, rx, rz);
        } else if (!keptCopy.empty()) {
            logWarn("region: %s is missing; reading the records kept in %s", regionPath(rx, rz).c_str(),
                    keptCopy.c_str());
            parseRegionBytes(region, keptBytes, rx, rz);
            // Written at the next flush as the region's own file.
            region.dirty = !region.records.empty();
        } else {
            region.damaged = unreadableFileAt(regionPath(rx, rz));
        }
        region.loaded = true;
        if (region.damaged && m_everRefused.insert(regionPath(rx, rz)).second)
            m_refused.push_back(regionPath(rx, rz));
    }
    return region;
}

bool RegionManager::loadChunk(ChunkPos pos, Chunk& chunk)
{
    const int rx = pos.x >> 5;
    const int rz = pos.z >> 5;
    std::vector<uint8_t> record;
    {
        std::unique_lock<std::mutex> lock(m_mtx);
        bool readFile = false;
        Region& region = fetchRegion(lock, rx, rz, readFile);
        region.lastUse = ++m_useTick;
        if (readFile)
            evictColdRegions(regionKey(rx, rz));
        auto it = region.records.find(chunkIndex(pos));
        if (it == region.records.end())
            return false;
        record = it->second;
    }
    deserializeChunk(chunk, record);
    return true;
}

void RegionManager::saveChunk(const Chunk& chunk)
{
    std::vector<uint8_t> record = serializeChunk(chunk);
    const ChunkPos pos = chunk.pos();
    const int rx = pos.x >> 5;
    const int rz = pos.z >> 5;
    std::unique_lock<std::mutex> lock(m_mtx);
    bool readFile = false;
    Region& region = fetchRegion(lock, rx, rz, readFile);
    region.records[chunkIndex(pos)] = std::move(record);
    region.dirty = true;
    region.lastUse = ++m_useTick;
    if (readFile)
        evictColdRegions(regionKey(rx, rz));
}

void RegionManager::evictColdRegions(int64_t keep)
{
    if (m_cache.size() <= kMaxCachedRegions)
        return;
    std::lock_guard<std::mutex> writeLock(m_writeMtx);
    const bool anyWrites = !m_inFlight.empty() || !m_failedWrites.empty();
    while (m_cache.size() > kMaxCachedRegions) {
        auto victim = m_cache.end();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            const Region& region = it->second;
            if (it->first == keep || !region.loaded || region.dirty || m_pendingReads.count(it->first) != 0)
                continue;
            if (victim != m_cache.end() && region.lastUse >= victim->second.lastUse)
                continue;
            if (anyWrites) {
                const std::string path = regionPath(keyRx(it->first), keyRz(it->first));
                if (m_inFlight.count(path) != 0 || m_failedWrites.count(path) != 0)
                    continue;
            }
            victim = it;
        }
        if (victim == m_cache.end())
            return;
        m_cache.erase(victim);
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
    std::vector<WriteJob> jobs;
    std::vector<std::string> damagedPaths;
    std::unique_lock<std::mutex> lock(m_mtx);
    for (auto& [key, region] : m_cache) {
        if (!region.dirty)
            continue;
        jobs.push_back({regionPath(keyRx(key), keyRz(key)), regionImage(region)});
        if (region.damaged)
            damagedPaths.push_back(jobs.back().path);
        region.dirty = false;
        region.damaged = false;
    }
    if (jobs.empty())
        return;
    {
        std::lock_guard<std::mutex> writeLock(m_writeMtx);
        m_keepAside.insert(damagedPaths.begin(), damagedPaths.end());
        for (WriteJob& job : jobs) {
            ++m_inFlight[job.path];
            m_writeQueue.push_back(std::move(job));
        }
    }
    lock.unlock();
    m_writeCv.notify_all();
}

void RegionManager::queueFailedWrites()
{
    for (const auto& [path, bytes] : m_failedWrites) {
        ++m_inFlight[path];
        m_writeQueue.push_back({path, bytes});
    }
}

bool RegionManager::flushAndWait()
{
    flush();
    std::unique_lock<std::mutex> lock(m_writeMtx);
    auto idle = [this] { return m_writeQueue.empty() && !m_writing; };
    m_writeCv.wait(lock, idle);
    if (!m_failedWrites.empty()) {
        queueFailedWrites();
        m_writeCv.notify_all();
        m_writeCv.wait(lock, idle);
    }
    return m_failedWrites.empty();
}

std::string RegionManager::lastWriteFailure()
{
    std::lock_guard<std::mutex> lock(m_writeMtx);
    return m_lastFailure;
}

bool RegionManager::writesSettled()
{
    std::lock_guard<std::mutex> lock(m_writeMtx);
    if (!m_writeQueue.empty() || m_writing)
        return false;
    if (m_failedWrites.empty() || m_retried) {
        m_retried = false;
        return true;
    }
    queueFailedWrites();
    m_retried = true;
    m_writeCv.notify_all();
    return false;
}

size_t RegionManager::cachedRegions() const
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return m_cache.size();
}

std::vector<std::string> RegionManager::takeRefusedFiles()
{
    std::lock_guard<std::mutex> lock(m_mtx);
    return std::exchange(m_refused, {});
}

void RegionManager::writerLoop()
{
    std::unique_lock<std::mutex> lock(m_writeMtx);
    for (;;) {
        m_writeCv.wait(lock, [this] { return m_stopping || !m_writeQueue.empty(); });
        if (m_writeQueue.empty())
            return;
        WriteJob job = std::move(m_writeQueue.front());
        m_writeQueue.pop_front();
        m_writing = true;
        const bool keepOld = m_keepAside.count(job.path) != 0;
        lock.unlock();
        // The damaged file is kept only once the new image is synced beside it:
        // one of the two images is in place at every moment.
        std::string why;
        const bool ok = keepOld ? atomicFileWrite(job.path, job.bytes, [&job] { keepDamagedFile(job.path); }, &why)
                                : atomicFileWrite(job.path, job.bytes, {}, &why);
        if (!ok)
            logWarn("region: failed to write %s: %s", job.path.c_str(), why.c_str());
        lock.lock();
        if (!ok)
            m_lastFailure = why;
        m_writing = false;
        if (ok)
            m_keepAside.erase(job.path);
        auto it = m_inFlight.find(job.path);
        if (it != m_inFlight.end() && --it->second <= 0)
            m_inFlight.erase(it);
        if (ok)
            m_failedWrites.erase(job.path);
        else
            m_failedWrites[job.path] = std::move(job.bytes);
        m_writeCv.notify_all();
    }
}

} // namespace tevak2
