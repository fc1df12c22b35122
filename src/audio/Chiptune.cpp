/*
 * Composes MIDI themes as lists of note events and serialises them to Standard MIDI File bytes. A
 * seeded theme folds its arguments into one random state, draws key, progression, tempo and motif
 * from it, and then writes 32 bars; a menu theme draws nothing and reads its bars from a table.
 * Both paths add notes through addThemeNote, in whatever tick order suits them, and end in
 * finishSmf, which sorts and encodes them. Channels 0 to 3 carry lead, bass, pad and arpeggio,
 * channel 9 the drums. The draws form one sequence, so adding, removing or moving one changes what
 * follows.
 */
#include "audio/Chiptune.h"

#include <algorithm>
#include <cmath>

namespace tevak2::Chiptune {
namespace {

// Ticks in a bar of four quarters. finishSmf writes 480 ticks per quarter (0x01E0) into the
// header, so the two must change together; the bar writers count eighths as 240.
constexpr uint32_t kBar = 1920;

// A 32-bit xorshift generator: the state is also the output, and a non-zero state never becomes
// zero.
struct ThemeRandom {
    uint32_t state;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Notes outside 0..127 are dropped (their draws have been made already).
void addThemeNote(std::vector<Ev>& ev, int tick, int length, int channel, int note, int velocity)
{
    if (note < 0 || note > 127)
        return;
    // A negative tick would turn into a huge unsigned one, so it is held at 0 before the cast.
    const auto t = static_cast<uint32_t>(std::max(tick, 0));
    const auto ch = static_cast<uint8_t>(channel);
    ev.push_back({t, static_cast<uint8_t>(0x90 + ch), static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)});
    // The note-off is stored right after its note-on. With the stable sort in finishSmf, a note
    // that ends on the tick where a later added one starts is released first, so a repeated key
    // keeps sounding.
    ev.push_back({t + static_cast<uint32_t>(length), static_cast<uint8_t>(0x80 + ch), static_cast<uint8_t>(note), 0});
}

// Rounds towards minus infinity, where plain int division rounds towards zero: -1 / 7 gives -1
// here, which keeps the index into Scale::steps within 0..6 for degrees below the base.
int floorDiv(int a, int b)
{
    return static_cast<int>(std::floor(static_cast<double>(a) / b));
}

// Seven semitone offsets from the base. Degrees run on past one octave: with the major steps,
// degree 8 on base 60 has o = 1 and index 1, so 60 + 12 + 2 = 74.
struct Scale {
    int steps[7];
    int pitch(int degree, int base) const
    {
        const int o = floorDiv(degree, 7);
        return base + 12 * o + steps[degree - 7 * o];
    }
};

// Moves q by whole octaves until it lies within six semitones of the target, so the note name
// stays the same. For target 60, 67 becomes 55, while 66 and 54 both stay.
int fitNear(int q, int target)
{
    while (q > target + 6)
        q -= 12;
    while (q < target - 6)
        q += 12;
    return q;
}

// The biome's changes of the four programs (lead, bass, pad, arpeggio); -1 keeps one.
void biomePrograms(uint8_t biome, uint8_t (&p)[4])
{
    // Program 0 is a valid value, so only negative arguments mean keep. Biome 0 turns {10, 33, 89,
    // 4} into {46, 33, 89, 88}.
    auto set = [&p](int lead, int bass, int pad, int arp) {
        if (lead >= 0)
            p[0] = static_cast<uint8_t>(lead);
        if (bass >= 0)
            p[1] = static_cast<uint8_t>(bass);
        if (pad >= 0)
            p[2] = static_cast<uint8_t>(pad);
        if (arp >= 0)
            p[3] = static_cast<uint8_t>(arp);
    };
    switch (biome) {
    case 0: case 13: case 14: case 15: case 16: case 27: set(46, -1, -1, 88); break;
    case 2: set(24, -1, -1, 4); break;
    case 3: case 20: case 21: case 23: set(73, -1, -1, 11); break;
    case 4: set(104, -1, -1, 15); break;
    case 8: case 10: set(8, -1, 89, -1); break;
    case 9: set(12, 32, -1, 13); break;
    case 18: set(107, -1, -1, 13); break;
    case 19: set(56, 34, -1, -1); break;
    case 38: set(80, -1, -1, 4); break;
    case 39: set(81, -1, -1, 5); break;
    case 40: set(61, -1, -1, 14); break;
    case 41: set(11, -1, -1, 98); break;
    case 42: set(68, -1, -1, 47); break;
    case 43: set(62, 33, -1, -1); break;
    case 44: set(56, -1, -1, 80); break;
    case 51: set(11, 33, -1, 9); break;
    // Biomes without a case, 255 among them, keep the programs of the dimension.
    default: break;
    }
}

// Writes one bar on channel 9, the General MIDI percussion channel, where the note number picks
// the instrument rather than a pitch.
void themeDrums(std::vector<Ev>& ev, int d, uint8_t biome, int bar, int section)
{
    const int b = static_cast<int>(kBar) * bar;
    // Dimension 1 has just two soft hits an eighth apart, and returns before the biome's
    // additions.
    if (d == 1) {
        addThemeNote(ev, b, 62, 9, 36, 58);
        addThemeNote(ev, b + 240, 58, 9, 36, 42);
        return;
    }
    addThemeNote(ev, b, 62, 9, 36, section == 1 ? 72 : 62);
    // Section 2 leaves out the hit on the third beat, which thins the rhythm for those eight bars.
    if (section != 2)
        addThemeNote(ev, b + 960, 58, 9, 36, 54);
    addThemeNote(ev, b + 480, 70, 9, 38, 48);
    addThemeNote(ev, b + 1440, 70, 9, 38, 53);
    addThemeNote(ev, b + 240, 34, 9, 42, 24);
    addThemeNote(ev, b + 720, 34, 9, 42, 24);
    addThemeNote(ev, b + 1200, 34, 9, 42, 24);
    addThemeNote(ev, b + 1680, 34, 9, 42, 32);
    switch (biome) {
    case 3: case 20: case 21: case 23:
        addThemeNote(ev, b + 240, 42, 9, 76, 30);
        addThemeNote(ev, b + 1200, 42, 9, 77, 27);
        break;
    case 9:
        for (int k = 0; k < 8; ++k)
            addThemeNote(ev, b + 240 * k, 30, 9, k % 2 == 0 ? 69 : 70, k == 0 || k == 4 ? 33 : 25);
        addThemeNote(ev, b + 240, 44, 9, 63, 42);
        addThemeNote(ev, b + 1440, 44, 9, 64, 38);
        break;
    case 0: case 1: case 13: case 14: case 15: case 16: case 27:
        for (int k = 0; k < 4; ++k)
            addThemeNote(ev, b + 240 + 480 * k, 30, 9, 69, 19);
        break;
    default:
        break;
    }
}

// The data of one menu theme: microseconds per quarter, the four channel programs, and tables that
// repeat over the 32 bars. Root and third hold one chord per bar for eight bars, the third in
// semitones above the root (3 minor, 4 major); line holds 16 melody keys.
struct MenuShape {
    uint32_t tempo;
    uint8_t programs[4];
    int root[8];
    int third[8];
    int line[16];
};

const MenuShape kMenuShapes[6] = {
    {1153846, {10, 32, 88, 4}, {50, 47, 43, 45, 50, 47, 43, 45}, {4, 3, 4, 4, 4, 3, 4, 4},
     {74, 81, 78, 76, 71, 74, 78, 69, 74, 76, 78, 81, 79, 78, 76, 73}},
    {882352, {46, 32, 89, 11}, {57, 54, 50, 52, 57, 54, 50, 52}, {4, 3, 4, 4, 4, 3, 4, 4},
     {81, 76, 73, 69, 76, 73, 69, 64, 73, 69, 64, 61, 69, 64, 61, 57}},
    {714285, {81, 38, 92, 80}, {48, 44, 51, 43, 48, 44, 51, 55}, {3, 4, 3, 4, 3, 4, 3, 4},
     {72, 75, 79, 75, 70, 67, 63, 67, 72, 70, 67, 63, 70, 75, 79, 82}},
    {1000000, {4, 33, 88, 5}, {53, 57, 58, 60, 53, 57, 58, 55}, {4, 3, 4, 4, 4, 3, 4, 4},
     {77, 72, 69, 65, 72, 69, 77, 79, 77, 72, 70, 65, 69, 72, 77, 74}},
    {600000, {9, 32, 48, 12}, {48, 55, 57, 53, 48, 55, 57, 53}, {4, 4, 3, 4, 4, 4, 3, 4},
     {72, 76, 79, 76, 84, 79, 76, 72, 71, 72, 76, 79, 84, 83, 79, 76}},
    {833333, {11, 32, 88, 12}, {48, 55, 57, 53, 48, 55, 50, 53}, {4, 4, 3, 4, 4, 4, 4, 4},
     {72, 76, 79, 84, 79, 76, 74, 72, 67, 72, 76, 79, 76, 72, 67, 64}},
};

// Writes bar n of one menu theme. The chord notes start a few ticks apart, like a strum, and their
// lengths shrink to match, so they end close together.
void menuBar(std::vector<Ev>& ev, int shape, int n, const MenuShape& m)
{
    const int b = static_cast<int>(kBar) * n;
    const int r = m.root[n % 8];
    const int t = m.third[n % 8];
    const int* l = m.line;
    auto note = [&ev](int tick, int len, int ch, int key, int vel) { addThemeNote(ev, tick, len, ch, key, vel); };
    switch (shape) {
    case 0: {
        note(b, 1850, 1, r - 12, 26);
        note(b, 1400, 2, r, 22);
        note(b + 22, 1370, 2, r + t, 20);
        note(b + 44, 1340, 2, r + 7, 18);
        const int x[4] = {r, r + 7, r + t, r + 14};
        // 4n + k counts the quarter steps through the whole piece, and one in three is left out.
        // Four is not a multiple of three, so the rest moves: bar 0 skips k = 1, bar 1 skips k = 0
        // and 3.
        for (int k = 0; k < 4; ++k)
            if ((4 * n + k) % 3 != 1)
                note(b + 240 + 480 * k, 390, 3, x[(n + k) % 4] + 12, k == 0 ? 25 : 20);
        // The melody moves one entry per two bars, so the 16 entries last exactly the 32 bars.
        if (n % 2 == 0) {
            note(b + 480, 880, 0, l[(n / 2) % 16], 38);
            note(b + 1440, 860, 0, l[(n / 2 + 1) % 16], 31);
            // An octave below the melody note, and long enough to ring 720 ticks into the next
            // bar.
            note(b + 1680, 960, 3, l[(n / 2) % 16] - 12, 15);
        }
        break;
    }
    case 1:
        note(b, 1860, 1, r - 12, 30);
        note(b, 1410, 2, r, 24);
        note(b + 18, 1390, 2, r + t, 22);
        note(b + 36, 1360, 2, r + 7, 20);
        // The window of eight keys moves on by two each bar and wraps at 16, so neighbouring bars
        // share six of them. Bars 16 to 23 sound an octave higher.
        for (int k = 0; k < 8; ++k)
            note(b + 6 + 240 * k, 170, 3, l[(2 * n + k) % 16] + (n >= 16 && n <= 23 ? 12 : 0), k == 0 ? 28 : 22);
        if (n % 2 == 0) {
            note(b + 480, 870, 0, l[(n / 2) % 16] + 12, 40);
            note(b + 1440, 400, 0, l[(n / 2 + 3) % 16] + 12, 34);
        }
        break;
    case 2:
        note(b, 920, 1, r - 12, 42);
        // r - 5 is the fifth above the bass note r - 12.
        note(b + 960, 430, 1, r - 5, 34);
        note(b, 1420, 2, r, 20);
        note(b + 20, 1390, 2, r + t, 18);
        note(b, 70, 3, r + 19, 26);
        note(b + 480, 70, 3, r + 19, 18);
        note(b + 960, 70, 3, r + 19, 18);
        note(b + 1440, 70, 3, r + 19, 18);
        // The last bar has no melody, which leaves bass, chord and pulse to close the loop of 32.
        if (n < 31) {
            note(b + 240, 400, 0, l[n % 16], 46);
            note(b + 1200, 390, 0, l[(n + 2) % 16], 38);
            if (n % 4 == 3)
                note(b + 1440, 420, 0, l[(n + 5) % 16] - 12, 32);
        }
        break;
    case 3:
        note(b, 1840, 1, r - 12, 28);
        note(b, 1390, 2, r, 20);
        note(b + 24, 1360, 2, r + t, 18);
        note(b + 48, 1330, 2, r + 7, 16);
        if (n % 2 == 0) {
            note(b + 160, 380, 3, r + 12, 26);
            note(b + 1120, 380, 3, r + 19, 22);
            note(b + 480, 890, 0, l[(n / 2) % 16], 40);
            note(b + 1440, 390, 0, l[(n / 2 + 1) % 16], 33);
        } else {
            note(b + 640, 380, 3, r + 16, 22);
            note(b + 1600, 380, 3, r + 24, 22);
        }
        break;
    case 4:
        note(b, 925, 1, r - 12, 36);
        note(b + 960, 440, 1, r - 5, 28);
        note(b, 1410, 2, r, 22);
        note(b + 16, 1380, 2, r + t, 20);
        // The first of every four bars plays quarters, the other three eighths.
        for (int k = 0; k < 8; ++k)
            if (n % 4 != 0 || k % 2 == 0)
                note(b + 240 * k, 160, 3, l[(n + k) % 16] - 12, k == 0 || k == 4 ? 30 : 24);
        note(b + 240, 410, 0, l[n % 16], 44);
        note(b + 1200, 400, 0, l[(n + 4) % 16], 38);
        if (n % 4 == 3)
            note(b + 1440, 430, 0, l[(n + 8) % 16] + 12, 36);
        break;
    default:
        note(b, 1840, 1, r - 12, 32);
        note(b, 1390, 2, r, 20);
        note(b + 20, 1360, 2, r + t, 18);
        note(b + 40, 1330, 2, r + 7, 16);
        if (n % 2 == 0) {
            note(b + 160, 380, 3, r + 19, 22);
            note(b + 1120, 380, 3, r + 16, 22);
            note(b + 480, 890, 0, l[(n / 2) % 16], 42);
            note(b + 1440, 390, 0, l[(n / 2 + 2) % 16], 34);
        } else {
            note(b + 640, 380, 3, r + 16, 22);
            note(b + 1600, 380, 3, r + 16, 22);
        }
        break;
    }
}

} // namespace

// Writes a MIDI variable-length quantity: seven bits per byte, highest group first, with bit 7 set
// on all but the last. 480 is 3 * 128 + 96 and gives 0x83 0x60; 0 still gives one byte because the
// loop runs before its test.
void pushVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    // Five groups of seven bits hold the 32 bits of any value.
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (n > 0) {
        --n;
        out.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
    }
}

