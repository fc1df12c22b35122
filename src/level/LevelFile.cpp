// The level file: what saveLevel and loadLevel do before the first field and
// after the last, and the item stack record that every part of the file uses.

#include "level/LevelFile.h"

#include "block/ItemIds.h"
#include "util/Log.h"
#include "world/CagedAnimalBytes.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace tevak2 {

namespace levelfile {

namespace {

constexpr size_t kCagedBytes = 32;

} // namespace

namespace {

// Files of exactly T2M7 counted steroid doses in the caged flags byte.
void boostStoredDoses(CagedAnimalData& c)
{
    if (c.flags < 4)
        return;
    const int boost = std::min(25 * (c.flags >> 2), 255);
    for (uint8_t* t : {&c.traits.meatYield, &c.traits.moveSpeed, &c.traits.bodySize})
        *t = static_cast<uint8_t>(std::min(*t + boost, 220));
    c.flags = static_cast<uint8_t>(4 | (c.flags & 3));
}

} // namespace

void writeF64(ByteWriter& w, double v)
{
    w.u64(std::bit_cast<uint64_t>(v));
}

void writeItemRef(ByteWriter& w, uint16_t id)
{
    w.str(ItemRegistry::resourceId(id));
}

void writeStack(ByteWriter& w, const ItemStack& s)
{
    writeItemRef(w, s.id);
    w.u16(static_cast<uint16_t>(s.count));
    const bool caged = s.caged.type != 0xFF;
    w.u8(caged ? 1 : 0);
    if (caged)
        writeCagedAnimal(w, s.caged);
}

double Reader::f64()
{
    return std::bit_cast<double>(r.u64());
}

uint16_t Reader::itemByName(const std::string& name)
{
    if (name.empty())
        return ITEM_NONE;
    const auto it = names_.find(name);
    if (it != names_.end())
        return it->second;
    const uint16_t id = ItemRegistry::fromResourceId(name);
    names_.emplace(name, id);
    return id;
}

uint16_t Reader::checkedId(uint16_t id)
{
    if (id == ITEM_NONE || id < items::Count)
        return id;
    ++skippedItems;
    return ITEM_NONE;
}

ItemStack Reader::stack()
{
    ItemStack s;
    const bool named = from("T2MJ");
    if (named)
        s.id = itemByName(str());
    else
        s.id = r.u16();
    s.count = static_cast<int16_t>(r.u16());
    if (!named)
        s.id = checkedId(renumberItem(magic, s.id));
    if (from("T2M4") && left() >= 1) {
        const uint8_t caged = r.u8();
        if (caged != 0 && left() >= kCagedBytes) {
            CagedAnimalData c = readCagedAnimalBytes(r);
            if (is("T2M7"))
                boostStoredDoses(c);
            if (s.id == items::AnimalCage)
                s.caged = c;
        }
    }
    return s;
}

uint16_t Reader::equipment()
{
    if (from("T2MJ"))
        return itemByName(str());
    return checkedId(renumberEquipment(magic, r.u16()));
}

bool Reader::probe(uint32_t wanted)
{
    if (left() < 4)
        return false;
    const size_t at = r.pos;
    if (r.u32() == wanted)
        return true;
    r.pos = at;
    return false;
}

} // namespace levelfile

using namespace levelfile;

bool saveLevel(const std::string& path, const LevelData& data)
{
    std::string why;
    return saveLevel(path, data, why);
}

bool saveLevel(const std::string& path, const LevelData& data, std::string& why)
{
    BlockRegistry::init();
    ItemRegistry::init();
    ByteWriter w;
    w.data.reserve(64 * 1024);
    w.u32(kCurrentMagic);
    writeBodyFirst(w, data);
    writeBodySecond(w, data);
    writeSections(w, data);
    w.u32(kEndTag);
    w.u32(static_cast<uint32_t>(w.data.size() + 8));
    w.u32(crc32(w.data.data(), w.data.size()));
    why.clear();
    return atomicFileWrite(path, w.data, {}, &why);
}

namespace {

// The whole file, or nothing when it is no regular file of at most 256 MiB; a
// file that is there but refused says why. missing: nothing is at path.
bool readLevelBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why, bool& missing)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    missing = !fs::exists(fs::symlink_status(path, ec));
    if (missing) {
        why = "no level file";
        return false;
    }
    const fs::file_status st = fs::status(path, ec);
    if (ec) {
        why = "cannot be reached: " + ec.message();
        return false;
    }
    if (!fs::is_regular_file(st)) {
        why = "not a regular file";
        return false;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        why = "larger than 256 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank meanwhile is read as far as it goes.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
}

// Files of T2LO kept the generator version in their last four bytes only.
void readGeneratorFooter(const uint8_t* bytes, size_t size, LevelData& d)
{
    if (d.worldGenVersion != 0 || size < 4)
        return;
    ByteReader tail(bytes + size - 4, 4);
    const uint32_t v = tail.u32();
    if (v >= 1 && v <= 24)
        d.worldGenVersion = v;
}

