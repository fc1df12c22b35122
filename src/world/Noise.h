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
    uint32_t seed;
    float frequency;
    FractalType fractal;
    int octaves;      // at least 1
    float lacunarity;
    float gain;
    float bounding;   // 1 / sum of the octave amplitudes, so fractal sums stay in [-1, 1]
};

} // namespace tevak2
