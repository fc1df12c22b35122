#pragma once

// Small steps every layered recipe repeats: drawn ranges, times as samples,
// zeroed buffers and sub-buffer mixing.

#include "audio/SynthKit.h"

#include <algorithm>

namespace tevak2::synth {

// a..b of a draw, the span taken in single precision.
inline float drawnRange(float a, float b, float u)
{
    return a + (b - a) * u;
}

inline int sampleAt(float sampleRate, float seconds)
{
    return static_cast<int>(sampleRate * seconds);
}

inline Buffer zeroBuffer(float sampleRate, float seconds)
{
    return Buffer(static_cast<size_t>(std::max(static_cast<int>(sampleRate * seconds), 1)), 0.0f);
}

inline void mixLayer(Buffer& main, const Buffer& sub, int offset, float gain)
{
    if (offset < 0)
        return;
    if (main.size() < static_cast<size_t>(offset) + sub.size())
        main.resize(static_cast<size_t>(offset) + sub.size(), 0.0f);
    for (size_t i = 0; i < sub.size(); ++i)
        main[static_cast<size_t>(offset) + i] += gain * sub[i];
}

inline Curve constantCurve(float v)
{
    return [v](float) { return v; };
}

} // namespace tevak2::synth
