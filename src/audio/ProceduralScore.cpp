/*
 * Composes music one sixteenth note at a time and keeps the wavetables its voices are read from. A
 * context of seed, dimension and flags is turned by configure into root, scale, tempo and motif.
 * Each composeTick applies a pending change if it falls on a boundary, works out the values for
 * the step, and passes them to the harmony, melody, arpeggio, bell and percussion parts. Those
 * parts call note, which claims a free voice. The generator and current chord are shared, so the
 * order of the parts affects what is played.
 */
#include "audio/ProceduralScore.h"

#include "audio/ProceduralScoreTables.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

using score::kPalettes;

// Harmonic weight n (1..12) of wavetable j.
double harmonicWeight(int j, int n)
{
    const double dn = n;
    switch (j) {
    case 0: return std::pow(0.29, dn - 1);
    case 1: return std::pow(0.48, dn - 1) / std::sqrt(dn);
    case 2: return n == 1 ? 1.0 : n == 3 ? 0.035 : 0.0;
    case 3: return std::pow(dn, -1.65);
    case 4: return n == 1 ? 1.0 : n == 2 ? 0.16 : n == 3 ? 0.025 : 0.0;
    case 5: return (n % 2 == 1) ? 1.0 / (dn * dn) : 0.0;
    case 6: return n == 1 ? 1.0 : n == 2 ? 0.22 : n == 3 ? 0.05 : 0.0;
    case 7: return n == 1 ? 1.0 : n == 2 ? 0.13 : n == 4 ? 0.03 : 0.0;
    case 8: return n == 1 ? 1.0 : n == 4 ? 0.16 : n == 10 ? 0.025 : 0.0;
    case 9: {
        constexpr double w[] = {1.0, 0.65, 0.42, 0.28};
        // The n <= 4 test also guards the four-entry array.
        return n <= 4 ? w[n - 1] : n == 8 ? 0.15 : 0.0;
    }
    // The bump around the third harmonic lifts it to about 0.71, against 0.11 from the first term
    // alone.
    case 10: return 1.0 / (dn * dn) + 0.6 * std::exp(-((dn - 3) / 1.4) * ((dn - 3) / 1.4));
    case 11: return std::pow(0.72, dn - 1) / dn;
    case 12: return std::exp(-0.2 * dn) / std::sqrt(dn);
    case 13: return (n % 2 == 1) ? 1.0 / dn : 0.12 / dn;
    default: return 0.0;
    }
}

// Rounds towards minus infinity, where plain C++ division rounds towards zero: floorDiv(-1, 7) is
// -1 and floorDiv(-8, 7) is -2. The divisor b must be positive.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

// The per-sixteenth values every composition step reads.
struct ProceduralScore::Step {
    uint64_t s;
    uint64_t bar;
    int q;
    // Bars since the current piece began, unlike bar, which keeps counting across pieces.
    uint64_t rel;
    // Ranges from 0 to 7, each lasting eight bars, so the form repeats after 64.
    int section;
    bool sparse, white, full, outro, metal;
    int chord; // chord-root degree
    // Parts multiply this by their own level, so one change here rebalances nearly the whole step.
    float v;   // velocity
    int theme;
};

ProceduralScore::ProceduralScore()
{
    for (int j = 0; j < kThemeCount; ++j) {
        double sum = 0.0;
        for (int n = 1; n <= 12; ++n)
            sum += harmonicWeight(j, n);
        // Dividing by the sum of the weights keeps samples within -1 to 1, whatever the harmonics.
        // The floor avoids a division by zero for a table with no weights.
        const double norm = std::max(sum, 0.001);
        // The loop includes kTableSize itself, which gives wave an extra end point to interpolate
        // towards.
        for (int i = 0; i <= kTableSize; ++i) {
            double v = 0.0;
            for (int n = 1; n <= 12; ++n)
                v += harmonicWeight(j, n) * std::sin(kTwoPiDouble * n * i / kTableSize);
            tables_[static_cast<size_t>(j)][static_cast<size_t>(i)] = static_cast<float>(v / norm);
        }
    }
    for (int i = 0; i <= kTableSize; ++i)
        sineTable_[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPiDouble * i / kTableSize));
    prepareRate(44100);
}

uint32_t ProceduralScore::random()
{
    rng_ = xorshift32(rng_);
    return rng_;
}

