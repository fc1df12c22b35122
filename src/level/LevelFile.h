#pragma once

// The level file's inner parts, shared by the files that write and read its
// header, its linear body and its tagged sections. Not for other callers: use
// saveLevel and loadLevel (LevelData.h).

#include "world/ByteIO.h"
#include "level/LevelData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tevak2::levelfile {

// A four-letter tag or magic: the letters read from the most significant byte.
constexpr uint32_t tag(const char (&s)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
}

inline constexpr uint32_t kCurrentMagic = tag("T2MQ");
// Files from T2MM on end in this tag, the file's length and the CRC-32 of every
// byte before the checksum, so that a cut or damaged file is told from a whole one.
inline constexpr uint32_t kEndTag = tag("LEND");
inline constexpr size_t kEndBytes = 12;
inline constexpr uint64_t kMaxFileBytes = 268435456; // 256 MiB

// The version step of a magic, 0 for T2L6 up to 56 for T2MQ; -1 for any other value.
int stepIndex(uint32_t magic);
// The numeric item id of an older step as today's id (0xFFFF stays).
uint16_t renumberItem(uint32_t magic, uint16_t id);
// A saved mob's numeric equipment id of an older step as today's id.
uint16_t renumberEquipment(uint32_t magic, uint16_t id);

void writeF64(ByteWriter& w, double v);
void writeStack(ByteWriter& w, const ItemStack& s);
// An item as its resource id; no item, or an id outside the table, as "".
void writeItemRef(ByteWriter& w, uint16_t id);

// The read position in one file with what reading it needs to know.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size, uint32_t magic) : r(bytes, size), magic(magic) {}

    // The file is of this step or a later one.
    bool from(const char (&step)[5]) const { return magic >= tag(step); }
    // The file is of exactly this step.
    bool is(const char (&step)[5]) const { return magic == tag(step); }
    size_t left() const { return r.remaining(); }

    double f64();
    // A string: a u16 length, then at most the bytes that are left.
    std::string str() { return r.str(); }
    // One item stack record of this file's step.
    ItemStack stack();
    // One saved mob's equipment item.
    uint16_t equipment();
    // An item named by its resource id: 0xFFFF when empty or unknown.
    uint16_t itemByName(const std::string& name);
    // True, staying past the tag, when the next four bytes hold it; otherwise false
    // with the position unchanged.
    bool probe(uint32_t wanted);
    // A stored numeric id beyond today's table reads as no item.
    uint16_t checkedId(uint16_t id);

    ByteReader r;
    uint32_t magic;
    // Records left out because a value they carry would index past its table.
    int skippedRecords = 0;
    int skippedItems = 0;
    // Saved mob records the file held, in order: whether each was kept.
    std::vector<bool> mobKept;

private:
    std::unordered_map<std::string, uint16_t> names_; // resource ids met so far
};

void writeBodyFirst(ByteWriter& w, const LevelData& d);
void writeBodySecond(ByteWriter& w, const LevelData& d);
void writeSections(ByteWriter& w, const LevelData& d);

void readBodyFirst(Reader& in, LevelData& d);
void readBodySecond(Reader& in, LevelData& d);
// False when a section is malformed.
bool readSections(Reader& in, LevelData& d);

// A dimension number that names one of the fifteen dimensions.
inline bool knownDimension(int64_t dim)
{
    return dim >= 0 && dim <= 14;
}

} // namespace tevak2::levelfile
