/*
 * Checks a glTF file's framing and buffer sizes without decoding any geometry. The file is read
 * whole, the JSON range is found (inside the chunks of a binary file, or the entire file
 * otherwise), the buffer entries are checked for shape, and then each buffer's available bytes are
 * compared with its declared length. The first fault found is the one returned, so Parse takes
 * precedence over Buffers.
 */
#include "render/GlbContainer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

namespace tevak2 {

namespace {

namespace fs = std::filesystem;

// Far beyond any prop; a larger file is not read into memory.
constexpr uintmax_t kMaxFileBytes = 256u << 20;
constexpr uint32_t kGlbMagic = 0x46546C67u; // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534Au; // "JSON"
constexpr uint32_t kBinChunk = 0x004E4942u;  // "BIN\0"

// Assembles the value lowest byte first whatever the host's byte order: 67 6C 54 46 gives
// 0x46546C67. The caller must have checked that at + 3 is inside the vector.
uint32_t readU32(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Gives nothing on a failed size query, an oversized file, a failed open or a short read. An empty
// file is a success with no bytes, and is turned down later by the header check or the JSON parse.
std::optional<std::vector<uint8_t>> readFile(const std::string& path)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

// The decoded length of a base64 payload; nothing when it is not base64.
std::optional<uint64_t> base64Length(const std::string& text, size_t from)
{
    uint64_t symbols = 0;
    size_t padding = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            ++padding;
            continue;
        }
        const bool symbol = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '+' || c == '/';
        // Padding may stand only at the end, so a symbol after '=' is rejected like a foreign
        // character.
        if (!symbol || padding > 0)
            return std::nullopt;
        ++symbols;
    }
    // One character past a multiple of four cannot complete a byte. Absent padding is accepted:
    // "QQ" passes just as "QQ==" does.
    if (padding > 2 || (symbols + padding) % 4 == 1)
        return std::nullopt;
    // Six bits a symbol, rounded down to whole bytes: "TWE=" has 3 symbols, 18 bits, so 2 bytes.
    return symbols * 6 / 8;
}

// A relative URI as a file name: "%20" and the like decoded.
std::string uriPath(const std::string& uri)
{
    const auto hex = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    std::string out;
    for (size_t i = 0; i < uri.size(); ++i) {
        // A '%' without two hex digits after it is kept as it stands; "a%20b" becomes "a b".
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
            out += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

// Whether buffer `index` of the document can be read for its whole length.
bool bufferReadable(const nlohmann::json& buffer, size_t index, uint64_t binSize, bool hasBin,
                    const fs::path& folder)
{
    const uint64_t length = buffer["byteLength"].get<uint64_t>();
    // Without a URI the data is the BIN chunk, which can belong to the first buffer alone. The
    // chunk may be longer than the buffer, since chunks are padded to 4 bytes: a 10-byte buffer
    // fits a 12-byte chunk.
    if (!buffer.contains("uri"))
        return index == 0 && hasBin && binSize >= length;
    const std::string uri = buffer["uri"].get<std::string>();
    if (uri.rfind("data:", 0) == 0) {
        const size_t marker = uri.find(";base64,");
        if (marker == std::string::npos)
            return false;
        // The payload starts after the 8 characters of the marker.
        const std::optional<uint64_t> decoded = base64Length(uri, marker + 8);
        return decoded && *decoded >= length;
    }
    std::error_code ec;
    const fs::path file = folder / uriPath(uri);
    if (!fs::is_regular_file(file, ec))
        return false;
    const uintmax_t size = fs::file_size(file, ec);
    return !ec && size >= length;
}

} // namespace

GlbContainerFault checkGlbContainer(const std::string& path)
{
    const std::optional<std::vector<uint8_t>> file = readFile(path);
    if (!file)
        return GlbContainerFault::Parse;
    const std::vector<uint8_t>& bytes = *file;
    const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;

    size_t jsonBegin = 0;
    size_t jsonEnd = bytes.size();
    bool hasBin = false;
    uint64_t binSize = 0;
    if (binary) {
        // 20 bytes are the 12-byte file header (magic, version, total length) and the first
        // chunk's length and type.
        if (bytes.size() < 20 || readU32(bytes, 0) != kGlbMagic || readU32(bytes, 4) != 2)
            return GlbContainerFault::Parse;
        // Held in 64 bits so that 20 + jsonLength cannot wrap for a length near 2^32. Passing the
        // check below also ensures jsonEnd <= total, which the unsigned subtraction for the second
        // chunk relies on.
        const uint64_t total = readU32(bytes, 8);
        const uint64_t jsonLength = readU32(bytes, 12);
        if (total > bytes.size() || readU32(bytes, 16) != kJsonChunk || 20 + jsonLength > total)
            return GlbContainerFault::Parse;
        jsonBegin = 20;
        jsonEnd = static_cast<size_t>(20 + jsonLength);
        // A second chunk, when there is room for its header, must be the BIN chunk and fit.
        if (total - jsonEnd >= 8) {
            binSize = readU32(bytes, jsonEnd);
            if (readU32(bytes, jsonEnd + 4) != kBinChunk || jsonEnd + 8 + binSize > total)
                return GlbContainerFault::Parse;
            hasBin = true;
        }
    }

    // With exceptions turned off, bad JSON comes back as a discarded value.
    const nlohmann::json doc =
        nlohmann::json::parse(bytes.begin() + static_cast<std::ptrdiff_t>(jsonBegin),
                              bytes.begin() + static_cast<std::ptrdiff_t>(jsonEnd), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return GlbContainerFault::Parse;
    // A document without buffers has nothing that could be missing.
    if (!doc.contains("buffers"))
        return GlbContainerFault::None;
    const nlohmann::json& buffers = doc["buffers"];
    if (!buffers.is_array())
        return GlbContainerFault::Parse;
    // All entries are checked before any is resolved, because bufferReadable reads byteLength and
    // uri without testing their presence or type.
    for (const nlohmann::json& b : buffers)
        if (!b.is_object() || !b.contains("byteLength") || !b["byteLength"].is_number_unsigned() ||
            (b.contains("uri") && !b["uri"].is_string()))
            return GlbContainerFault::Parse;
    const fs::path folder = fs::path(path).parent_path();
    for (size_t i = 0; i < buffers.size(); ++i)
        if (!bufferReadable(buffers[i], i, binSize, hasBin, folder))
            return GlbContainerFault::Buffers;
    return GlbContainerFault::None;
}

} // namespace tevak2
