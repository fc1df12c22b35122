/*
 * Converts between a comma-separated list of name:count entries and superflat layers. The parser
 * gathers layers separately and replaces the config's own only if an entry was accepted, so bad
 * text still leaves a usable config.
 */
#include "server/Superflat.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tevak2 {

namespace {

constexpr int kMaxLayers = 256;
constexpr unsigned kBiomeCount = 66;

// Leading spaces and a sign allowed, trailing text ignored; 0 when it is no
// number or does not fit an int.
int countOf(const std::string& text)
{
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return 0;
    return static_cast<int>(v);
}

} // namespace

SuperflatConfig parseSuperflatConfig(const std::string& text, int biome)
{
    SuperflatConfig config;
    // The unsigned cast makes a negative biome huge, so one comparison checks both ends.
    config.biome = static_cast<unsigned>(biome) < kBiomeCount ? static_cast<Biome>(biome) : Biome::Plains;
    std::vector<SuperflatLayer> layers;
    int total = 0;
    size_t start = 0;
    while (total < kMaxLayers) {
        const size_t comma = text.find(',', start);
        const std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The last colon splits off the count, so "a:b:3" is name "a:b" and count 3; without a
        // colon the whole entry is the name.
        const size_t colon = entry.rfind(':');
        const std::string name = entry.substr(0, colon);
        const int count = colon == std::string::npos ? 1 : countOf(entry.substr(colon + 1));
        const ItemId id = ItemRegistry::byName(name);
        if (id != ITEM_NONE && id < kBlockCount && count >= 1) {
            // With 250 layers placed, "dirt:10" adds only 6.
            const int height = std::min(count, kMaxLayers - total);
            layers.push_back({static_cast<BlockId>(id), static_cast<uint16_t>(height)});
            total += height;
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (!layers.empty())
        config.layers = std::move(layers);
    return config;
}

std::string serializeSuperflatLayers(const std::vector<SuperflatLayer>& layers)
{
    if (layers.empty())
        return "bedrock:1,dirt:3,grass:1";
    std::string out;
    for (const SuperflatLayer& layer : layers) {
        if (!out.empty())
            out += ',';
        out += BlockRegistry::get(layer.block).name;
        out += ':';
        // A count of 0 is written as 1, because the parser would drop the entry.
        out += std::to_string(layer.count == 0 ? 1 : layer.count);
    }
    return out;
}

} // namespace tevak2