int ProceduralScore::tone(int degree) const
{
    // Degrees below zero need a floored octave to keep the index within 0 to 6. Degree 9 becomes
    // octave 1, index 2, and degree -3 becomes octave -1, index 4.
    const int octave = floorDiv(degree, 7);
    const int index = degree - octave * 7;
    return root_ + 12 * octave + score::kScales[static_cast<size_t>(scale_)][static_cast<size_t>(index)];
}

float ProceduralScore::wave(int table, float phase) const
{
    const float x = std::max(phase, 0.0f) * kTableSize;
    // At a phase of exactly 1 the index is held one below the end and the fraction becomes 1,
    // which yields the final entry. Unlike sine, this function does not wrap the phase.
    const int i = std::min(static_cast<int>(x), kTableSize - 1);
    const auto& t = tables_[static_cast<size_t>(table)];
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * (x - i);
}

float ProceduralScore::sine(float phase) const
{
    // Wraps any finite phase into one cycle, so -0.25 reads the same point as 0.75.
    const float f = phase - std::floor(phase);
    const float x = f * kTableSize;
    const int i = std::min(static_cast<int>(x), kTableSize - 1);
    const auto& t = sineTable_;
    return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * (x - i);
}

bool ProceduralScore::samePiece(const Context& a, bool combatA, const Context& b, bool combatB) const
{
    // Biome is left out on purpose of this comparison's result: request and composeTick handle a
    // biome change without starting a new piece.
    return a.seed == b.seed && a.dimension == b.dimension && a.dream == b.dream && a.menu == b.menu &&
           combatA == combatB;
}

void ProceduralScore::configure(const Context& context, bool combat)
{
    context_ = context;
    combat_ = combat;
    const score::Palette& p = kPalettes[static_cast<size_t>(context.dimension % kThemeCount)];
    // Adding 1 keeps dimension 0 from leaving the seed unmixed. The full dimension goes in, so two
    // that share a palette can still differ in root, motif and tempo.
    uint32_t h = context.seed ^ ((static_cast<uint32_t>(context.dimension) + 1u) * 0x9E3779B9u);
    h = lowbias32Round1(h ^ (h >> 16));
    // A xorshift generator stuck at zero would return zero forever, so the chain starts from at
    // least 1.
    if (h <= 1)
        h = 1;
    const uint32_t g1 = xorshift32(h);
    const uint32_t g2 = xorshift32(g1);
    const uint32_t g3 = xorshift32(g2);
    const uint32_t g4 = xorshift32(g3);
    const uint32_t g5 = xorshift32(g4);
    // Shifts the palette's root by -1, 0 or +1.
    root_ = p.root + static_cast<int>(g1 % 3) - 1;
    scale_ = context.dream ? 3 : p.scale;
    motif_ = static_cast<int>(g2 & 7);
    progressionOffset_ = static_cast<int>(g3 & 3);
    movement_ = static_cast<int>(g4 % 3);
    rng_ = g5;
    // The tempo varies by up to 2 either way around the palette's value.
    tempo_ = static_cast<float>(p.tempo + static_cast<int>(g5 % 5) - 2);
    if (context.menu) {
        tempo_ = 68.0f;
        if (context.dimension == 13) {
            tempo_ = 132.0f;
            movement_ = 1;
        }
    }
    // Dream slows before combat speeds up, and each has its own floor. A tempo of 68 becomes 51.68
    // in a dream, and combat on top gives 64.6, raised to 96.
    if (context.dream)
        tempo_ = std::max(tempo_ * 0.76f, 48.0f);
    if (combat)
        tempo_ = std::max(tempo_ * 1.25f, 96.0f);
    // Gives composeHarmony a starting voicing to move from, since it places each new chord near
    // the previous one.
    chord_ = {root_ + 7, root_ + 12, root_ + 16, root_ + 21};
    stats_.tempo = tempo_;
}

void ProceduralScore::start(const Context& context, bool combat)
{
    transitionGain_ = 0.0f;
    for (Voice& v : voices_)
        v.active = false;
    // Must come before configure, which writes the tempo into the stats.
    stats_ = Stats{};
    tempo_ = 76.0f;
    tickCountdown_ = 0.0;
    step_ = 0;
    phraseStart_ = 0;
    configure(context, combat);
    requested_ = context;
    requestedCombat_ = combat;
    playing_ = true;
    pending_ = false;
    noise_ = context.seed < 2 ? 1u : context.seed;
    ambience_ = {};
    ambienceTarget_ = {};
    clearEffects();
}

