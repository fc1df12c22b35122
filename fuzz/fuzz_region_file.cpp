// A whole region file: the entry table never leads a read astray, every record
// it yields decodes to a sane chunk, and the file the writer would make of the
// records reads back whole with the same records.
#include "FuzzCheck.h"
#include "world/ChunkRecord.h"
#include "world/RegionManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    RegionManager::Region region;
    RegionManager::parseRegionBytes(region, bytes, -1, 2);
    size_t recordBytes = 0;
    for (const auto& [index, record] : region.records) {
        FUZZ_REQUIRE(index < 1024);
        recordBytes += record.size();
    }
    FUZZ_REQUIRE(recordBytes + 6 * region.records.size() <= size);

    const std::vector<uint8_t> image = RegionManager::regionImage(region);
    RegionManager::Region again;
    FUZZ_REQUIRE(RegionManager::parseRegionBytes(again, image, -1, 2));
    FUZZ_REQUIRE(again.records == region.records);

    for (const auto& [index, record] : region.records) {
        Chunk c({index & 31, index >> 5});
        RegionManager::deserializeChunk(c, record);
        fuzz::requireSaneChunk(c);
    }
    return 0;
}
