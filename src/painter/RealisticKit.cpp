/*
 * Paints square pictures from the colours of one 16 x 16 source tile. readSrc turns the tile's
 * bytes into a Src holding its pixels, its alpha statistics and a dark, mean and light colour; a
 * gen function then samples noise for each pixel, picks a colour from that palette and writes it
 * into an Img, most of them ending in matchMean. The randomness all comes from unitHash, so equal
 * input and seed give an equal picture, and the noise lattices wrap so that opposite edges meet.
 * The one piece of shared state is a gradient cache per thread, which changes speed but not
 * results.
 */
#include "painter/RealisticTextures.h"

#include "painter/Painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tevak2 {

namespace {

constexpr float kRealKitPi = 3.1415927f;

float realClamp(float v)
{
    return std::min(std::max(v, 0.0f), 1.0f);
}

float realLerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

C3 realMix(const C3& a, const C3& b, float t)
{
    return {realLerp(a.r, b.r, t), realLerp(a.g, b.g, t), realLerp(a.b, b.b, t)};
}

C3 realScale(const C3& c, float f)
{
    return {c.r * f, c.g * f, c.b * f};
}

float realLuma(const C3& c)
{
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Maps any index into 0..period-1, where the plain remainder of a negative index would stay
// negative: -1 with period 6 gives -1, then 5, then 5. The period must be positive.
int32_t realWrap(int32_t i, int32_t period)
{
    return ((i % period) + period) % period;
}

// Quintic fade whose first and second derivatives are zero at 0 and 1, so neighbouring noise cells
// join without a visible crease. A t of 0.5 gives 0.125 * (0.5 * -12 + 10) = 0.5.
float realFade(float t)
{
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

// Coordinate of a pixel centre as a fraction of the picture: pixel 0 gives 0.0039 and pixel 127
// gives 0.9961, so neither edge is sampled twice when the picture repeats.
float realSampleU(int x)
{
    return (static_cast<float>(x) + 0.5f) / 128.0f;
}

} // namespace

// Keeps the low 24 bits of the hash, which a float holds exactly. Both 0 and 1 can come out, so a
// position scaled from it, such as r * 128, can equal 128 and has to be wrapped before it indexes
// anything.
float unitHash(int32_t x, int32_t y, uint32_t seed)
{
    return static_cast<float>(cellHash(x, y, static_cast<int32_t>(seed)) & 0xFFFFFFu) / 16777215.0f;
}

// Clamps first, so callers can pass an open ramp: (r - 0.86) / 0.09 is 0 up to r = 0.86, 0.5 at
// 0.905 and 1 from 0.95 on.
float realSmoothstep(float t)
{
    const float c = realClamp(t);
    return c * c * (3.0f - 2.0f * c);
}

namespace {

// The cosine and sine of every lattice point's angle, computed once per point: a
// picture samples each lattice thousands of times. Each thread has its own tables, so
// the values (and the pictures) are exactly those of the direct computation.
struct RealGradTable {
    int32_t px = 0, py = 0;
    uint32_t seed = 0;
    // Clearing this flag frees the slot but leaves cs allocated, so the next lattice placed here
    // can reuse its storage.
    bool used = false;
    std::vector<float> cs; // cos, sin per point; NaN until computed
};

constexpr int kRealGradSlots = 64;
// Larger lattices bypass the cache. At this limit one table takes 65536 * 2 floats, which is 512
// KiB.
constexpr int32_t kRealGradMaxPoints = 1 << 16;

struct RealGradCache {
    RealGradTable slots[kRealGradSlots];
};

// Finds the table of one lattice by hashing its key and probing onward from that slot. The full
// key is compared, so two lattices with the same hash cannot share a table. The reference stays
// usable only until a later call needs to recycle the slots, so it should not be kept across
// calls.
RealGradTable& realGradTable(int32_t px, int32_t py, uint32_t seed)
{
    thread_local RealGradCache cache;
    const uint32_t h = mix32(static_cast<uint32_t>(px) * 73856093u ^ static_cast<uint32_t>(py) * 19349663u ^ seed);
    for (int probe = 0; probe < kRealGradSlots; ++probe) {
        RealGradTable& t = cache.slots[(h + static_cast<uint32_t>(probe)) % kRealGradSlots];
        if (t.used && t.px == px && t.py == py && t.seed == seed)
            return t;
        if (!t.used) {
            t.used = true;
            t.px = px;
            t.py = py;
            t.seed = seed;
            // Refilling with NaN is what makes a recycled slot valid: without it realGradient
            // would take the previous lattice's angles for its own.
            t.cs.assign(static_cast<size_t>(px) * static_cast<size_t>(py) * 2, std::nanf(""));
            return t;
        }
    }
    // Every slot holds a lattice of an earlier picture: start afresh.
    for (RealGradTable& t : cache.slots)
        t.used = false;
    // With each slot now free the first probe succeeds, so this recursion is one level deep.
    return realGradTable(px, py, seed);
}

// Returns the unit gradient at a lattice point, filling the table on first use. wx and wy must
// already be wrapped, as they index the table directly. The cosine of a finite angle is not NaN,
// so a computed entry cannot look like an empty one. A null table means computing directly, with
// the same result.
void realGradient(RealGradTable* table, int32_t wx, int32_t wy, uint32_t seed, float& c, float& s)
{
    float* slot = table != nullptr ? table->cs.data() + (static_cast<size_t>(wy) * table->px + wx) * 2 : nullptr;
    if (slot != nullptr && !std::isnan(slot[0])) {
        c = slot[0];
        s = slot[1];
        return;
    }
    const float theta = unitHash(wx, wy, seed) * 2.0f * kRealKitPi;
    c = std::cos(theta);
    s = std::sin(theta);
    if (slot != nullptr) {
        slot[0] = c;
        slot[1] = s;
    }
}

} // namespace

// Gradient noise over px by py cells spanning the picture, with x and y running from 0 to 1 across
// it. Each corner contributes the dot product of its gradient with the offset to the sample, so
// the value is 0 on a lattice point. Wrapping the corners makes the noise repeat: with px = 2, x =
// 0.996 lies in cell 1 and its right-hand corner 2 becomes 0, the corner used at the left edge.
float gradNoise(float x, float y, int32_t px, int32_t py, uint32_t seed)
{
    const float X = x * static_cast<float>(px), Y = y * static_cast<float>(py);
    // Warped coordinates can be negative. A floor puts X = -0.3 in cell -1 with fraction 0.7,
    // while a cast would truncate to cell 0 and leave a negative fraction.
    const float flX = std::floor(X), flY = std::floor(Y);
    const int32_t ix = static_cast<int32_t>(flX), iy = static_cast<int32_t>(flY);
    const float fx = X - flX, fy = Y - flY;
    const int32_t wx[2] = {realWrap(ix, px), realWrap(ix + 1, px)};
    const int32_t wy[2] = {realWrap(iy, py), realWrap(iy + 1, py)};
    RealGradTable* table = static_cast<int64_t>(px) * py <= kRealGradMaxPoints ? &realGradTable(px, py, seed) : nullptr;
    float c[2][2];
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            float cs = 0.0f, sn = 0.0f;
            realGradient(table, wx[i], wy[j], seed, cs, sn);
            c[j][i] = cs * (fx - static_cast<float>(i)) + sn * (fy - static_cast<float>(j));
        }
    }
    const float sx = realFade(fx), sy = realFade(fy);
    // Unit gradients in two dimensions reach at most about 0.707, so this factor stretches the
    // range to roughly -1..1.
    return realLerp(realLerp(c[0][0], c[0][1], sx), realLerp(c[1][0], c[1][1], sx), sy) * 1.414f;
}