void ProceduralScore::request(const Context& context, bool combat)
{
    if (!playing_) {
        start(context, combat);
        return;
    }
    // Stored even when nothing differs. If a caller asks for another piece and then returns to the
    // current one before the boundary, pending_ stays set, but composeTick finds the same piece
    // and just takes over the biome.
    requested_ = context;
    requestedCombat_ = combat;
    if (!samePiece(context, combat, context_, combat_) || context.biome != context_.biome)
        pending_ = true;
}

void ProceduralScore::stop()
{
    // With playing_ cleared, the next request goes through start and resets everything instead of
    // waiting for a boundary.
    playing_ = false;
    pending_ = false;
    transitionGain_ = 0.0f;
    for (Voice& v : voices_)
        v.active = false;
}

void ProceduralScore::ambience(float a, float b, float c)
{
    // The finite check is needed because clamp passes a NaN through; such input counts as 0.
    auto level = [](float x) { return std::isfinite(x) ? std::clamp(x, 0.0f, 1.0f) : 0.0f; };
    ambienceTarget_ = {level(a), level(b), level(c)};
}

void ProceduralScore::note(Instrument instrument, int key, float beats, float velocity, float pan)
{
    // Keys outside 28 to 90 are dropped before any random draw, so they leave the sequence
    // unchanged.
    if (key < 28 || key > 90)
        return;
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
    // When all voices are busy the new note is dropped and no sounding one is cut. It also skips
    // its two draws, so voice use influences later random choices.
    if (it == voices_.end())
        return;
    const int instr = static_cast<int>(instrument);
    Voice& v = *it;
    v = Voice{};
    v.active = true;
    v.instrument = instr;
    v.key = key;
    // Converts beats to seconds: 2.4 beats at a tempo of 120 last 1.2.
    v.length = beats * 60.0f / tempo_;
    const uint32_t r = random();
    // Random variation scales the level by 0.92 to about 1.08.
    v.amplitude = velocity * 0.2f * (0.92f + 0.00016f * static_cast<float>(r % 1000));
    const uint32_t r2 = random();
    // Delays the start by 0 to 7 ms, up to 308 samples at 44100, so notes of one step do not begin
    // in perfect unison.
    v.startDelay = static_cast<int>((r2 & 7) * static_cast<uint32_t>(rate_) / 1000);
    v.frequency = 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f);
    // Cosine and sine gains keep the combined power constant: a pan of 0.5 gives about 0.707 on
    // both sides. Negative or non-finite values go fully left, values above 1 fully right.
    float a = pan * 1.5707964f;
    if (!std::isfinite(pan) || pan < 0.0f)
        a = 0.0f;
    else if (pan > 1.0f)
        a = 1.5707964f;
    v.leftGain = std::cos(a);
    v.rightGain = std::sin(a);
    v.phase = 0.0f;
    v.phase2 = 0.013f;
    v.attack = score::kAttacks[static_cast<size_t>(instr)];
    v.release = score::kReleases[static_cast<size_t>(instr)];

    ++stats_.notes;
    stats_.instruments |= 1u << instr;
    // Keys here are below 128, so key + instr * 128 is distinct for each pair. Multiplying after
    // the xor makes the result depend on note order too.
    stats_.fingerprint = (stats_.fingerprint ^ static_cast<uint32_t>(key + instr * 128)) * 16777619u;
}

