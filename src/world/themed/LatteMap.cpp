// The Latte island map: the letter grid, its coast distances, relief and
// islands, and the terrain column read from them.

#include "world/themed/LatteIslands.h"
#include "world/themed/LatteMapRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace tevak2::latte {

namespace {

// Unpacks the letter rows once into a grid of 500 by 317 cells, each 8 blocks wide, and answers
// world-block queries from it. The first call to latteMap parses the rows, measures each cell's
// distance to the coast, smooths the relief, ties land to labels and picks the cell that lies at
// world block 0. After that the shared data is only read, so columnAt, mapBounds and the name
// lookups can run on several threads. Seeded noise shifts coasts, heights and letter borders in
// columnAt, while the grid, the names and the label cells are the same for every seed.
constexpr int kMapW = latte_map::kWidth;
constexpr int kMapH = latte_map::kRowCount;
// A diagonal step costs the square root of 2 against 1 for a straight one. kChamferFar only has to
// exceed the longest path across the grid.
constexpr float kChamferDiag = 1.4142135f;
constexpr float kChamferFar = 1e9f;

// One terrain type: its map letter, its top block, and the blocks of height it adds once a column
// is far enough inland.
struct LatteLetter {
    char letter;
    BlockId surface;
    float relief;
};

// 'W' has no row here. A land letter without a row gets relief 0 and the whipped cream surface, so
// an unknown letter still yields a valid column.
constexpr LatteLetter kLatteLetters[] = {
    {'B', BlockId::BlueberryFoam, 7.0f},
    {'C', BlockId::LatteWhippedCream, 5.0f},
    {'D', BlockId::MatchaFoam, 16.0f},
    {'G', BlockId::MatchaFoam, 9.0f},
    {'L', BlockId::TaroFoam, 9.0f},
    {'M', BlockId::MintFoam, 6.0f},
    {'O', BlockId::PumpkinSpiceFoam, 8.0f},
    {'P', BlockId::LatteStrawberryFoam, 7.0f},
    {'R', BlockId::CherryFoam, 12.0f},
    {'S', BlockId::EspressoStone, 30.0f},
    {'T', BlockId::PistachioFoam, 8.0f},
    {'U', BlockId::BlackberryFoam, 15.0f},
    {'Y', BlockId::HoneyFoam, 6.0f},
};

const LatteLetter* latteLetterRow(char c)
{
    for (const LatteLetter& l : kLatteLetters)
        if (l.letter == c)
            return &l;
    return nullptr;
}

BlockId latteLetterSurface(char c)
{
    const LatteLetter* l = latteLetterRow(c);
    return l ? l->surface : BlockId::LatteWhippedCream;
}

// Grids are row-major, indexed z * kMapW + x, and all have the same length.
struct MapData {
    std::vector<char> letters;
    // Signed distance to the coast in cells, not blocks: positive on land, negative at sea.
    std::vector<float> shore;
    std::vector<float> relief;
    // Index into kLabels, or -1 for sea and for land too far from any label.
    std::vector<int8_t> island;
    int labelX[latte_map::kLabelCount] = {};
    int labelZ[latte_map::kLabelCount] = {};
    // The cell whose middle is world block 0; conversions between blocks and cells go through this
    // pair.
    int originX = 0;
    int originZ = 0;
};

bool latteOnGrid(int x, int z)
{
    return x >= 0 && x < kMapW && z >= 0 && z < kMapH;
}

// Expands runs such as "W12B3" into twelve sea cells and three 'B' cells. Cells that a short row
// leaves unfilled stay sea, and a run that passes the right edge is cut there.
void latteParseRows(MapData& m)
{
    m.letters.assign(static_cast<size_t>(kMapW) * kMapH, 'W');
    for (int z = 0; z < kMapH; ++z) {
        const char* p = latte_map::kRows[z];
        int x = 0;
        while (*p && x < kMapW) {
            const char letter = *p++;
            // Skips anything that is not an upper-case letter, which also swallows digits left
            // over from an overlong count.
            if (letter < 'A' || letter > 'Z')
                continue;
            int count = 0;
            // The bound stops the count below a million, so a long digit string cannot overflow
            // the int. A letter with no digits keeps count 0 and writes nothing.
            while (*p >= '0' && *p <= '9' && count < 100000)
                count = count * 10 + (*p++ - '0');
            for (int i = 0; i < count && x < kMapW; ++i)
                m.letters[static_cast<size_t>(z) * kMapW + x++] = letter;
        }
    }
}

// Two-pass chamfer distance to the cells where target holds.
std::vector<float> latteChamfer(const std::vector<char>& letters, bool targetIsSea)
{
    std::vector<float> d(letters.size());
    for (size_t i = 0; i < letters.size(); ++i)
        d[i] = ((letters[i] == 'W') == targetIsSea) ? 0.0f : kChamferFar;
    auto at = [&](int x, int z) { return d[static_cast<size_t>(z) * kMapW + x]; };
    // The first pass carries distances from the left and from the row above, the second from the
    // right and from the row below. Both are needed, since either one alone misses targets lying
    // on its far side.
    for (int z = 0; z < kMapH; ++z) {
        for (int x = 0; x < kMapW; ++x) {
            float v = at(x, z);
            if (x > 0)
                v = std::min(v, at(x - 1, z) + 1.0f);
            if (z > 0) {
                v = std::min(v, at(x, z - 1) + 1.0f);
                if (x > 0)
                    v = std::min(v, at(x - 1, z - 1) + kChamferDiag);
                if (x + 1 < kMapW)
                    v = std::min(v, at(x + 1, z - 1) + kChamferDiag);
            }
            d[static_cast<size_t>(z) * kMapW + x] = v;
        }
    }
    for (int z = kMapH - 1; z >= 0; --z) {
        for (int x = kMapW - 1; x >= 0; --x) {
            float v = at(x, z);
            if (x + 1 < kMapW)
                v = std::min(v, at(x + 1, z) + 1.0f);
            if (z + 1 < kMapH) {
                v = std::min(v, at(x, z + 1) + 1.0f);
                if (x + 1 < kMapW)
                    v = std::min(v, at(x + 1, z + 1) + kChamferDiag);
                if (x > 0)
                    v = std::min(v, at(x - 1, z + 1) + kChamferDiag);
            }
            d[static_cast<size_t>(z) * kMapW + x] = v;
        }
    }
    return d;
}

// Replaces each cell with the mean of its 5 by 5 neighbourhood, repeating edge cells beyond the
// border so the divisor stays 25. It writes to a second buffer, because averaging in place would
// mix already smoothed cells into later sums.
void latteBoxMean(std::vector<float>& v)
{
    std::vector<float> out(v.size());
    for (int z = 0; z < kMapH; ++z) {
        for (int x = 0; x < kMapW; ++x) {
            float sum = 0.0f;
            for (int dz = -2; dz <= 2; ++dz)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int sx = std::clamp(x + dx, 0, kMapW - 1), sz = std::clamp(z + dz, 0, kMapH - 1);
                    sum += v[static_cast<size_t>(sz) * kMapW + sx];
                }
            out[static_cast<size_t>(z) * kMapW + x] = sum / 25.0f;
        }
    }
    v.swap(out);
}

