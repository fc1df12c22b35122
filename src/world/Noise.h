#pragma once

#include <cstdint>

namespace tevak2 {

enum class FractalType : uint8_t { None, FBm, Ridged };

// Settings of one noise layer; the defaults are those every terrain layer
// starts from before naming its own seed, frequency, fractal and octaves.
struct NoiseDesc {
    int32_t seed = 0;
    float frequency = 0.01f;
    FractalType fractal = FractalType::None;
    int octaves = 3;
    float lacunarity = 2.0f;
    float gain = 0.5f;
};

// How far a single 3D layer can move between two inputs p and q, measured in
// the layer's own input units (block coordinates times frequency):
//   |n(p) - n(q)| <= kNoiseSlope3 * |p - q| + 2 * kNoiseStep3.
// The sum over every lattice point in reach is smooth, its slope at most 6.53
// (found by searching); the walk evaluates only two points per cubic lattice
// and so leaves out up to two points of one lattice, each with a kernel base
// of at most 0.1 at an offset of length sqrt(0.5) there, which shows as small
// steps: 2 * 0.1^4 * sqrt(2) * sqrt(0.5) * 32.69 = 0.00654 at most.
inline constexpr float kNoiseSlope3 = 6.83f;
inline constexpr float kNoiseStep3 = 0.0066f;

// A layer's seed: the world seed plus a fixed offset, wrapping as unsigned
// 32-bit, read back as a signed value.
int32_t noiseSeed(uint32_t worldSeed, uint32_t offset);

// Smooth gradient noise on a triangular (2D) or body-centred cubic (3D)
// lattice, optionally summed as a fractal. Values lie in [-1, 1]. Built once,
// then only read: any number of threads may sample one layer at a time.
class NoiseLayer {
public:
    NoiseLayer() : NoiseLayer(NoiseDesc{}) {}
    explicit NoiseLayer(const NoiseDesc& desc);

    float sample(float x, float y) const;
    float sample(float x, float y, float z) const;

private:
    uint32_t seed_;
    float frequency_;
    FractalType fractal_;
    int octaves_;      // at least 1
    float lacunarity_;
    float gain_;
    float bounding_;   // 1 / sum of the octave amplitudes, so fractal sums stay in [-1, 1]
};

} // namespace tevak2