void ProceduralScore::composeTick()
{
    Step st{};
    st.s = step_;
    st.bar = st.s >> 4;
    st.q = static_cast<int>(st.s & 15);

    // A requested change of piece lands on a phrase boundary.
    if (st.s % 64 == 0 && pending_) {
        // Boundaries come every 64 steps, or four bars. A new piece cuts the length of sounding
        // notes to the time already played and gives them a 0.35 release, while a mere biome
        // change leaves them alone.
        if (!samePiece(requested_, requestedCombat_, context_, combat_)) {
            for (Voice& v : voices_) {
                if (!v.active)
                    continue;
                v.length = std::min(v.time, v.length);
                v.release = 0.35f;
            }
            configure(requested_, requestedCombat_);
            // Restarts the form at section 0 while step_ keeps counting. The relative bar below
            // has to be computed after this.
            phraseStart_ = st.bar;
        } else {
            context_.biome = requested_.biome;
        }
        pending_ = false;
    }

    st.rel = st.bar - phraseStart_;
    // Relative bar 26, for example, falls in section 3.
    st.section = static_cast<int>((st.rel >> 3) & 7);
    const Context& c = context_;
    st.theme = c.dimension % kThemeCount;
    st.sparse = st.section == 0 && (!c.menu || c.dimension != 13);
    st.white = c.dimension == 0 && c.biome == 7;
    st.full = st.section == 3 || st.section == 5 || combat_;
    st.outro = st.section == 7;
    st.metal = c.dimension == 1 && !c.dream && !c.menu;

    // True every 64 bars, but not in the piece's first bar, so the movement chosen by configure
    // gets a full cycle. The updates below must precede the chord lookup, which reads them.
    const bool phraseTurn = st.bar != phraseStart_ && st.rel % 64 == 0;
    if (st.q == 0 && phraseTurn) {
        movement_ = (movement_ + 1) % 3;
        progressionOffset_ = (progressionOffset_ + 1) % 4;
        if (c.dimension == 1 && !c.dream)
            scale_ = movement_ == 1 ? 5 : 4;
    }

    // Section 4 borrows the next row for contrast: movement 2 with offset 3 gives row 2 there and
    // row 1 elsewhere. A chord lasts two bars.
    const int row = (movement_ + (st.section == 4 ? 1 : 0) + progressionOffset_) % 4;
    st.chord = score::kProgressions[static_cast<size_t>(row)][static_cast<size_t>((st.rel >> 1) & 7)];
    // Sparse and outro win over full, so combat does not raise the level in those sections.
    st.v = (st.sparse ? 0.65f : st.outro ? 0.4f : st.full ? 1.0f : 0.8f) * (1.0f - 0.2f * ambience_[0]) *
           (st.white ? 0.6f : 1.0f);

    if (st.q == 0) {
        stats_.bars = st.bar + 1;
        // Moves the motif on by 1 to 3 places out of 8, so a turn cannot repeat the current one.
        if (phraseTurn)
            motif_ = static_cast<int>((static_cast<uint32_t>(motif_) + random() % 3 + 1) % 8);
        composeHarmony(st);
    }
    // A false result marks the opening rest of a sparse section, which silences the arpeggio as
    // well.
    const bool melodyPlayed = composeMelody(st);
    if (melodyPlayed)
        composeArpeggio(st);
    composeCounterAndBell(st);
    composePercussion(st);
    ++step_;
}

void ProceduralScore::composeHarmony(const Step& st)
{
    using I = Instrument;
    const bool evenRel = (st.rel & 1) == 0;
    const score::Palette& p = kPalettes[static_cast<size_t>(st.theme)];
    if (evenRel) {
        for (int i = 0; i < 4; ++i) {
            // A reference into chord_, so the chosen key is remembered for the next chord change
            // and for the stabs in the following bar.
            int& voice = chord_[static_cast<size_t>(i)];
            int n = tone(st.chord + 7 + 2 * i);
            // Octave shifts bring the new tone within 6 semitones of the old one: with a voice at
            // 60, a 72 drops to 60. The limits of 54 and 79 come last and take priority; they span
            // more than an octave, so the two loops cannot undo each other.
            while (n - voice > 6)
                n -= 12;
            while (voice - n > 6)
                n += 12;
            while (n < 54)
                n += 12;
            while (n > 79)
                n -= 12;
            voice = n;
            const float pan = static_cast<float>(i + 1) / 5.0f;
            note(st.metal ? I::Strings : movement_ == 2 ? I::Pad : I::WarmPad, n, 6.6f, st.v * 0.25f, pan);
            if (!st.white && (st.full || (st.rel & 0x18) == 0x10))
                note(I::Pad, n, 6.3f, st.v * 0.32f * p.doubling, pan);
        }
    }
    if (evenRel || !st.white)
        note(I::Bass, tone(st.chord - 7), st.outro ? 3.0f : 2.7f, st.v * 0.65f, 0.5f);
    // In odd bars this replays the voicing set in the bar before, using its lower three entries.
    if (evenRel || !st.outro) {
        const I stab = st.metal ? I::Organ : movement_ == 1 ? I::Stab : movement_ == 2 ? I::Glass : I::Keys;
        const float pans[3] = {0.28f, 0.4f, 0.52f};
        for (size_t i = 0; i < 3; ++i)
            note(stab, chord_[i], 2.4f, st.v * 0.37f, pans[i]);
    }
}