// Highest byte first, as MIDI files store their numbers: 6 becomes 00 00 00 06.
void pushU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

std::vector<uint8_t> finishSmf(std::vector<Ev> events, uint32_t tempo, const uint8_t (&programs)[4])
{
    // The parts are added one after another and overlap in time. Sorting makes each tick at least
    // as large as the one before, which the unsigned subtraction for the delta needs; stability
    // keeps the added order on equal ticks.
    std::stable_sort(events.begin(), events.end(), [](const Ev& a, const Ev& b) { return a.tick < b.tick; });
    static constexpr uint8_t kVolume[4] = {88, 78, 48, 64};
    static constexpr uint8_t kPan[4] = {78, 54, 42, 94};
    static constexpr uint8_t kReverb[4] = {54, 22, 54, 54};
    // The tempo event has three data bytes, so the tempo must stay below 2^24. The slowest theme,
    // 34 beats per minute, needs 1764705.
    std::vector<uint8_t> body = {0x00, 0xFF, 0x51, 0x03, static_cast<uint8_t>(tempo >> 16), static_cast<uint8_t>(tempo >> 8),
                                 static_cast<uint8_t>(tempo)};
    // The setup events all have delta 0, so programs, volume, pan and reverb are in place before
    // the first note sounds.
    for (uint8_t c = 0; c < 4; ++c)
        body.insert(body.end(), {0x00, static_cast<uint8_t>(0xC0 + c), programs[c]});
    for (uint8_t c = 0; c < 4; ++c) {
        const auto cc = static_cast<uint8_t>(0xB0 + c);
        body.insert(body.end(), {0x00, cc, 0x07, kVolume[c], 0x00, cc, 0x0A, kPan[c], 0x00, cc, 0x5B, kReverb[c]});
    }
    body.insert(body.end(), {0x00, 0xB9, 0x07, 48});
    uint32_t previous = 0;
    for (const Ev& e : events) {
        pushVarLen(body, e.tick - previous);
        previous = e.tick;
        body.push_back(e.status);
        body.push_back(e.data1);
        // A program change carries one data byte; a second would be read as the start of the next
        // delta.
        if ((e.status & 0xF0) != 0xC0)
            body.push_back(e.data2);
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    pushU32(file, 6);
    file.insert(file.end(), {0x00, 0x00, 0x00, 0x01, 0x01, 0xE0, 'M', 'T', 'r', 'k'});
    // The track length stands before the track's data, which is why the body is finished first.
    pushU32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> generate(uint32_t seed)
{
    return generateTheme(seed, 0, false, 255);
}

std::vector<uint8_t> generateTheme(uint32_t seed, uint8_t dimension, bool dream, uint8_t biome)
{
    const int d = dimension % 10;
    uint32_t state = static_cast<uint32_t>(d + 1) * 0x9E3779B9u;
    // Seeds 0 and 1 give the same theme.
    state ^= seed <= 1 ? 1u : seed;
    if (dream)
        state ^= 0xD3EA4A11u;
    if (biome != 255)
        state ^= static_cast<uint32_t>(biome + 1) * 0x045D9F3Bu;
    ThemeRandom rng{state};

    static constexpr int kRoots[10] = {48, 43, 46, 50, 49, 45, 50, 45, 47, 41};
    // Shifts the root by -1, 0 or +1 semitone, so dimension 0 plays on 47, 48 or 49.
    const int key = kRoots[d] + static_cast<int>(rng.next() % 3) - 1;
    Scale scale;
    static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
    static constexpr int kPhrygian[7] = {0, 1, 3, 5, 7, 8, 10};
    static constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    // The major test comes first, so dimensions 3, 4 and 6 stay major in a dream; the others turn
    // Dorian there, dimension 1 included.
    const int* steps = (d == 3 || d == 4 || d == 6)        ? kMajor
                       : (dream || d == 0 || d == 5 || d == 8) ? kDorian
                       : d == 1                                ? kPhrygian
                                                               : kMinor;
    std::copy(steps, steps + 7, scale.steps);

    static constexpr int kProgressions[5][4] = {{0, 5, 3, 4}, {0, 3, 5, 4}, {0, 4, 5, 3}, {0, 2, 5, 3}, {0, 1, 0, 6}};
    const uint32_t pr = rng.next();
    // The draw is made before the choice, so dimension 1 uses up as many draws as the rest
    // although its progression is fixed.
    const int p = d == 1 && !dream ? 4 : static_cast<int>((pr + static_cast<uint32_t>(d)) % 4);
    const int* progression = kProgressions[p];

    static constexpr int kTempos[10] = {76, 63, 61, 92, 72, 66, 58, 70, 54, 96};
    // Two beats either way. A dream slows this to 64 percent with a floor of 34: a drawn 52 gives
    // 33.28, rounds to 33 and is raised to 34.
    int bpm = kTempos[d] + static_cast<int>(rng.next() % 5) - 2;
    if (dream)
        bpm = std::max(34, static_cast<int>(std::lround(bpm * 0.64)));
    const auto tempo = static_cast<uint32_t>(60000000 / bpm);

    int motif[8];
    // The motif is a walk over scale degrees, held within 0..8. Its last entry is one degree from
    // its first (2 and 3, 3 and 2, or 4 and 3), so it wraps round smoothly.
    const int a = static_cast<int>(rng.next() % 3);
    motif[0] = a + 2;
    static constexpr int kSteps[6] = {-2, -1, -1, 1, 1, 2};
    for (int k = 1; k <= 6; ++k)
        motif[k] = std::clamp(motif[k - 1] + kSteps[rng.next() % 6], 0, 8);
    motif[7] = a == 1 ? 2 : 3;

    const int bassLength = dream ? 1850 : 925;
    const int arpLength = dream ? 210 : 186;
    const int arpBase = dream ? 21 : 28;
    const int leadBase = dream ? 36 : 48;
    const bool drums = !dream && d != 6 && d != 8;
    // Eighth-note slots of the lead within a bar. A dream's slots take precedence over those of
    // biome 23.
    std::vector<int> positions = dream ? std::vector<int>{0, 3, 7}
                                 : biome == 23 ? std::vector<int>{0, 2, 3}
                                               : std::vector<int>{0, 2, 3, 5, 7};
    int previousLead = key + 12 + scale.steps[2];

    std::vector<Ev> ev;
    for (int bar = 0; bar < 32; ++bar) {
        const int b = static_cast<int>(kBar) * bar;
        const int section = bar / 8;
        // Section 2 starts the progression from its third chord: bar 16 reads entry 2.
        const int c = section == 2 ? progression[(bar + 2) % 4] : progression[bar % 4];

        const int v = section == 2 ? 27 : 24;
        // Each chord tone is folded towards its own fixed target, so the pad stays in one register
        // while the chords change.
        addThemeNote(ev, b, 1390, 2, fitNear(scale.pitch(c, key + 12), key + 12), v);
        addThemeNote(ev, b + 18, 1374, 2, fitNear(scale.pitch(c + 2, key + 12), key + 17), v - 2);
        addThemeNote(ev, b + 36, 1358, 2, fitNear(scale.pitch(c + 4, key + 12), key + 22), v - 4);

        addThemeNote(ev, b, bassLength, 1, scale.pitch(c, key - 12), dream ? 43 : section == 1 ? 72 : 66);
        if (bar >= 4 && !dream)
            addThemeNote(ev, b + 1440, 435, 1, scale.pitch(c + 4, key - 12), 48);

        if (bar <= 29) {
            const int tones[4] = {c, c + 4, c + 2, c + 8};
            for (int i = 0; i < 8; ++i) {
                // Skipped before the draws, so sparse bars also use fewer random numbers.
                if (i % 2 == 1 && (dream || (bar >= 1 && bar <= 7)))
                    continue;
                const int tone = section == 2 ? tones[(i + 1) % 4] : tones[i % 4];
                // Up to four ticks early or late; only the very first note could fall below 0.
                const int tick = std::max(b - 4 + 240 * i + static_cast<int>(rng.next() % 9), 0);
                const int vel = arpBase + static_cast<int>(rng.next() % 5) + (i % 4 == 0 ? 9 : 0);
                addThemeNote(ev, tick, arpLength, 3, scale.pitch(tone, key + 12), vel);
            }
        }

        if (bar <= 30) {
            const std::vector<int>& pos = positions;
            for (size_t k = 0; k < pos.size(); ++k) {
                const int q = pos[k];
                // The motif starts three slots further on in each bar and lines up again after
                // eight bars.
                int x = motif[(q + 3 * bar) % 8];
                // Entries 0 and 3 snap to the nearest of the chord's root, third and fifth. A tie
                // keeps the lower: for c = 0 and x = 3, 2 and 4 are equally near and 2 wins.
                if (k == 0 || k == 3) {
                    int best = c;
                    for (int cand : {c + 2, c + 4})
                        if (std::abs(cand - x) < std::abs(best - x))
                            best = cand;
                    x = best;
                }
                if (section == 1 && k >= 3)
                    x += 7;
                if (section == 2)
                    x += 2;
                // Following the previous note, also across bars, keeps each leap within six
                // semitones.
                const int pitch = fitNear(scale.pitch(x, key + 12), previousLead);
                previousLead = pitch;
                const int gap = (k + 1 < pos.size() ? pos[k + 1] : 8) - q;
                int cap = dream ? 400 : (k == 1 || k == 4) ? 410 : 185;
                if (biome == 23)
                    cap = std::min(cap, 135);
                // The start varies from 8 to 18 ticks after the slot. Ending 40 ticks short puts
                // the latest end at 240 * gap - 22, before the next lead note can begin.
                const int length = std::min(240 * gap - 40, cap);
                const int vel = leadBase + 2 * section + static_cast<int>(rng.next() % 5) + (k == 0 ? 10 : 0);
                const int tick = b + 8 + 240 * q + static_cast<int>(rng.next() % 11);
                addThemeNote(ev, tick, length, 0, pitch, vel);
            }
        }

        // Drums and arpeggio stop after bar 29 and the lead after bar 30, so bar 31 is left to pad
        // and bass.
        if (drums && bar <= 29)
            themeDrums(ev, d, biome, bar, section);
    }

    static constexpr uint8_t kPrograms[10][4] = {{10, 33, 89, 4},  {14, 35, 92, 5}, {11, 35, 91, 14}, {12, 32, 88, 4},
                                                 {46, 33, 89, 107}, {4, 36, 89, 12}, {9, 32, 89, 46},  {48, 35, 89, 47},
                                                 {11, 39, 89, 14}, {13, 38, 89, 8}};
    uint8_t programs[4];
    std::copy(kPrograms[d], kPrograms[d] + 4, programs);
    biomePrograms(biome, programs);
    // Replaces the programs of both dimension and biome; the biome still counts through the random
    // state.
    if (dream) {
        const uint8_t dreamPrograms[4] = {46, 32, 89, 4};
        std::copy(dreamPrograms, dreamPrograms + 4, programs);
    }
    return finishSmf(std::move(ev), tempo, programs);
}

std::vector<uint8_t> generateMenu()
{
    return generateMenuTheme(1);
}

std::vector<uint8_t> generateMenuTheme(int shell)
{
    // Shells 3 to 7 select shapes 1 to 5, and the rest shape 0, so the index stays within the six
    // rows.
    const int shape = shell >= 3 && shell <= 7 ? shell - 2 : 0;
    const MenuShape& m = kMenuShapes[shape];
    std::vector<Ev> ev;
    for (int n = 0; n < 32; ++n)
        menuBar(ev, shape, n, m);
    return finishSmf(std::move(ev), m.tempo, m.programs);
}

} // namespace tevak2::Chiptune
