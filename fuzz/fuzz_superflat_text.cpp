// The superflat layer text of a level file or the new-world form: any text
// gives one to 256 layers of known blocks and a known biome, and the text
// written for those layers reads back as the same layers and is written back
// the same.
#include "FuzzCheck.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "server/Superflat.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace tevak2;

namespace {

bool sameLayers(const SuperflatConfig& a, const SuperflatConfig& b)
{
    if (a.layers.size() != b.layers.size() || a.biome != b.biome)
        return false;
    for (size_t i = 0; i < a.layers.size(); ++i)
        if (a.layers[i].block != b.layers[i].block || a.layers[i].count != b.layers[i].count)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BlockRegistry::init();
    ItemRegistry::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte is the stored biome number, signed; the rest is the text.
    const int biome = size > 0 ? static_cast<int8_t>(data[0]) : 0;
    const std::string text(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
    const SuperflatConfig config = parseSuperflatConfig(text, biome);
    FUZZ_REQUIRE(!config.layers.empty());
    FUZZ_REQUIRE(static_cast<unsigned>(config.biome) < 66);
    int total = 0;
    for (const SuperflatLayer& layer : config.layers) {
        FUZZ_REQUIRE(static_cast<int>(layer.block) < kBlockCount);
        FUZZ_REQUIRE(layer.count >= 1);
        total += layer.count;
    }
    FUZZ_REQUIRE(total <= 256);

    const std::string written = serializeSuperflatLayers(config.layers);
    const SuperflatConfig again = parseSuperflatConfig(written, biome);
    FUZZ_REQUIRE(sameLayers(config, again));
    FUZZ_REQUIRE(serializeSuperflatLayers(again.layers) == written);
    return 0;
}