// Flood-fills each land mass through its four side neighbours, then gives its cells a label. A
// mass with labels inside it is split between them by nearest label; one without takes a nearby
// label as a whole, or stays at -1.
void latteAssignIslands(MapData& m)
{
    const size_t n = m.letters.size();
    m.island.assign(n, -1);
    std::vector<int> comp(n, -1);
    std::vector<int> stack;
    int comps = 0;
    for (size_t start = 0; start < n; ++start) {
        if (m.letters[start] == 'W' || comp[start] >= 0)
            continue;
        std::vector<int> cells;
        stack.push_back(static_cast<int>(start));
        comp[start] = comps;
        double sumX = 0.0, sumZ = 0.0;
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            cells.push_back(c);
            const int cx = c % kMapW, cz = c / kMapW;
            sumX += cx;
            sumZ += cz;
            const int nx[4] = {cx - 1, cx + 1, cx, cx};
            const int nz[4] = {cz, cz, cz - 1, cz + 1};
            for (int k = 0; k < 4; ++k) {
                if (!latteOnGrid(nx[k], nz[k]))
                    continue;
                const size_t ni = static_cast<size_t>(nz[k]) * kMapW + nx[k];
                if (m.letters[ni] != 'W' && comp[ni] < 0) {
                    // Marked when pushed rather than when popped, so no cell enters the stack
                    // twice and the centroid sums count each cell once.
                    comp[ni] = comps;
                    stack.push_back(static_cast<int>(ni));
                }
            }
        }
        std::vector<int> own;
        for (int i = 0; i < latte_map::kLabelCount; ++i) {
            const latte_map::MapLabel& l = latte_map::kLabels[i];
            if (latteOnGrid(l.cellX, l.cellZ) && comp[static_cast<size_t>(l.cellZ) * kMapW + l.cellX] == comps)
                own.push_back(i);
        }
        if (!own.empty()) {
            for (int c : cells) {
                const int cx = c % kMapW, cz = c / kMapW;
                int best = own[0];
                long bestD = -1;
                for (int i : own) {
                    const long dx = cx - latte_map::kLabels[i].cellX, dz = cz - latte_map::kLabels[i].cellZ;
                    const long d = dx * dx + dz * dz;
                    // The strict comparison leaves a tie with the lower label index.
                    if (bestD < 0 || d < bestD) {
                        bestD = d;
                        best = i;
                    }
                }
                m.island[c] = static_cast<int8_t>(best);
            }
        } else {
            const double mx = sumX / static_cast<double>(cells.size());
            const double mz = sumZ / static_cast<double>(cells.size());
            int best = -1;
            // 784 is 28 squared: an unlabelled mass joins the closest label only if its centroid
            // is less than 28 cells, or 224 blocks, away.
            double bestD = 784.0;
            for (int i = 0; i < latte_map::kLabelCount; ++i) {
                const double dx = latte_map::kLabels[i].cellX - mx, dz = latte_map::kLabels[i].cellZ - mz;
                const double d = dx * dx + dz * dz;
                if (d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            if (best >= 0)
                for (int c : cells)
                    m.island[c] = static_cast<int8_t>(best);
        }
        ++comps;
    }
}

// Moves each label from its seed cell to a cell further inland, within 14 cells on either axis and
// on the same island. Needs shore and island to be filled; with no matching cell the seed cell
// itself is kept.
void latteFindLabelCells(MapData& m)
{
    for (int i = 0; i < latte_map::kLabelCount; ++i) {
        const int sx = latte_map::kLabels[i].cellX, sz = latte_map::kLabels[i].cellZ;
        int bx = sx, bz = sz;
        bool found = false;
        float bestScore = 0.0f;
        for (int z = sz - 14; z <= sz + 14; ++z) {
            for (int x = sx - 14; x <= sx + 14; ++x) {
                if (!latteOnGrid(x, z))
                    continue;
                const size_t idx = static_cast<size_t>(z) * kMapW + x;
                if (m.island[idx] != i)
                    continue;
                const float dist = std::sqrt(static_cast<float>((x - sx) * (x - sx) + (z - sz) * (z - sz)));
                // Trades distance from the coast against drift from the seed: a cell 10 away must
                // lie more than 0.8 cells further inland to win over the seed cell.
                const float score = m.shore[idx] - 0.08f * dist;
                if (!found || score > bestScore) {
                    found = true;
                    bestScore = score;
                    bx = x;
                    bz = z;
                }
            }
        }
        m.labelX[i] = bx;
        m.labelZ[i] = bz;
    }
}

// Builds the map on the first call and hands out the same object afterwards; call_once makes
// concurrent first callers wait until it is complete.
const MapData& latteMap()
{
    static MapData data;
    static std::once_flag once;
    std::call_once(once, [] {
        MapData& m = data;
        latteParseRows(m);
        const std::vector<float> toSea = latteChamfer(m.letters, true);
        const std::vector<float> toLand = latteChamfer(m.letters, false);
        m.shore.resize(m.letters.size());
        m.relief.resize(m.letters.size());
        for (size_t i = 0; i < m.letters.size(); ++i) {
            const bool land = m.letters[i] != 'W';
            // The half-cell shift puts zero on the edge between land and sea: a land cell beside
            // the sea gets 0.5 and its sea neighbour -0.5, so interpolation crosses zero midway.
            m.shore[i] = land ? toSea[i] - 0.5f : -(toLand[i] - 0.5f);
            const LatteLetter* l = latteLetterRow(m.letters[i]);
            m.relief[i] = land ? (l ? l->relief : 0.0f) : 0.0f;
        }
        // Two passes blend relief across up to four cells, turning the step between two letters
        // into a slope of many blocks.
        latteBoxMean(m.relief);
        latteBoxMean(m.relief);
        latteAssignIslands(m);
        latteFindLabelCells(m);
        // labelIndex reads only the constant label table. Anything called here that went through
        // latteMap would re-enter the running call_once.
        const int tundaetera = labelIndex("Tundaetera");
        m.originX = m.labelX[tundaetera];
        m.originZ = m.labelZ[tundaetera];
    });
    return data;
}

// Scrambles h with wrapping unsigned arithmetic and folds both 16-bit halves into a value from 0
// to 1 inclusive.
float latteHashValue(uint32_t h)
{
    h ^= h >> 13;
    h *= 1274126177u;
    return static_cast<float>((h >> 16) ^ (h & 0xFFFFu)) / 65535.0f;
}

// Smoothstep for t from 0 to 1. Its slope is zero at both ends, so neighbouring noise cells join
// without a crease.
float latteSmooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Seeded value noise on a lattice of spacing s, in world blocks.
float latteNoise(uint32_t seed, uint32_t salt, float s, float x, float z)
{
    const uint32_t k = (seed ^ salt) + 0x9E3779B9u;
    const float gx = x / s, gz = z / s;
    // Floor, not truncation, keeps negative coordinates continuous: x = -1 at spacing 52 falls in
    // lattice cell -1 with a fraction near 0.98.
    const float fa = std::floor(gx), fb = std::floor(gz);
    const int32_t a = static_cast<int32_t>(fa), b = static_cast<int32_t>(fb);
    auto corner = [k](int32_t i, int32_t j) {
        return latteHashValue(k ^ (static_cast<uint32_t>(i) * 374761393u) ^ (static_cast<uint32_t>(j) * 668265263u));
    };
    const float tx = latteSmooth(gx - fa), tz = latteSmooth(gz - fb);
    const float v0 = corner(a, b) + (corner(a + 1, b) - corner(a, b)) * tx;
    const float v1 = corner(a, b + 1) + (corner(a + 1, b + 1) - corner(a, b + 1)) * tx;
    return v0 + (v1 - v0) * tz;
}

int latteRound(float v)
{
    return static_cast<int>(std::round(v));
}

} // namespace