// The bytes before the end marker of a file that carries one whole; false, with
// the reason, when the marker, the length or the checksum is not right.
bool checkWholeLevelFile(const uint8_t* bytes, size_t size, size_t& body, std::string& why)
{
    if (size < 4 + kEndBytes) {
        why = "cut short: no end marker";
        return false;
    }
    ByteReader end(bytes + size - kEndBytes, kEndBytes);
    const uint32_t endTag = end.u32();
    const uint32_t length = end.u32();
    const uint32_t checksum = end.u32();
    if (endTag != kEndTag) {
        why = "cut short or damaged: no end marker";
        return false;
    }
    if (length != size) {
        why = "damaged: the file says " + std::to_string(length) + " bytes and holds " + std::to_string(size);
        return false;
    }
    if (checksum != crc32(bytes, size - 4)) {
        why = "damaged: the checksum does not match";
        return false;
    }
    body = size - kEndBytes;
    return true;
}

// The last bytes are an end marker naming this very length, as only files of
// T2MM on end.
bool carriesEndMarker(const uint8_t* bytes, size_t size)
{
    if (size < 4 + kEndBytes)
        return false;
    ByteReader end(bytes + size - kEndBytes, 8);
    const uint32_t endTag = end.u32();
    return endTag == kEndTag && end.u32() == size;
}

} // namespace

bool readLevelImage(const uint8_t* bytes, size_t size, LevelData& data, std::string& why)
{
    ByteReader head(bytes, size);
    const uint32_t magic = head.u32();
    if (size < 4 || stepIndex(magic) < 0) {
        why = "no level file header of a known version";
        return false;
    }
    size_t body = size;
    if (magic >= tag("T2MM") && !checkWholeLevelFile(bytes, size, body, why))
        return false;
    // A changed version byte must not turn a file with an end marker into an
    // older step, which would be read without its checksum.
    if (magic < tag("T2MM") && carriesEndMarker(bytes, size)) {
        why = "damaged: its version does not match its end marker";
        return false;
    }
    if (magic >= tag("T2MJ")) {
        BlockRegistry::init();
        ItemRegistry::init();
    }
    // Read into a copy: a refused file leaves the record as it was.
    LevelData read = data;
    read.gameRules = GameRules{};
    Reader in(bytes, body, magic);
    in.r.pos = 4;
    readBodyFirst(in, read);
    readBodySecond(in, read);
    const bool sectionsRead = readSections(in, read);
    // Every byte belongs to a record: a file cut inside its tagged sections
    // leaves a part that no tag matches. Files of T2LO end in the generator
    // version.
    const size_t trailer = magic == tag("T2LO") ? 4 : 0;
    if (!sectionsRead || in.r.overran || in.left() > trailer) {
        why = "cut short or damaged (" + std::to_string(size) + " bytes)";
        return false;
    }
    if (in.skippedRecords > 0 || in.skippedItems > 0)
        logWarn("level: left out %d records of an unknown dimension or kind and %d items beyond the item table",
                in.skippedRecords, in.skippedItems);
    if (magic == tag("T2LO"))
        readGeneratorFooter(bytes, size, read);
    upgradeCrucibleLayout(read);
    read.valid = true;
    data = std::move(read);
    why.clear();
    return true;
}

bool loadLevel(const std::string& path, LevelData& data)
{
    std::string why;
    return loadLevel(path, data, why);
}

bool loadLevel(const std::string& path, LevelData& data, std::string& why)
{
    std::vector<uint8_t> bytes;
    bool missing = false;
    if (readLevelBytes(path, bytes, why, missing) && readLevelImage(bytes.data(), bytes.size(), data, why))
        return true;
    if (missing)
        return false;
    // Whatever is saved next replaces this file; its bytes stay beside it.
    const std::string kept = keepDamagedCopy(path);
    if (!kept.empty())
        logWarn("level: %s refused: %s; its bytes are kept in %s", path.c_str(), why.c_str(), kept.c_str());
    else
        logWarn("level: %s refused: %s", path.c_str(), why.c_str());
    return false;
}

bool setAsideUnreadableLevel(const std::string& worldFolder)
{
    namespace fs = std::filesystem;
    const std::string path = worldFolder + "/level.dat";
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return true;
    LevelData probe;
    if (loadLevel(path, probe))
        return true;
    // A regular file was kept as "level.dat.damaged" by the refusal; anything
    // else in the way moves to a name of its own.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !keepDamagedCopy(path).empty()) {
        if (::unlink(path.c_str()) == 0)
            return true;
        logError("level: %s cannot be read and cannot be removed (%s); nothing is saved over it", path.c_str(),
                 std::strerror(errno));
        return false;
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string aside = path + ".unreadable-" + stamp;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = path + ".unreadable-" + stamp + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        logError("level: %s cannot be read and cannot be moved aside (%s); nothing is saved over it", path.c_str(),
                 ec.message().c_str());
        return false;
    }
    logWarn("level: %s cannot be read; moved it to %s", path.c_str(), aside.c_str());
    return true;
}

} // namespace tevak2