// Sums octaves whose lattice doubles and whose weight halves each time. Doubling whole cell counts
// keeps each octave periodic, and dividing by the weights (1.75 for three octaves) keeps the range
// of gradNoise. octaves must be at least 1, or this divides zero by zero.
float fbm(float x, float y, int32_t px, int32_t py, int octaves, uint32_t seed)
{
    float sum = 0.0f, weights = 0.0f, w = 1.0f;
    for (int k = 0; k < octaves; ++k) {
        sum += w * gradNoise(x, y, px << k, py << k, seed + 101u * static_cast<uint32_t>(k));
        weights += w;
        w *= 0.5f;
    }
    return sum / weights;
}

// Folds each octave to 1 - |noise|, which peaks at 1 where the noise crosses zero, and squares it
// to thin the peaks into lines. Values close to 1 therefore trace connected veins, which is why
// callers threshold near the top of the range.
float ridgedFbm(float x, float y, int32_t px, int32_t py, int octaves, uint32_t seed)
{
    float sum = 0.0f, weights = 0.0f, w = 1.0f;
    for (int k = 0; k < octaves; ++k) {
        const float r = 1.0f - std::fabs(gradNoise(x, y, px << k, py << k, seed + 131u * static_cast<uint32_t>(k)));
        sum += w * r * r;
        weights += w;
        w *= 0.5f;
    }
    return sum / weights;
}