// Cell 0 begins half a cell before its middle: with originX 100, minX is -804. The spans are the
// grid size times 8, 4000 by 2536 blocks.
MapBounds mapBounds()
{
    const MapData& m = latteMap();
    MapBounds b;
    b.minX = static_cast<int>(std::floor((-0.5f - static_cast<float>(m.originX)) * 8.0f));
    b.minZ = static_cast<int>(std::floor((-0.5f - static_cast<float>(m.originZ)) * 8.0f));
    b.maxX = b.minX + 4000;
    b.maxZ = b.minZ + 2536;
    return b;
}

// Computes a column from the seed and position alone, so callers can ask for any block in any
// order and get the same answer.
LatteColumn columnAt(uint32_t seed, int x, int z)
{
    const MapData& m = latteMap();
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    // Map position in cells, bent by up to 0.7 of a cell (5.6 blocks) so coasts do not follow the
    // 8-block grid.
    const float px = 0.125f * fx + static_cast<float>(m.originX) + 0.5f
                   + 1.4f * (latteNoise(seed, 0x51u, 52.0f, fx, fz) - 0.5f);
    const float pz = 0.125f * fz + static_cast<float>(m.originZ) + 0.5f
                   + 1.4f * (latteNoise(seed, 0x52u, 52.0f, fx, fz) - 0.5f);

    // Grid values belong to cell middles, so half a cell comes off before choosing the four
    // samples to blend.
    const float qx = px - 0.5f, qz = pz - 0.5f;
    const float fi = std::floor(qx), fj = std::floor(qz);
    const int i = static_cast<int>(fi), j = static_cast<int>(fj);
    const float tx = qx - fi, tz = qz - fj;
    float shoreC[4], reliefC[4];
    for (int k = 0; k < 4; ++k) {
        const int cx = i + (k & 1), cz = j + (k >> 1);
        const int kx = std::clamp(cx, 0, kMapW - 1), kz = std::clamp(cz, 0, kMapH - 1);
        const size_t idx = static_cast<size_t>(kz) * kMapW + kx;
        // Beyond the grid the edge value drops by one per cell of overshoot: three cells past an
        // edge cell of -2 gives -5. The sea thus keeps deepening, and land at the edge ends in a
        // coast.
        shoreC[k] = m.shore[idx] - static_cast<float>(std::abs(cx - kx) + std::abs(cz - kz));
        reliefC[k] = m.relief[idx];
    }
    auto bilinear = [tx, tz](const float* c) {
        const float a = c[0] + (c[1] - c[0]) * tx;
        const float b = c[2] + (c[3] - c[2]) * tx;
        return a + (b - a) * tz;
    };
    const float S = bilinear(shoreC);
    // Coast distance in blocks, with up to 3 blocks of fine noise. Its sign alone decides land or
    // sea.
    const float L = 8.0f * S + 6.0f * (latteNoise(seed, 0x53u, 14.0f, fx, fz) - 0.5f);

    LatteColumn c;
    c.shore = L;
    c.land = L > 0.0f;
    if (!c.land) {
        // Depth grows from 2 blocks at the coast to 26 far out, give or take 1. At L = -20 with
        // neutral noise it is 8, so the floor is at 54 and is CoffeeGrounds.
        const float d = std::clamp(2.0f - 0.3f * L, 2.0f, 26.0f) + 2.0f * (latteNoise(seed, 0x54u, 20.0f, fx, fz) - 0.5f);
        c.height = kSeaLevel - latteRound(d);
        c.letter = 'W';
        c.surface = d < 7.0f ? BlockId::CaramelSand : BlockId::CoffeeGrounds;
        c.subsurface = BlockId::CoffeeGrounds;
        return c;
    }

    const float R = bilinear(reliefC);
    // Relief and hills fade in over the first 28 blocks from the coast, so land starts low at the
    // water's edge.
    const float s = latteSmooth(std::clamp(L / 28.0f, 0.0f, 1.0f));
    // With L at 28 or more, R = 9 and neutral noise, h is round(9 + 1.2) = 10 and the column tops
    // out at 73. The last term meets at 1.2 when L = 6, so it causes no step.
    const int h = latteRound((4.0f * (latteNoise(seed, 0x55u, 32.0f, fx, fz) - 0.5f)
                              + 7.0f * (latteNoise(seed, 0x56u, 90.0f, fx, fz) - 0.5f) + R)
                                 * s
                             + (L > 6.0f ? 1.2f : 0.2f * L));
    // Noise can push h below zero; the clamp keeps land at least one block above sea level.
    c.height = std::max(h, 0) + 63;

    const int lx = static_cast<int>(std::floor(px + 1.2f * (latteNoise(seed, 0x57u, 11.0f, fx, fz) - 0.5f)));
    const int lz = static_cast<int>(std::floor(pz + 1.2f * (latteNoise(seed, 0x58u, 11.0f, fx, fz) - 0.5f)));
    char letter = 0;
    if (latteOnGrid(lx, lz) && m.letters[static_cast<size_t>(lz) * kMapW + lx] != 'W')
        letter = m.letters[static_cast<size_t>(lz) * kMapW + lx];
    // Noise can raise land over a sea cell. The search then widens ring by ring up to 3 cells, so
    // the closest ring with a land letter wins, and 'C' stands in when none is found.
    for (int r = 1; r <= 3 && !letter; ++r) {
        for (int dz = -r; dz <= r && !letter; ++dz) {
            for (int dx = -r; dx <= r && !letter; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r || !latteOnGrid(lx + dx, lz + dz))
                    continue;
                const char v = m.letters[static_cast<size_t>(lz + dz) * kMapW + lx + dx];
                if (v != 'W')
                    letter = v;
            }
        }
    }
    c.letter = letter ? letter : 'C';
    // Low ground near the coast, topping out at 63 or 64, becomes beach but keeps its letter.
    // Callers that must avoid beaches therefore test surface.
    if (L < 10.0f && std::max(h, 0) <= 1) {
        c.surface = BlockId::CaramelSand;
        c.subsurface = BlockId::CaramelSand;
    } else {
        c.surface = latteLetterSurface(c.letter);
        c.subsurface = c.letter == 'S' ? BlockId::EspressoStone : BlockId::CoffeeGrounds;
    }
    return c;
}

