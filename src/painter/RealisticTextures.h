#pragma once

// The realistic texture kit: a 128 x 128 picture synthesised from each 16 x 16 block
// tile, with colours taken only from the source's own palette. Every function is pure
// (hashes of lattice coordinates and a seed), so worker threads may run them at once,
// each on its own Img.

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

inline constexpr int kRealisticTileSize = 128;
inline constexpr int kRealisticPixels = kRealisticTileSize * kRealisticTileSize;

struct C3 {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

// The summary of one 16 x 16 RGBA source tile; pixel (x, y) at entry y*16 + x.
struct Src {
    C3 px[256];
    float alpha[256];
    C3 mean, dark, light; // of the opaque pixels: all, darkest quarter, lightest quarter
    float coverage = 0.0f;
    float meanAlpha = 0.0f;
    bool cutout = false;
    bool translucent = false;
};

// The picture being made; pixel (x, y) at entry y*128 + x.
struct Img {
    std::vector<C3> rgb = std::vector<C3>(kRealisticPixels);
    std::vector<float> a = std::vector<float>(kRealisticPixels, 1.0f);
};

struct WorleySample {
    float f1 = 9.0f, f2 = 9.0f;
    int32_t cell = 0;
    float dx = 0.0f, dy = 0.0f;
};

enum class Family {
    Generic = 1,
    Stone,
    Marble,
    Dirt,
    Sand,
    Gravel,
    Cobblestone,
    LogSide,
    BirchLogSide,
    LogEnd,
    Planks,
    Leaves,
    SpruceLeaves,
    GrassTop,
    GrassSide,
    Snow,
    Ice,
    Water,
    Lava,
    Obsidian,
    Ashrock,
    Cloth,
    Metal,
    Ore,
    Bedrock,
};

Src readSrc(const uint8_t* tile);
float unitHash(int32_t x, int32_t y, uint32_t seed);
float realSmoothstep(float t);
// Gradient noise repeating once over 0..1 with Px x Py lattice cells; about -1..1.
float gradNoise(float x, float y, int32_t px, int32_t py, uint32_t seed);
float fbm(float x, float y, int32_t px, int32_t py, int octaves, uint32_t seed);
float ridgedFbm(float x, float y, int32_t px, int32_t py, int octaves, uint32_t seed);
WorleySample worley(float x, float y, int32_t px, int32_t py, uint32_t seed, float jitter);
C3 paletteRamp(float t, const C3& low, const C3& mid, const C3& high);
C3 paletteRamp(const Src& src, float t);
void matchMean(const Src& src, Img& img, float strength);

void genStone(const Src& src, Img& img, uint32_t seed, float contrast, float crackAmount);
void genDirt(const Src& src, Img& img, uint32_t seed);
void genBark(const Src& src, Img& img, uint32_t seed, bool birch);
void genLeaves(const Src& src, Img& img, uint32_t seed, bool needles);
void genEnhanced(const Src& src, Img& img, uint32_t seed, float detailAmount);

// The recipe family of a block tile, from its resource name.
Family familyOf(const std::string& name);
// Runs the family's recipe into a fresh Img, then caps a translucent source's alpha.
void synthesize(const Src& src, Family family, Img& img, uint32_t seed);

// One float channel as a byte: below 0 gives 0, above 1 gives 255, else rounded.
uint8_t packChannel(float v);
// The seed of a realistic layer: lowbias32(layer * 7919 + 17).
uint32_t realisticLayerSeed(int layer);
// One layer of the realistic atlas into its 128 * 128 * 4 bytes: a named tile is
// synthesised by its family, an unnamed one enlarged eight times by nearest neighbour.
void synthesizeRealisticLayer(const uint8_t* classicLayer, const std::string& name, int layer, uint8_t* out);
// Every layer of a classic atlas (layers * 1024 bytes) on `threads` threads of its own,
// each taking an interleaved stride of layers; joined before it returns. The result
// does not depend on the thread count.
std::vector<uint8_t> synthesizeRealisticAtlas(const std::vector<uint8_t>& classic, const std::vector<std::string>& names,
                                              int layers, int threads);

} // namespace tevak2
