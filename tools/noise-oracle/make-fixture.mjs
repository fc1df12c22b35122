// Writes reference samples of OpenSimplex2 noise, as the noise library computes
// them, for the noise module's unit test (tests/data/noise_oracle.txt).
//   tools/noise-oracle/regenerate.sh
// The output depends only on this script and the pinned package: running it
// again reproduces the file byte for byte.
//
// Format, one record a line:
//   S dims seed frequency fractal octaves     a setting; the points below use it
//   P x y z ref refFloat                      a point (z is 0 in 2D)
// ref is the library's own value. Its script form computes in double where the
// game's form computes in float, so far from the origin the two drift apart;
// refFloat follows the float form's coordinate steps (frequency, then skew or
// rotation, every step rounded to float) and hands the result to the same
// lattice code, which is exact enough in double because it only ever sees
// offsets inside one cell.

import FastNoiseLite from "fastnoise-lite";

const f32 = Math.fround;

// Deterministic generator (mulberry32), so the file is reproducible.
let rngState = 0x7e5a11;
function random() {
    rngState = (rngState + 0x6d2b79f5) | 0;
    let t = rngState;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}

const kFractals = { none: FastNoiseLite.FractalType.None, fbm: FastNoiseLite.FractalType.FBm, ridged: FastNoiseLite.FractalType.Ridged };

// Five seeds, including the ends of the signed range, where the octave seeds wrap.
const kSeeds = [1337, 0, -1, 2147483646, -2147483648];
const kKinds = [
    { fractal: "none", octaves: 1, frequency: 0.01 },
    { fractal: "fbm", octaves: 5, frequency: 0.0042 },
    { fractal: "ridged", octaves: 4, frequency: 0.0016 },
];

// The generator's layers: seed offset, frequency, fractal, octaves.
const kWorldSeed = 539363346;
const kLayers = [
    [1300, 0.00026, "fbm", 3], [0, 0.0042, "fbm", 5], [17, 0.0016, "ridged", 4], [101, 0.0008, "none", 1],
    [211, 0.0009, "none", 1], [614, 0.0011, "fbm", 3], [777, 0.0018, "fbm", 4], [779, 0.0014, "fbm", 3],
    [909, 0.018, "fbm", 2], [4001, 0.013, "none", 1], [4002, 0.013, "none", 1], [4100, 0.0075, "fbm", 2],
    [5000, 0.0052, "ridged", 2], [333, 0.011, "none", 1], [7000, 0.011, "fbm", 3], [8101, 0.00062, "fbm", 3],
    [8102, 0.00057, "fbm", 3], [8201, 0.00068, "fbm", 3], [8301, 0.0017, "fbm", 2], [8302, 0.006, "fbm", 2],
    [8303, 0.0008, "fbm", 2], [8401, 0.0032, "ridged", 4], [8402, 0.0024, "fbm", 2], [8501, 0.0009, "fbm", 2],
    [8502, 0.00045, "none", 1],
];

// Largest |coordinate| of each band, in blocks.
const kBands = [2, 300, 3e4, 1e6, 3e7];
const kPointsPerBand = 24;

function makeNoise(s) {
    const n = new FastNoiseLite(s.seed);
    n.SetNoiseType(FastNoiseLite.NoiseType.OpenSimplex2);
    n.SetFrequency(s.frequency);
    n.SetFractalType(kFractals[s.fractal]);
    n.SetFractalOctaves(s.octaves);
    n.SetFractalLacunarity(2);
    n.SetFractalGain(0.5);
    return n;
}

// The float form's coordinate steps.
const kSkew2 = f32(0.5 * (f32(Math.sqrt(3)) - 1));
const kRotate3 = f32(2 / 3);

function floatForm(n, s, x, y, z) {
    const freq = s.frequency;
    x = f32(x * freq);
    y = f32(y * freq);
    if (s.dims === 2) {
        const t = f32(f32(x + y) * kSkew2);
        x = f32(x + t);
        y = f32(y + t);
        switch (s.fractal) {
        case "fbm": return n._GenFractalFBmR2(x, y);
        case "ridged": return n._GenFractalRidgedR2(x, y);
        default: return n._GenNoiseSingleR2(s.seed, x, y);
        }
    }
    z = f32(z * freq);
    const r = f32(f32(f32(x + y) + z) * kRotate3);
    x = f32(r - x);
    y = f32(r - y);
    z = f32(r - z);
    switch (s.fractal) {
    case "fbm": return n._GenFractalFBmR3(x, y, z);
    case "ridged": return n._GenFractalRidgedR3(x, y, z);
    default: return n._GenNoiseSingleR3(s.seed, x, y, z);
    }
}

function coordinate(extent) {
    return f32((random() * 2 - 1) * extent);
}

const settings = [];
for (const dims of [2, 3]) {
    for (const kind of kKinds) {
        for (const seed of kSeeds)
            settings.push({ dims, seed, frequency: f32(kind.frequency), fractal: kind.fractal, octaves: kind.octaves });
    }
    for (const [offset, frequency, fractal, octaves] of kLayers)
        settings.push({ dims, seed: (kWorldSeed + offset) | 0, frequency: f32(frequency), fractal, octaves });
}

const out = [];
for (const s of settings) {
    out.push(`S ${s.dims} ${s.seed} ${s.frequency} ${s.fractal} ${s.octaves}`);
    const n = makeNoise(s);
    for (const band of kBands) {
        for (let p = 0; p < kPointsPerBand; ++p) {
            const x = coordinate(band), y = coordinate(band), z = s.dims === 3 ? coordinate(band) : 0;
            const ref = s.dims === 2 ? n.GetNoise(x, y) : n.GetNoise(x, y, z);
            const refFloat = floatForm(n, s, x, y, z);
            out.push(`P ${x} ${y} ${z} ${ref.toFixed(9)} ${refFloat.toFixed(9)}`);
        }
    }
}
process.stdout.write(out.join("\n") + "\n");
