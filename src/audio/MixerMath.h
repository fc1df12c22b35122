#pragma once

// Per-sample helpers of the mixer, shared with AudioManager::distortSfxSample
// so that the mixer and the function give the same values.

#include <algorithm>
#include <array>
#include <cmath>

#include "util/Numeric.h"

namespace tevak2::mixmath {

using tevak2::kTwoPi;
inline constexpr float kInvTwoPi = 1.0f / kTwoPi;

extern const std::array<float, 4097> kSineTable;

// sin(2 pi cycles) from a 4096-point table, linearly interpolated.
inline float sineCycles(float cycles)
{
    // floor without a library call: the baseline instruction set has no rounding instruction.
    int whole = static_cast<int>(cycles);
    if (static_cast<float>(whole) > cycles)
        --whole;
    const float x = (cycles - static_cast<float>(whole)) * 4096.0f;
    const int i = std::min(static_cast<int>(x), 4095);
    const auto k = static_cast<size_t>(i);
    return kSineTable[k] + (kSineTable[k + 1] - kSineTable[k]) * (x - static_cast<float>(i));
}

inline float sineRadians(float radians) { return sineCycles(radians * kInvTwoPi); }

// The trip distortion of one amount: quantise, drive through tanh with a
// wobbling gain, normalise, and blend with the input.
struct Distortion {
    bool on = false;
    float blend = 0.0f; // min(amount, 1)
    float steps = 96.0f;
    float drive = 1.0f;
    float invNorm = 1.0f;

    static Distortion forAmount(float amount)
    {
        Distortion d;
        const float a = std::clamp(amount, 0.0f, 3.0f);
        d.on = a > 0.001f;
        d.blend = std::min(a, 1.0f);
        d.steps = static_cast<float>(std::max(96 - static_cast<int>(d.blend * 78.0f), 7));
        d.drive = 1.0f + 2.4f * a;
        d.invNorm = 1.0f / std::max(std::tanh(d.drive), 0.001f);
        return d;
    }
    static float wobble(float phase) { return 0.72f + 0.22f * sineRadians(phase) + 0.09f * sineRadians(2.71f * phase); }
    // Nearest integer, halves away from zero, for the small values of the quantiser.
    static float roundHalfAway(float v) { return static_cast<float>(static_cast<int>(v + (v < 0.0f ? -0.5f : 0.5f))); }

    float apply(float x, float wobbleGain) const
    {
        const float y = std::tanh(drive * (roundHalfAway(x * steps) / steps) * wobbleGain) * invNorm;
        return std::clamp(x + (y - x) * blend, -1.0f, 1.0f);
    }
};

} // namespace tevak2::mixmath