bool ProceduralScore::composeMelody(const Step& st)
{
    if (st.sparse && (st.rel & 7) < 2)
        return false;
    const Context& c = context_;
    for (int i = 0; i < 8; ++i) {
        if (score::kMelodySlotSteps[static_cast<size_t>(i)] != st.q)
            continue;
        // Slots 0 to 3 belong to even bars and 4 to 7 to odd ones, so a motif spans two bars.
        if (static_cast<int>(st.rel & 1) != i / 4)
            continue;
        if (st.outro && i != 0 && i != 3)
            continue;
        if (c.dream && i % 3 == 1)
            continue;

        const auto& motif = score::kMotifs[static_cast<size_t>(motif_)];
        int d = motif[static_cast<size_t>(i)];
        // In bars 16 to 23 of every 32 the motif runs backwards, with its second half one degree
        // lower. Section 4 never overlaps this and uses another motif instead.
        if ((st.rel & 0x18) == 0x10)
            d = motif[static_cast<size_t>(7 - i)] - (i > 3 ? 1 : 0);
        if (st.section == 4)
            d = score::kMotifs[static_cast<size_t>((motif_ + 3) % 8)][static_cast<size_t>(i)] - 2;
        if (st.full && i < 4)
            d += 2;

        int key = tone(d + 7);
        // The first and last notes of a motif move to the nearest chord tone, searched across
        // three octaves. On a tie the first candidate found stays.
        if (i == 0 || i == 7) {
            int best = key;
            int bestDist = 1 << 30;
            for (int k = 0; k < 4; ++k) {
                for (int octave : {-12, 0, 12}) {
                    const int cand = tone(st.chord + 7 + 2 * k) + octave;
                    const int dist = std::abs(cand - key);
                    if (dist < bestDist) {
                        bestDist = dist;
                        best = cand;
                    }
                }
            }
            key = best;
        }
        key = std::clamp(key, 60, 86);

        int instrument = 0;
        int menuChoice = 0;
        if (c.dimension == 13) {
            // A seed of 10 in movement 2 gives 20 % 14, instrument 6.
            instrument = static_cast<int>((c.seed + static_cast<uint32_t>(movement_) * 5) % 14);
            menuChoice = 11;
        } else {
            instrument = score::kMelodyInstruments[static_cast<size_t>(st.theme)][static_cast<size_t>(movement_)];
            menuChoice = instrument;
        }
        if (c.dream)
            instrument = 7;
        // Placed after the dream choice so that the menu instrument wins when both flags are set.
        if (c.menu)
            instrument = menuChoice;
        if (instrument == 0 && st.section == 4 && (c.biome & 3) == 2)
            instrument = 2;

        const float beats = (i == 3 || i == 7) ? 2.6f : (i == 2 || i == 6) ? 0.65f : 1.2f;
        note(static_cast<Instrument>(instrument), key, beats, st.v * (i == 0 ? 0.9f : 0.75f),
             0.44f + 0.025f * static_cast<float>(i % 3));
        if (st.full && i % 2 == 0)
            note(Instrument::Flute, key, 0.9f * beats, st.v * 0.29f, 0.66f);
    }
    return true;
}

void ProceduralScore::composeArpeggio(const Step& st)
{
    const Context& c = context_;
    // Leaves steps 2, 6, 10 and 14 of the bar, between the beats; a dream keeps just 6 and 14.
    if (st.outro || st.white || (st.s & 3) != 2)
        return;
    if (c.dream && st.q != 6 && st.q != 14)
        return;
    using I = Instrument;
    const I instrument = st.metal                                 ? I::Stab
                         : (c.dimension == 3 || c.dimension == 11) ? I::Mallet
                         : movement_ == 1                          ? I::Brass
                                                                   : I::Pluck;
    // The pattern changes every two bars, and the extra term shifts the rotation after 64 bars so
    // the next cycle differs.
    const auto& pattern = score::kArpeggioPatterns[static_cast<size_t>(((st.rel >> 6) + (st.rel >> 1)) & 3)];
    const int degree = st.chord + 7 + pattern[static_cast<size_t>((st.s >> 2) & 3)];
    const float level = kPalettes[static_cast<size_t>(st.theme)].arpeggio;
    note(instrument, tone(degree), 1.8f, st.v * level * 0.35f * (1.0f - 0.3f * ambience_[1]), 0.25f);
}