// Finds the nearest and second nearest of the jittered points, one per cell, in the 3 x 3 cells
// around the sample. Distances are in cell units, so unequal px and py stretch the cells. f2 - f1
// falls to 0 on the border between two cells, and dx, dy lead from the sample to the nearest
// point. A jitter of at most 1 keeps each point inside its cell.
WorleySample worley(float x, float y, int32_t px, int32_t py, uint32_t seed, float jitter)
{
    const float X = x * static_cast<float>(px), Y = y * static_cast<float>(py);
    const int32_t cx = static_cast<int32_t>(std::floor(X)), cy = static_cast<int32_t>(std::floor(Y));
    WorleySample s;
    for (int32_t ry = cy - 1; ry <= cy + 1; ++ry) {
        for (int32_t rx = cx - 1; rx <= cx + 1; ++rx) {
            // The wrapped index chooses the hash while the unwrapped one places the point: column
            // -1 of 24 has the jitter of column 23 but sits left of 0. The cell number is wrapped
            // too, so a cell cut by the edge has one identity on both sides.
            const int32_t wx = realWrap(rx, px), wy = realWrap(ry, py);
            const float fx = static_cast<float>(rx) + 0.5f + jitter * (unitHash(wx, wy, seed) - 0.5f);
            const float fy = static_cast<float>(ry) + 0.5f + jitter * (unitHash(wx, wy, seed + 17u) - 0.5f);
            const float dx = fx - X, dy = fy - Y;
            const float dist = std::sqrt(dx * dx + dy * dy);
            if (dist < s.f1) {
                // The old nearest distance has to move to f2 before f1 is overwritten, or the
                // second distance is lost.
                s.f2 = s.f1;
                s.f1 = dist;
                s.cell = wy * px + wx;
                s.dx = dx;
                s.dy = dy;
            } else if (dist < s.f2) {
                s.f2 = dist;
            }
        }
    }
    return s;
}

// Two straight segments meeting at mid: 0.25 is halfway from low to mid, 0.5 is mid itself and
// 0.75 is halfway from mid to high. Values outside 0..1 stick to the ends.
C3 paletteRamp(float t, const C3& low, const C3& mid, const C3& high)
{
    const float c = realClamp(t);
    if (c < 0.5f)
        return realMix(low, mid, 2.0f * c);
    return realMix(mid, high, 2.0f * c - 1.0f);
}

C3 paletteRamp(const Src& src, float t)
{
    return paletteRamp(t, src.dark, src.mean, src.light);
}

// Pulls the picture's average colour towards the source mean with one gain per channel. Pixels
// with alpha above 0.5 decide the average, but the gain reaches each pixel. For a source mean of
// 0.6, a picture mean of 0.5 and strength 0.85 the gain is 1 + 0.2 * 0.85 = 1.17. The floor of
// 0.01 bounds the gain of a nearly black channel, and a picture without opaque pixels is left as
// it is.
void matchMean(const Src& src, Img& img, float strength)
{
    double sr = 0.0, sg = 0.0, sb = 0.0;
    int n = 0;
    for (int i = 0; i < kRealisticPixels; ++i) {
        if (img.a[i] > 0.5f) {
            sr += img.rgb[i].r;
            sg += img.rgb[i].g;
            sb += img.rgb[i].b;
            ++n;
        }
    }
    if (n == 0)
        return;
    const float mr = static_cast<float>(sr / n), mg = static_cast<float>(sg / n), mb = static_cast<float>(sb / n);
    const float kr = 1.0f + (src.mean.r / std::max(mr, 0.01f) - 1.0f) * strength;
    const float kg = 1.0f + (src.mean.g / std::max(mg, 0.01f) - 1.0f) * strength;
    const float kb = 1.0f + (src.mean.b / std::max(mb, 0.01f) - 1.0f) * strength;
    for (C3& c : img.rgb) {
        c.r *= kr;
        c.g *= kg;
        c.b *= kb;
    }
}

