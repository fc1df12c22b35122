#pragma once

// Small numeric helpers that several libraries share.

#include <cmath>
#include <cstdint>

namespace tevak2 {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kTwoPi = 6.28318530717958647692f;
inline constexpr double kTwoPiDouble = 6.283185307179586;

// The block cell holding a coordinate, negative ones included.
inline int floorToInt(float v) { return static_cast<int>(std::floor(v)); }

// One step of the xorshift32 generator; a zero state stays zero.
inline uint32_t xorshift32(uint32_t x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The two multiply-and-shift rounds of lowbias32 below, for the callers that
// salt the value between its first shift and the rounds or stop after the first.
inline uint32_t lowbias32Round1(uint32_t v)
{
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    return v;
}

inline uint32_t lowbias32Round2(uint32_t v)
{
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

// A 32-bit integer mix: every input bit moves about half the output bits, so
// neighbouring cells and ticks give unrelated values.
inline uint32_t lowbias32(uint32_t v)
{
    return lowbias32Round2(lowbias32Round1(v ^ (v >> 16)));
}

} // namespace tevak2
