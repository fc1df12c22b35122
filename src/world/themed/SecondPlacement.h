#pragma once

// The placement rules of The Second that the chunk dressing and the position
// queries share; both must agree block for block.

#include <cstdint>

namespace tevak2::SecondPlacement {

constexpr uint32_t kZoneSalt = 0x20D2F00Du;
constexpr uint32_t kFeatureSalt = 0xFEE7A2u;
constexpr uint32_t kFeatureLevelSalt = 0x51A7u;
constexpr uint32_t kLandmarkSalt = 0x5EC0A12Du;
constexpr uint32_t kLandmarkLevelSalt = 0x53454332u;
constexpr int kFeatureGrid = 48;
constexpr int kLandmarkGrid = 192;
constexpr int kFeatureKinds = 25;
constexpr int kLandmarkKinds = 20;

inline int floorDivSecond(int a, int n)
{
    const int q = a / n;
    return (a % n != 0 && (a < 0) != (n < 0)) ? q - 1 : q;
}

inline uint32_t cellHash(uint32_t seed, uint32_t salt, int a, int b)
{
    uint32_t h = ((seed ^ salt) + 0x9E3779B9u) ^ (static_cast<uint32_t>(a) * 0x165667B1u) ^
                 (static_cast<uint32_t>(b) * 0x27D4EB2Fu);
    h ^= h >> 13;
    h *= 0x4BF19F61u;
    return h;
}

inline uint32_t siteHash(uint32_t seed, uint32_t salt, int a, int b, int k)
{
    uint32_t h = cellHash(seed, salt, a, b);
    h ^= (h >> 16) ^ (static_cast<uint32_t>(k) * 0x85EBCA77u);
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    return h;
}

// One terrain feature per 48-block cell: its kind, centre column and level F.
struct FeatureSite {
    int kind;
    int x;
    int z;
    int level;
};

inline FeatureSite featureSite(uint32_t seed, int cx, int cz)
{
    const uint32_t h = cellHash(seed, kFeatureSalt, cx, cz);
    const uint32_t g = h ^ (h >> 16);
    FeatureSite f;
    f.kind = static_cast<int>((h >> 16) % kFeatureKinds);
    f.x = kFeatureGrid * cx + 8 + static_cast<int>(g & 31u);
    f.z = kFeatureGrid * cz + 8 + static_cast<int>((g >> 8) & 31u);
    f.level = 58 + static_cast<int>(siteHash(seed, kFeatureLevelSalt, f.x, f.z, f.kind) % 13u);
    return f;
}

// One landmark per 192-block cell: its kind, centre column and floor level L.
struct LandmarkSite {
    int kind;
    int x;
    int z;
    int level;
};

inline LandmarkSite landmarkSite(uint32_t seed, int cx, int cz)
{
    const uint32_t h = cellHash(seed, kLandmarkSalt, cx, cz);
    const uint32_t g = h ^ (h >> 16);
    LandmarkSite l;
    l.kind = static_cast<int>((h >> 16) % kLandmarkKinds);
    l.x = kLandmarkGrid * cx + 36 + static_cast<int>(g % 120u);
    l.z = kLandmarkGrid * cz + 36 + static_cast<int>((g >> 8) % 120u);
    l.level = 58 + static_cast<int>(siteHash(seed, kLandmarkLevelSalt, l.x, l.z, l.kind) % 11u);
    return l;
}

// The chest offsets of a landmark kind, relative to (X, L, Z); count is 1 or 2.
struct LandmarkChests {
    int count;
    int offsets[2][3];
};

LandmarkChests landmarkChests(int kind);

} // namespace tevak2::SecondPlacement
