// The byte form of a carved volume: decoding never reads past the bytes, a
// refused input leaves the position alone, an accepted one is a sane volume
// that encodes to bytes decoding to the same volume and encoding the same again.
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tevak2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte places the volume inside the input, as inside a chunk record.
    const size_t start = size > 0 ? 1 + data[0] % 3 : 0;
    size_t pos = start;
    BitVolume v;
    if (!Chisel::decode(data, size, pos, v)) {
        FUZZ_REQUIRE(pos == start);
        return 0;
    }
    FUZZ_REQUIRE(pos > start && pos <= size);
    fuzz::requireSaneVolume(v);

    std::vector<uint8_t> encoded;
    Chisel::encode(v, encoded);
    size_t at = 0;
    BitVolume back;
    FUZZ_REQUIRE(Chisel::decode(encoded.data(), encoded.size(), at, back));
    FUZZ_REQUIRE(at == encoded.size());
    FUZZ_REQUIRE(back.bits == v.bits && back.palette == v.palette && back.counts == v.counts);
    std::vector<uint8_t> again;
    Chisel::encode(back, again);
    FUZZ_REQUIRE(again == encoded);
    return 0;
}