void ProceduralScore::composeCounterAndBell(const Step& st)
{
    const bool counterDue = st.q == 10 && (st.section == 2 || st.full || st.section == 6);
    if (counterDue) {
        // The counter line sounds in odd bars only.
        if (st.rel & 1)
            note(Instrument::Flute, tone(st.chord + 9), 1.9f, st.v * 0.3f, 0.72f);
        return;
    }
    if (!st.outro && st.q == 14 && (st.rel & 7) == 7) {
        const float bell = kPalettes[static_cast<size_t>(st.theme)].bell;
        // The bell's level comes from the palette, not the step velocity, so ambience and section
        // do not soften it.
        note(Instrument::Bell, tone(st.chord + 14), 2.8f, bell * 0.22f, 0.78f);
    }
}

void ProceduralScore::composePercussion(const Step& st)
{
    using I = Instrument;
    const Context& c = context_;
    const uint64_t s = st.s;
    const int q = st.q;
    if (!c.dream && !st.outro && !st.sparse && !c.menu) {
        const int t = st.theme;
        if ((s & 7) == 4 && (st.full || ambience_[2] > 0.3f || t == 1 || t == 3 || t == 9 || t == 10))
            note(I::Shaker, 48, 0.2f, st.v * 0.12f, 0.56f);
        if ((q == 0 || q == 8) && (combat_ || ambience_[2] > 0.65f))
            note(I::Kick, 36, 0.35f, st.v * 0.33f, 0.5f);
    }

    if (st.metal) {
        if ((s & 3) == 0 && !st.outro) {
            // The riff's last beat is pushed up a semitone.
            const int riff = tone(st.chord - 7) + (q == 12 ? 1 : 0);
            note(I::Stab, riff, 0.42f, st.v * 0.66f, 0.25f);
            if (movement_ == 1 || st.full)
                note(I::Stab, riff + 7, 0.4f, st.v * 0.48f, 0.75f);
        }
        if (q == 0 || (q == 8 && !st.outro))
            note(I::Tom, 36, 0.6f, st.v * 0.7f, 0.42f);
        if ((s & 7) == 4 && !st.outro && !st.sparse)
            note(I::Snare, 48, 0.2f, st.v * 0.38f, 0.55f);
        if (q == 0 && (st.rel & 1) == 0)
            note(I::Organ, root_ - 12, 5.5f, st.v * 0.5f, 0.5f);
        if (st.full && (s & 1) == 0)
            note(I::Cymbal, 70, 0.2f, st.v * 0.12f, 0.78f);
        // The metal kit replaces the general one below; falling through would double the snare and
        // cymbal.
        return;
    }
    if (st.outro || st.white || st.sparse || movement_ < 1 || c.dream)
        return;
    if ((s & 7) == 4)
        note(I::Snare, 48, 0.16f, st.v * 0.16f, 0.55f);
    if ((s & 3) == 2)
        note(I::Cymbal, 72, 0.2f, st.v * 0.1f, 0.75f);
    if (q == 0)
        note(I::Kick, 36, 0.3f, st.v * 0.3f, 0.5f);
    else if (q >= 12 && (st.rel & 7) == 7)
        note(I::Tom, 69 - 2 * q, 0.25f, st.v * 0.2f, 0.35f + 0.1f * static_cast<float>(q - 12));
}

const char* ProceduralScore::themeName(uint8_t dimension)
{
    return score::kThemeNames[dimension % kThemeCount];
}

const char* ProceduralScore::trackName(uint8_t dimension, int index)
{
    // The dimension wraps around the theme count, while an index outside 0 to 2 is pinned to the
    // nearest end.
    return score::kTrackNames[dimension % kThemeCount][static_cast<size_t>(std::clamp(index, 0, 2))];
}

} // namespace tevak2