// Reads 1024 bytes of RGBA. The palette comes from pixels with alpha above 0.5; without any, the
// function returns before the palette is computed.
Src readSrc(const uint8_t* tile)
{
    Src s{};
    std::pair<float, C3> pairs[256];
    int k = 0, half = 0;
    float alphaSum = 0.0f;
    for (int j = 0; j < 256; ++j) {
        const uint8_t* q = tile + j * 4;
        s.px[j] = {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f};
        s.alpha[j] = q[3] / 255.0f;
        alphaSum += s.alpha[j];
        if (s.alpha[j] > 0.5f)
            pairs[k++] = {realLuma(s.px[j]), s.px[j]};
        // Counts partly transparent pixels, alpha bytes 6 to 249. Eight or more make the tile
        // translucent; fewer, together with some pixel at or below 0.5, make it a cutout, so the
        // two flags exclude each other.
        if (s.alpha[j] > 0.02f && s.alpha[j] < 0.98f)
            ++half;
    }
    s.coverage = static_cast<float>(k) / 256.0f;
    s.meanAlpha = k > 0 ? alphaSum / static_cast<float>(k) : 0.0f;
    s.cutout = k < 256 && half < 8;
    s.translucent = half >= 8;
    if (k == 0)
        return s;
    std::sort(pairs, pairs + k, [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto average = [&pairs](int from, int to) {
        C3 sum;
        for (int i = from; i < to; ++i) {
            sum.r += pairs[i].second.r;
            sum.g += pairs[i].second.g;
            sum.b += pairs[i].second.b;
        }
        return realScale(sum, 1.0f / static_cast<float>(to - from));
    };
    // The luma sort makes the ends of the array the darkest and lightest quarters: 64 pixels each
    // for a full tile, and at least one so that average does not divide by zero.
    const int q = std::max(1, k / 4);
    s.mean = average(0, k);
    s.dark = average(0, q);
    s.light = average(k - q, k);
    return s;
}

// Layers broad and fine warped noise, a tone per small cell, specks, cracks and pits. The palette
// ends lie mostly at fixed multiples of the mean, so a few extreme source pixels shift them by
// only 30 percent: a mean of 0.5 with a light of 0.8 gives 0.65 + 0.15 * 0.3 = 0.695.
void genStone(const Src& src, Img& img, uint32_t seed, float contrast, float crackAmount)
{
    const C3 lightS = realMix(realScale(src.mean, 1.3f), src.light, 0.3f);
    const C3 darkS = realMix(realScale(src.mean, 0.62f), src.dark, 0.3f);
    const C3 glint = realScale(lightS, 1.12f);
    for (int y = 0; y < kRealisticTileSize; ++y) {
        for (int x = 0; x < kRealisticTileSize; ++x) {
            const float u = realSampleU(x), v = realSampleU(y);
            const float w = 0.08f * fbm(u, v, 2, 2, 2, seed + 61u);
            const float A = fbm(u + w, v - w, 2, 2, 3, seed);
            const float B = fbm(u + w, v + w, 6, 6, 5, seed + 3u);
            const WorleySample W = worley(u, v, 24, 24, seed + 19u, 0.8f);
            const float c = unitHash(W.cell, 8, seed);
            const float t = realClamp(0.5f + contrast * 0.95f * (0.4f * A + 0.6f * B) +
                                      0.07f * gradNoise(u, v, 48, 48, seed + 5u) + 0.16f * (c - 0.5f));
            C3 colour = paletteRamp(t, darkS, src.mean, lightS);
            const float p = unitHash(x, y, seed + 9u);
            if (p > 0.985f)
                colour = realMix(colour, glint, 0.6f);
            else if (p < 0.012f)
                colour = realScale(colour, 0.62f);
            const float r = ridgedFbm(u, v, 3, 3, 3, seed + 11u);
            const float q = fbm(u, v, 2, 2, 2, seed + 13u);
            // A crack needs both a ridge above 0.86 and a positive low-frequency q, which confines
            // cracks to patches. At full strength they darken by 26 percent times crackAmount.
            colour = realScale(colour, 1.0f - 0.26f * realSmoothstep((r - 0.86f) / 0.09f) *
                                                realSmoothstep(q / 0.35f) * crackAmount);
            const WorleySample W2 = worley(u, v, 9, 9, seed + 15u, 0.8f);
            if (unitHash(W2.cell, 3, seed) > 0.8f)
                colour = realScale(colour, 1.0f - 0.14f * (1.0f - realSmoothstep(W2.f1 / 0.22f)));
            img.rgb[y * kRealisticTileSize + x] = colour;
        }
    }
    matchMean(src, img, 0.85f);
}

// Clods come from fine noise with darker cell borders; pebbles, dark threads and a per-pixel grain
// of up to 5 percent go on top in that order.
void genDirt(const Src& src, Img& img, uint32_t seed)
{
    for (int y = 0; y < kRealisticTileSize; ++y) {
        for (int x = 0; x < kRealisticTileSize; ++x) {
            const float u = realSampleU(x), v = realSampleU(y);
            const float n = fbm(u, v, 6, 6, 5, seed);
            const WorleySample W = worley(u, v, 14, 14, seed + 3u, 0.8f);
            const float e = W.f2 - W.f1;
            const float t = realClamp(0.5f + 0.6f * n + 0.1f * e - 0.03f + 0.1f * gradNoise(u, v, 40, 40, seed + 5u));
            C3 colour = paletteRamp(src, t);
            colour = realScale(colour, 0.88f + 0.12f * realSmoothstep(e / 0.05f));
            const WorleySample P = worley(u, v, 8, 8, seed + 7u, 0.8f);
            if (unitHash(P.cell, 1, seed) > 0.62f) {
                // About 38 percent of the 8 x 8 cells hold a pebble. Its radius of 0.16 to 0.28
                // cells is about 2.6 to 4.5 pixels, as a cell is 16 pixels wide. The weight
                // follows a sphere's profile times 4, so the pebble is solid with a thin soft rim.
                const float size = 0.16f + 0.12f * unitHash(P.cell, 2, seed);
                if (P.f1 < size) {
                    const float shade = 0.75f + 0.45f * realClamp(0.5f + 0.5f * (P.dx + P.dy) / size);
                    const float ratio = P.f1 / size;
                    const float weight =
                        realSmoothstep(realClamp(4.0f * std::sqrt(realClamp(1.0f - ratio * ratio)))) * 0.85f;
                    const C3 pebble = realScale(realMix({0.48f, 0.45f, 0.42f}, src.light, 0.45f), shade);
                    colour = realMix(colour, pebble, weight);
                }
            }
            if (ridgedFbm(u, v, 4, 4, 2, seed + 21u) > 0.965f && gradNoise(u, v, 2, 2, seed + 23u) > 0.15f)
                colour = realMix(colour, realScale(src.dark, 0.7f), 0.55f);
            colour = realScale(colour, 1.0f + (unitHash(x, y, seed + 31u) - 0.5f) * 0.1f);
            img.rgb[y * kRealisticTileSize + x] = colour;
        }
    }
    matchMean(src, img, 0.85f);
}

// The unequal lattice sizes give the grain its direction. Birch uses 3 x 24 cells for marks that
// are wide and flat, plus large near-black patches; other bark uses 6 x 2 cells for tall plates
// and a 7 x 1 ridge for upright furrows, which keep 45 percent of the brightness at their deepest.
void genBark(const Src& src, Img& img, uint32_t seed, bool birch)
{
    for (int y = 0; y < kRealisticTileSize; ++y) {
        for (int x = 0; x < kRealisticTileSize; ++x) {
            const float u = realSampleU(x), v = realSampleU(y);
            C3 colour;
            if (birch) {
                colour = paletteRamp(src, 0.75f + 0.15f * fbm(u, v, 4, 8, 3, seed));
                const float B = fbm(u, v, 3, 24, 2, seed + 3u);
                if (B > 0.42f)
                    colour = realMix(colour, realScale(src.dark, 0.6f),
                                   realSmoothstep((B - 0.42f) / (0.55f - 0.42f)) * 0.8f);
                const float C = fbm(u, v, 2, 3, 3, seed + 7u);
                if (C > 0.45f)
                    colour = realMix(colour, {0.12f, 0.11f, 0.10f}, realSmoothstep((C - 0.45f) / (0.6f - 0.45f)) * 0.85f);
            } else {
                const float ux = u + 0.06f * fbm(u, v, 2, 4, 2, seed + 9u);
                const WorleySample W = worley(ux - std::floor(ux), v, 6, 2, seed, 0.9f);
                const float R = ridgedFbm(ux, v, 7, 1, 3, seed + 3u);
                colour = paletteRamp(src, 0.45f + 0.3f * unitHash(W.cell, 3, seed) + 0.25f * fbm(u, v, 6, 12, 3, seed + 5u));
                colour = realScale(colour, (0.62f + 0.38f * realSmoothstep((W.f2 - W.f1) / 0.18f)) *
                                             (1.0f - 0.55f * realSmoothstep((R - 0.7f) * 4.0f)));
            }
            img.rgb[y * kRealisticTileSize + x] = colour;
        }
    }
    matchMean(src, img, 0.75f);
}

namespace {

// Draws one rotated ellipse with half-length h and half-width l. Each property hashes the leaf
// index with its own k, so changing one draw leaves the others alone. The two long halves get
// different brightness and broad leaves a darker midrib. Later leaves cover earlier ones.
void realPaintLeaf(const Src& src, Img& img, uint32_t seed, int i, bool needles)
{
    const auto r = [&](int k) { return unitHash(i, k, seed); };
    const float h = needles ? 7.0f + 6.0f * r(4) : 9.0f + 7.0f * r(4);
    const float l = needles ? 0.9f : 3.4f + 2.4f * r(5);
    const C3 colour = paletteRamp(src, 0.15f + 0.85f * r(6));
    const float theta = r(3) * 2.0f * kRealKitPi;
    const float cx = r(1) * 128.0f, cy = r(2) * 128.0f;
    const int bx = static_cast<int>(std::floor(cx)), by = static_cast<int>(std::floor(cy));
    const int E = static_cast<int>(std::ceil(h));
    const float ct = std::cos(theta), st = std::sin(theta);
    for (int dy = -E - 2; dy <= E + 2; ++dy) {
        for (int dx = -E - 2; dx <= E + 2; ++dx) {
            const float px = static_cast<float>(bx + dx) + 0.5f - cx;
            const float py = static_cast<float>(by + dy) + 0.5f - cy;
            const float along = (px * ct + py * st) / h;
            if (along < -1.0f || along > 1.0f)
                continue;
            const float across = py * ct - px * st;
            if (std::fabs(across) > l * std::sqrt(std::max(1.0f - along * along, 0.0f)))
                continue;
            float side = across > 0.0f ? 1.08f : 0.86f;
            if (!needles && std::fabs(across) < 0.45f)
                side *= 0.78f;
            const float shade = (0.8f + 0.25f * (0.5f + 0.5f * along)) * side;
            // Wrapping the target lets a leaf that crosses one edge continue at the opposite one.
            const int ox = realWrap(bx + dx, 128), oy = realWrap(by + dy, 128);
            img.rgb[oy * 128 + ox] = realScale(colour, shade);
            img.a[oy * 128 + ox] = 1.0f;
        }
    }
}

} // namespace

// Scatters leaves over a fully transparent picture, then fills part of the remaining gaps with
// shadow until the opaque share matches the source. Gaps are filled from the highest noise value
// down, so the holes left over form clumps instead of single pixels. The share is held between
// 0.35 and 0.95.
void genLeaves(const Src& src, Img& img, uint32_t seed, bool needles)
{
    std::fill(img.rgb.begin(), img.rgb.end(), C3{});
    std::fill(img.a.begin(), img.a.end(), 0.0f);
    const int leaves = needles ? 1400 : 420;
    for (int i = 0; i < leaves; ++i)
        realPaintLeaf(src, img, seed, i, needles);
    std::vector<std::pair<float, int>> gaps;
    for (int i = 0; i < kRealisticPixels; ++i)
        if (img.a[i] < 0.5f)
            gaps.emplace_back(fbm(realSampleU(i % 128), realSampleU(i / 128), 6, 6, 3, seed + 77u), i);
    std::sort(gaps.begin(), gaps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    float target = src.coverage * 16384.0f;
    if (src.coverage < 0.35f)
        target = 5734.4f;
    else if (src.coverage > 0.95f)
        target = 15564.8f;
    const int count = static_cast<int>(gaps.size());
    // Covered pixels plus n should equal the target. For a target of 12288 and 5000 gaps, 11384
    // pixels are covered and n is 904. If the leaves already cover more, n is negative and the
    // loop does nothing.
    const int n = std::min(count + static_cast<int>(target) - kRealisticPixels, count);
    const C3 shadow = realScale(src.dark, 0.55f);
    for (int i = 0; i < n; ++i) {
        img.rgb[gaps[i].second] = shadow;
        img.a[gaps[i].second] = 1.0f;
    }
    matchMean(src, img, 0.6f);
}

// Enlarges the source eight times by bilinear blending, but sharpens the blend where neighbouring
// pixels differ strongly, so flat areas turn smooth while drawn edges survive. Two layers of noise
// add brightness detail.
void genEnhanced(const Src& src, Img& img, uint32_t seed, float detailAmount)
{
    for (int y = 0; y < kRealisticTileSize; ++y) {
        // Position of the output row in source rows, measured between pixel centres. Row 0 gives
        // -0.4375, so it blends source row 15 with row 0 across the tile edge.
        const float sy = (static_cast<float>(y) + 0.5f) * 0.125f - 0.5f;
        const float fly = std::floor(sy);
        const float fy = sy - fly;
        const int r0 = realWrap(static_cast<int>(fly), 16), r1 = realWrap(static_cast<int>(fly) + 1, 16);
        for (int x = 0; x < kRealisticTileSize; ++x) {
            const float sx = (static_cast<float>(x) + 0.5f) * 0.125f - 0.5f;
            const float flx = std::floor(sx);
            const float fx = sx - flx;
            const int c0 = realWrap(static_cast<int>(flx), 16), c1 = realWrap(static_cast<int>(flx) + 1, 16);
            const C3& p00 = src.px[r0 * 16 + c0];
            const C3& p01 = src.px[r0 * 16 + c1];
            const C3& p10 = src.px[r1 * 16 + c0];
            const C3& p11 = src.px[r1 * 16 + c1];
            const float a00 = src.alpha[r0 * 16 + c0], a01 = src.alpha[r0 * 16 + c1];
            const float a10 = src.alpha[r1 * 16 + c0], a11 = src.alpha[r1 * 16 + c1];
            const float L00 = realLuma(p00), L01 = realLuma(p01), L10 = realLuma(p10), L11 = realLuma(p11);
            const float e = std::max({std::fabs(L00 - L01), std::fabs(L00 - L10), std::fabs(L11 - L01),
                                      std::fabs(L11 - L10), std::fabs(a00 - a11), std::fabs(a01 - a10)});
            // Edge strength: 0 for luma or alpha steps up to 0.05 and 1 from 0.16. At 1 the blend
            // is squeezed into the middle fifth, so a fraction of 0.45 becomes 0.156.
            const float G = realSmoothstep((e - 0.05f) / 0.11f);
            const float fxs = fx + (realSmoothstep((fx - 0.4f) / (0.6f - 0.4f)) - fx) * G;
            const float fys = fy + (realSmoothstep((fy - 0.4f) / (0.6f - 0.4f)) - fy) * G;
            const C3 colour = realMix(realMix(p00, p01, fxs), realMix(p10, p11, fxs), fys);
            const float alpha = (1.0f - fys) * realLerp(a00, a01, fxs) + fys * realLerp(a10, a11, fxs);
            const float u = realSampleU(x), v = realSampleU(y);
            const float d =
                1.0f + detailAmount * fbm(u, v, 16, 16, 3, seed) + 0.6f * detailAmount * fbm(u, v, 4, 4, 2, seed + 7u);
            img.rgb[y * 128 + x] = realScale(colour, d);
            // Cutout tiles keep hard edges, since blended alpha would give them half-transparent
            // fringes.
            img.a[y * 128 + x] = src.cutout ? (alpha > 0.5f ? 1.0f : 0.0f) : alpha;
        }
    }
}

// Recipes may leave channels outside 0..1, and converting such a value to a byte unchecked would
// not saturate. Inside the range it rounds to nearest: 0.5 gives 128.
uint8_t packChannel(float v)
{
    if (v < 0.0f)
        return 0;
    if (v > 1.0f)
        return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

} // namespace tevak2