// Uses the plain grid without the noise of columnAt, so no seed is needed. Searching two cells
// outward also names water up to roughly 16 blocks off a coast.
const char* islandNameAt(int x, int z)
{
    const MapData& m = latteMap();
    const int cx = static_cast<int>(std::floor(0.125f * static_cast<float>(x) + static_cast<float>(m.originX) + 0.5f));
    const int cz = static_cast<int>(std::floor(0.125f * static_cast<float>(z) + static_cast<float>(m.originZ) + 0.5f));
    if (!latteOnGrid(cx, cz))
        return nullptr;
    for (int r = 0; r <= 2; ++r) {
        for (int dz = -r; dz <= r; ++dz) {
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r || !latteOnGrid(cx + dx, cz + dz))
                    continue;
                const int8_t i = m.island[static_cast<size_t>(cz + dz) * kMapW + cx + dx];
                if (i >= 0)
                    return latte_map::kLabels[i].name;
            }
        }
    }
    return nullptr;
}

int islandCount()
{
    return latte_map::kLabelCount;
}

// An index out of range is clamped: -1 gives the first name and 19 the last.
const char* islandName(int index)
{
    return latte_map::kLabels[std::clamp(index, 0, latte_map::kLabelCount - 1)].name;
}

glm::ivec2 islandLabelBlock(int index)
{
    const MapData& m = latteMap();
    const int i = std::clamp(index, 0, latte_map::kLabelCount - 1);
    return glm::ivec2((m.labelX[i] - m.originX) * 8 + 4, (m.labelZ[i] - m.originZ) * 8 + 4);
}

// Exact, case-sensitive match. It must stay independent of latteMap, whose one-time build calls
// it.
int labelIndex(const std::string& name)
{
    for (int i = 0; i < latte_map::kLabelCount; ++i)
        if (name == latte_map::kLabels[i].name)
            return i;
    return 0;
}

} // namespace tevak2::latte
