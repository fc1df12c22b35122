// One chunk record as a region file or a host sends it: any bytes decode to a
// sane chunk, and writing that chunk back gives a record that decodes to the
// same chunk and is written back byte for byte.
#include "FuzzCheck.h"
#include "world/Chunk.h"
#include "world/ChunkRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> record(data, data + size);
    Chunk first({0, 0});
    RegionManager::deserializeChunk(first, record);
    fuzz::requireSaneChunk(first);

    const std::vector<uint8_t> written = RegionManager::serializeChunk(first);
    Chunk second({0, 0});
    RegionManager::deserializeChunk(second, written);
    fuzz::requireSameChunk(first, second);
    FUZZ_REQUIRE(RegionManager::serializeChunk(second) == written);
    return 0;
}
