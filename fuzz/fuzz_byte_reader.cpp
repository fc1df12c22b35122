// The byte reader driven by its own input: each step reads one kind of value
// (or a u16 count of strings) as the formats do. Reads never leave the range,
// strings never claim more than is left, after the end everything reads as zero,
// and writing back what was read reproduces the bytes consumed.
#include "FuzzCheck.h"
#include "world/ByteIO.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using namespace tevak2;

namespace {

// Reads one string, echoes it, and checks it against the bytes it came from.
// False when its length prefix claimed more than was left.
bool echoString(ByteReader& r, ByteWriter& echo, const uint8_t* data)
{
    ByteReader peek = r;
    const size_t claimed = peek.u16();
    const size_t left = peek.remaining();
    const size_t prefixEnd = peek.pos;
    const std::string s = r.str();
    FUZZ_REQUIRE(r.pos <= r.size);
    FUZZ_REQUIRE(s.size() == (claimed < left ? claimed : left));
    FUZZ_REQUIRE(std::memcmp(s.data(), data + prefixEnd, s.size()) == 0);
    echo.str(s);
    return s.size() == claimed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader r(data, size);
    ByteWriter echo;
    for (int step = 0; step < 4096 && r.remaining() > 0; ++step) {
        const size_t before = r.pos;
        const size_t echoed = echo.data.size();
        const uint8_t op = r.u8();
        echo.u8(op);
        bool whole = true; // the step found all the bytes it asked for
        switch (op % 8) {
        case 0: echo.u8(r.u8()); break;
        case 1: echo.u16(r.u16()); break;
        case 2: echo.u32(r.u32()); break;
        case 3: echo.u64(r.u64()); break;
        case 4: echo.i32(r.i32()); break;
        case 5: echo.f32(r.f32()); break;
        case 6: whole = echoString(r, echo, data); break;
        default: {
            const uint16_t count = r.u16();
            echo.u16(count);
            for (unsigned k = 0; k < count && r.remaining() > 0; ++k)
                whole = echoString(r, echo, data) && whole;
            break;
        }
        }
        FUZZ_REQUIRE(r.pos >= before && r.pos <= size);
        // A step that found its bytes writes back exactly the bytes it consumed.
        if (whole && echo.data.size() - echoed == r.pos - before)
            FUZZ_REQUIRE(std::memcmp(echo.data.data() + echoed, data + before, r.pos - before) == 0);
        else
            FUZZ_REQUIRE(r.remaining() == 0);
    }

    // Past the end nothing moves and everything is zero.
    if (r.remaining() == 0) {
        FUZZ_REQUIRE(r.u8() == 0 && r.u16() == 0 && r.u32() == 0 && r.u64() == 0 && r.i32() == 0);
        FUZZ_REQUIRE(std::bit_cast<uint32_t>(r.f32()) == 0 && r.str().empty());
        FUZZ_REQUIRE(r.pos == size);
    }
    return 0;
}
