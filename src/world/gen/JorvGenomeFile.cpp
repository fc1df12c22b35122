/*
 * Stores a pocket's genome as its roll inputs and rebuilds the full genome from them. Saving
 * serializes version, address and bias in a fixed little-endian layout. Loading decodes those
 * bytes, rolls or wraps the genome again and accepts it only if its address is the one asked for.
 * When there is no file, the state of the folder decides between a legacy genome and a fresh roll.
 * Writer and reader share the layout only by convention, so a change to one needs the same change
 * in the other.
 */
#include "world/gen/JorvGenomeFile.h"

#include "world/ByteIO.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJorvGenomeFileName = "jorv-genome.bin";
constexpr size_t kInputsListMax = 8;
// The sixteen terrain weights, the temperature and its pull: 18 floats, 72 bytes.
constexpr size_t kInputsTailBytes = (kJorvTerrainCount + 2) * 4;
// The inputs are at most 155 bytes; a larger file is not read past this.
constexpr std::streamsize kGenomeReadCap = 4096;
constexpr int kInputsLastBlock = 447;
constexpr int kInputsLastMob = 156;

// Shifting out the low byte first makes the bytes the same on hosts of either byte order.
void putInputU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putInputF32(std::vector<uint8_t>& out, float f)
{
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    putInputU32(out, v);
}

uint32_t inputU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
         | static_cast<uint32_t>(p[3]) << 24;
}

float inputF32(const uint8_t* p)
{
    const uint32_t v = inputU32(p);
    float f = 0.0f;
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

// Layout: magic at 0, version at 4, address at 5, twelve source weights from 9, block count at 57,
// then two bytes per block, the creature count, one byte per creature and the 72-byte tail. Empty
// lists give 131 bytes; eight blocks and eight creatures add 16 + 8 for 155.
std::vector<uint8_t> serializeJorvGenomeInputs(const JorvGenome& genome)
{
    const JorvBias& b = genome.bias;
    std::vector<uint8_t> out;
    out.reserve(155);
    putInputU32(out, kJorvGenomeMagic);
    out.push_back(genome.version);
    putInputU32(out, genome.address);
    for (float w : b.source)
        putInputF32(out, w);
    // The reader refuses a count above 8, so a longer list is cut here rather than making the
    // whole record unreadable.
    const size_t n = std::min(b.blocks.size(), kInputsListMax);
    out.push_back(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const auto id = static_cast<uint16_t>(b.blocks[i]);
        out.push_back(static_cast<uint8_t>(id & 0xFF));
        out.push_back(static_cast<uint8_t>(id >> 8));
    }
    const size_t m = std::min(b.mobs.size(), kInputsListMax);
    out.push_back(static_cast<uint8_t>(m));
    out.insert(out.end(), b.mobs.begin(), b.mobs.begin() + static_cast<std::ptrdiff_t>(m));
    for (float w : b.terrain)
        putInputF32(out, w);
    putInputF32(out, b.temperature);
    putInputF32(out, b.temperaturePull);
    return out;
}

// Decodes into a local bias and assigns the genome only at the end, which is why a refusal leaves
// the caller's genome as it was. For version 1 the bias is parsed but not used.
bool deserializeJorvGenomeInputs(const uint8_t* bytes, size_t size, JorvGenome& genome)
{
    if (bytes == nullptr || size < 9 || inputU32(bytes) != kJorvGenomeMagic)
        return false;
    const uint8_t version = bytes[4];
    const uint32_t address = inputU32(bytes + 5);
    // The fixed part takes 57 bytes, and one more is needed for the block count.
    if (size < 58)
        return false;
    JorvBias bias;
    for (int i = 0; i < kJorvSourceCount; ++i)
        bias.source[i] = inputF32(bytes + 9 + 4 * i);

    size_t at = 57;
    const size_t n = bytes[at++];
    if (n > kInputsListMax || size < at + 2 * n)
        return false;
    // The offset moves on for a dropped id too, so the following entries stay aligned.
    for (size_t i = 0; i < n; ++i, at += 2) {
        const int id = bytes[at] | bytes[at + 1] << 8;
        if (id <= kInputsLastBlock)
            bias.blocks.push_back(static_cast<BlockId>(id));
    }
    if (size < at + 1)
        return false;
    const size_t m = bytes[at++];
    if (m > kInputsListMax || size < at + m)
        return false;
    for (size_t i = 0; i < m; ++i, ++at)
        if (bytes[at] <= kInputsLastMob)
            bias.mobs.push_back(bytes[at]);

    // The tail is optional: with fewer than 72 bytes left, the terrain weights and temperature
    // stay at zero. The subtraction cannot wrap, because the checks above keep the offset within
    // size.
    if (size - at >= kInputsTailBytes) {
        for (int i = 0; i < kJorvTerrainCount; ++i, at += 4)
            bias.terrain[i] = inputF32(bytes + at);
        bias.temperature = inputF32(bytes + at);
        bias.temperaturePull = inputF32(bytes + at + 4);
    }
    // The roll clamps the bias, so NaN and out-of-range weights never reach a genome.
    genome = version >= 2 ? jorvGenomeRoll(address, bias) : jorvGenomeLegacy(address);
    return true;
}

bool saveJorvGenome(const std::string& folder, const JorvGenome& genome)
{
    if (folder.empty())
        return true; // a world with no folder keeps nothing
    std::error_code ec;
    // The error is not examined here; a folder that could not be made shows up as a failed write
    // below.
    fs::create_directories(folder, ec);
    return atomicFileWrite(folder + "/" + kJorvGenomeFileName, serializeJorvGenomeInputs(genome));
}

JorvGenome loadJorvGenomeFor(const std::string& folder, uint32_t address, bool persistent)
{
    if (folder.empty())
        return jorvGenomeRoll(address, JorvBias{}); // no place on disk: a fresh pocket
    const std::string path = folder + "/" + kJorvGenomeFileName;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
        std::vector<uint8_t> bytes;
        std::ifstream in(path, std::ios::binary);
        if (in) {
            bytes.resize(static_cast<size_t>(kGenomeReadCap));
            in.read(reinterpret_cast<char*>(bytes.data()), kGenomeReadCap);
            // A file shorter than the cap ends the read early, so the buffer is trimmed to the
            // bytes that arrived.
            bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        }
        JorvGenome genome;
        // The address must match as well, so a genome file copied from another pocket's folder is
        // treated like an unreadable one.
        if (deserializeJorvGenomeInputs(bytes.data(), bytes.size(), genome) && genome.address == address)
            return genome;
        std::fprintf(stderr, "[jorv] unreadable genome in %s; keeping legacy generation\n", folder.c_str());
        return jorvGenomeLegacy(address);
    }

    // A pocket made before genomes has a folder with contents but no genome.
    bool hasEntries = false;
    if (fs::is_directory(folder, ec)) {
        fs::directory_iterator it(folder, ec);
        hasEntries = !ec && it != fs::directory_iterator();
    }
    JorvGenome genome = hasEntries ? jorvGenomeLegacy(address) : jorvGenomeRoll(address, JorvBias{});
    // Storing the choice keeps it stable: without the file, a freshly rolled pocket whose folder
    // later gained contents would be taken for a legacy one on the next load. The genome is
    // returned even if the save fails.
    if (persistent)
        saveJorvGenome(folder, genome);
    return genome;
}

} // namespace tevak2
