// Writes the instrument sound fonts of the music folder (tevak2_soundfontgen
// FOLDER) into FOLDER/music/soundfonts from the music player's own built-in
// instruments: "GeneralUser-GS.sf2", a General MIDI set of all 128 programs
// and the drum kit, and "Rurezada-Mallets.sf2", the eight mallet programs.
// Each tone is one looped sample of the voice's wave with its envelope; a drum
// is its whole hit. A file is written beside its final name and moved in
// place, so an interrupted run leaves no half file the game would load.

#include "audio/MusicVoices.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 44100;
// A tone's loop holds whole cycles of both oscillators: 233 of the note and
// 234 of its twin (234 / 233 is the twin's detune to four places), so it
// repeats without a seam; 233 cycles in this many frames is A 440.
constexpr uint32_t kLoopFrames = 23353;
constexpr double kLoopCycles = 233.0;
constexpr double kTwinCycles = 234.0;
constexpr int kRootKey = 69;
// The silence a sound font leaves after every sample.
constexpr uint32_t kTailFrames = 46;
constexpr float kFullScale = 26000.0f;

struct Sample {
    std::string name;
    std::vector<int16_t> frames;
    uint32_t loopStart = 0; // 0 with loopEnd 0: played once
    uint32_t loopEnd = 0;
    int rootKey = kRootKey;
};

int16_t toPcm(float v) { return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * kFullScale)); }

// A tone of `program`: `leadLoops` loop lengths as the voice begins (where a
// wave still changes, as the bells' overtone fades), then the loop.
Sample toneSample(const char* name, int program, uint32_t leadLoops)
{
    Sample s{name, {}, leadLoops * kLoopFrames, (leadLoops + 1) * kLoopFrames, kRootKey};
    for (uint32_t f = 0; f < s.loopEnd; ++f) {
        const uint32_t inLoop = f % kLoopFrames;
        const double phase = std::fmod(inLoop * kLoopCycles / kLoopFrames, 1.0);
        const double twin = std::fmod(inLoop * kTwinCycles / kLoopFrames, 1.0);
        const float time = f >= s.loopStart ? 1.0e3f : static_cast<float>(f) / kRate;
        s.frames.push_back(toPcm(tevak2::musicVoiceWave(program, static_cast<float>(phase),
                                                        static_cast<float>(twin), time)));
    }
    return s;
}

// A whole drum hit on `key`, with the player's own noise.
Sample drumSample(const char* name, int key)
{
    Sample s{name, {}, 0, 0, key};
    uint32_t noise = 0x2545F491u;
    float phase = 0.0f;
    float filter = 0.0f;
    for (uint32_t f = 0;; ++f) {
        const float time = static_cast<float>(f + 1) / kRate;
        const float level = std::exp(-time * tevak2::musicDrumDecay(key));
        if (level < 0.002f)
            break;
        noise = noise * 1664525u + 1013904223u;
        const float n = (static_cast<float>((noise >> 9) & 0xFFFFu) - 32768.0f) / 32768.0f;
        s.frames.push_back(toPcm(level * tevak2::musicDrumWave(key, time, n, kRate, phase, filter)));
    }
    return s;
}

struct Generator {
    uint16_t op;
    int16_t amount;
};

// Generator numbers of the SoundFont 2 format.
enum : uint16_t {
    kGenAttackVolEnv = 34,
    kGenDecayVolEnv = 36,
    kGenSustainVolEnv = 37,
    kGenReleaseVolEnv = 38,
    kGenInstrument = 41,
    kGenKeyRange = 43,
    kGenSampleId = 53,
    kGenSampleModes = 54,
    kGenScaleTuning = 56,
};

int16_t timecents(float seconds) { return static_cast<int16_t>(std::lround(1200.0 * std::log2(seconds))); }

int16_t keyRange(int lo, int hi) { return static_cast<int16_t>(lo | hi << 8); }

struct Zone {
    std::vector<Generator> gens; // the last is the sample (instrument zones) or the instrument (preset zones)
};

struct Instrument {
    std::string name;
    std::vector<Zone> zones;
};

struct Preset {
    std::string name;
    uint16_t program;
    uint16_t bank;
    uint16_t instrument;
};

struct Font {
    std::string name;
    std::vector<Sample> samples;
    std::vector<Instrument> instruments;
    std::vector<Preset> presets;
};

// A looped tone with the player's envelope. The format's decay and release
// times are for a fall of 100 dB at a steady dB rate; the player's fall only
// as far as the sustain level, and from there to about 54 dB down.
Instrument toneInstrument(const std::string& name, int program, uint16_t sample)
{
    const tevak2::MusicEnvelope e = tevak2::musicEnvelope(program);
    const double sustainCb = -200.0 * std::log10(e.sustain);
    const float decay = static_cast<float>(e.decay * 1000.0 / std::fmax(sustainCb, 1.0));
    Zone z;
    z.gens = {{kGenAttackVolEnv, timecents(e.attack)},
              {kGenDecayVolEnv, timecents(decay)},
              {kGenSustainVolEnv, static_cast<int16_t>(std::lround(sustainCb))},
              {kGenReleaseVolEnv, timecents(e.release * 100.0f / 54.0f)},
              {kGenSampleModes, 1},
              {kGenSampleId, static_cast<int16_t>(sample)}};
    return {name, {z}};
}

// The drum kit: the kick on key 36, the snare on 38 and the hi-hat on every
// other key, each at its own pitch whatever the key.
Instrument drumInstrument(uint16_t kick, uint16_t snare, uint16_t hat)
{
    const struct {
        int lo, hi;
        uint16_t sample;
    } ranges[] = {{0, 35, hat}, {36, 36, kick}, {37, 37, hat}, {38, 38, snare}, {39, 127, hat}};
    Instrument kit{"Drums", {}};
    for (const auto& r : ranges) {
        Zone z;
        z.gens = {{kGenKeyRange, keyRange(r.lo, r.hi)},
                  {kGenReleaseVolEnv, timecents(1.0f)},
                  {kGenScaleTuning, 0},
                  {kGenSampleModes, 0},
                  {kGenSampleId, static_cast<int16_t>(r.sample)}};
        kit.zones.push_back(z);
    }
    return kit;
}

class Writer {
public:
    void bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void u8(uint8_t v) { out.push_back(v); }
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void tag(const char* t) { bytes(t, 4); }
    // A fixed-width name, cut and zero-filled.
    void name(const std::string& s, size_t width)
    {
        for (size_t i = 0; i < width; ++i)
            u8(i + 1 < width && i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    }
    // Opens a chunk; `close` writes its length and the pad byte of an odd one.
    size_t open(const char* t)
    {
        tag(t);
        u32(0);
        return out.size();
    }
    void close(size_t at)
    {
        const size_t length = out.size() - at;
        for (int i = 0; i < 4; ++i)
            out[at - 4 + i] = static_cast<uint8_t>(length >> (8 * i));
        if (length % 2 != 0)
            u8(0);
    }
    size_t list(const char* kind, const char* t)
    {
        const size_t at = open(kind);
        tag(t);
        return at;
    }
    void text(const char* t, const std::string& s)
    {
        const size_t at = open(t);
        bytes(s.data(), s.size());
        // Zero-terminated and of even length, as the format asks of its texts.
        u8(0);
        if ((out.size() - at) % 2 != 0)
            u8(0);
        close(at);
    }

    std::vector<uint8_t> out;
};

std::vector<uint8_t> encode(const Font& font)
{
    Writer w;
    const size_t riff = w.list("RIFF", "sfbk");

    const size_t info = w.list("LIST", "INFO");
    const size_t ifil = w.open("ifil");
    w.u16(2);
    w.u16(1);
    w.close(ifil);
    w.text("isng", "EMU8000");
    w.text("INAM", font.name);
    w.text("ISFT", "tevak2_soundfontgen");
    w.close(info);

    std::vector<uint32_t> starts;
    const size_t sdta = w.list("LIST", "sdta");
    const size_t smpl = w.open("smpl");
    uint32_t at = 0;
    for (const Sample& s : font.samples) {
        starts.push_back(at);
        for (const int16_t v : s.frames)
            w.u16(static_cast<uint16_t>(v));
        for (uint32_t i = 0; i < kTailFrames; ++i)
            w.u16(0);
        at += static_cast<uint32_t>(s.frames.size()) + kTailFrames;
    }
    w.close(smpl);
    w.close(sdta);

    const size_t pdta = w.list("LIST", "pdta");
    size_t c = w.open("phdr");
    for (size_t i = 0; i < font.presets.size(); ++i) {
        const Preset& p = font.presets[i];
        w.name(p.name, 20);
        w.u16(p.program);
        w.u16(p.bank);
        w.u16(static_cast<uint16_t>(i));
        w.u32(0);
        w.u32(0);
        w.u32(0);
    }
    w.name("EOP", 20);
    w.u16(0);
    w.u16(0);
    w.u16(static_cast<uint16_t>(font.presets.size()));
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.close(c);
    // One zone a preset, holding its instrument alone.
    c = w.open("pbag");
    for (size_t i = 0; i <= font.presets.size(); ++i) {
        w.u16(static_cast<uint16_t>(i));
        w.u16(0);
    }
    w.close(c);
    c = w.open("pmod");
    for (int i = 0; i < 10; ++i)
        w.u8(0);
    w.close(c);
    c = w.open("pgen");
    for (const Preset& p : font.presets) {
        w.u16(kGenInstrument);
        w.u16(p.instrument);
    }
    w.u32(0);
    w.close(c);

    c = w.open("inst");
    uint16_t bag = 0;
    for (const Instrument& in : font.instruments) {
        w.name(in.name, 20);
        w.u16(bag);
        bag = static_cast<uint16_t>(bag + in.zones.size());
    }
    w.name("EOI", 20);
    w.u16(bag);
    w.close(c);
    c = w.open("ibag");
    uint16_t gen = 0;
    for (const Instrument& in : font.instruments)
        for (const Zone& z : in.zones) {
            w.u16(gen);
            w.u16(0);
            gen = static_cast<uint16_t>(gen + z.gens.size());
        }
    w.u16(gen);
    w.u16(0);
    w.close(c);
    c = w.open("imod");
    for (int i = 0; i < 10; ++i)
        w.u8(0);
    w.close(c);
    c = w.open("igen");
    for (const Instrument& in : font.instruments)
        for (const Zone& z : in.zones)
            for (const Generator& g : z.gens) {
                w.u16(g.op);
                w.u16(static_cast<uint16_t>(g.amount));
            }
    w.u32(0);
    w.close(c);

    c = w.open("shdr");
    for (size_t i = 0; i < font.samples.size(); ++i) {
        const Sample& s = font.samples[i];
        w.name(s.name, 20);
        w.u32(starts[i]);
        w.u32(starts[i] + static_cast<uint32_t>(s.frames.size()));
        w.u32(starts[i] + s.loopStart);
        w.u32(starts[i] + s.loopEnd);
        w.u32(kRate);
        w.u8(static_cast<uint8_t>(s.rootKey));
        w.u8(0);
        w.u16(0);
        w.u16(1); // mono
    }
    w.name("EOS", 20);
    for (int i = 0; i < 26; ++i)
        w.u8(0);
    w.close(c);
    w.close(pdta);
    w.close(riff);
    return w.out;
}

// The player's instrument families: their programs share a wave and an envelope.
struct Family {
    const char* name;
    int first, last;
    int sample; // index in the tone samples below
};
constexpr Family kFamilies[] = {
    {"Keys", 0, 7, 0},      {"Bells", 8, 15, 1},     {"Ensemble", 16, 31, 0}, {"Bass", 32, 39, 2},
    {"Ensemble", 40, 79, 0}, {"Lead", 80, 87, 0},    {"Pad", 88, 103, 3},     {"Ensemble", 104, 127, 0},
};

std::vector<Sample> toneSamples()
{
    // The bells' overtone fades over their first second and a half.
    return {toneSample("Tone", 0, 1), toneSample("Bell", 8, 3), toneSample("Bass", 32, 1),
            toneSample("Pad", 88, 1)};
}

Font generalMidi()
{
    Font f{"GeneralUser-GS", toneSamples(), {}, {}};
    for (const Family& fam : kFamilies) {
        const auto instrument = static_cast<uint16_t>(f.instruments.size());
        f.instruments.push_back(toneInstrument(fam.name, fam.first, static_cast<uint16_t>(fam.sample)));
        for (int p = fam.first; p <= fam.last; ++p) {
            char name[24];
            std::snprintf(name, sizeof name, "%s %03d", fam.name, p);
            f.presets.push_back({name, static_cast<uint16_t>(p), 0, instrument});
        }
    }
    const auto kick = static_cast<uint16_t>(f.samples.size());
    f.samples.push_back(drumSample("Kick", 36));
    f.samples.push_back(drumSample("Snare", 38));
    f.samples.push_back(drumSample("Hat", 42));
    f.presets.push_back({"Drum Kit", 0, 128, static_cast<uint16_t>(f.instruments.size())});
    f.instruments.push_back(
        drumInstrument(kick, static_cast<uint16_t>(kick + 1), static_cast<uint16_t>(kick + 2)));
    return f;
}

Font mallets()
{
    Font f{"Rurezada-Mallets", {toneSample("Bell", 8, 3)}, {toneInstrument("Mallets", 8, 0)}, {}};
    for (int p = 8; p <= 15; ++p) {
        char name[24];
        std::snprintf(name, sizeof name, "Mallets %03d", p);
        f.presets.push_back({name, static_cast<uint16_t>(p), 0, 0});
    }
    return f;
}

bool writeFont(const std::filesystem::path& folder, const Font& font)
{
    const std::vector<uint8_t> bytes = encode(font);
    const std::filesystem::path target = folder / (font.name + ".sf2");
    const std::filesystem::path part = folder / (font.name + ".sf2.part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "soundfontgen: cannot write %s\n", part.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, target, ec);
    if (ec) {
        std::fprintf(stderr, "soundfontgen: cannot move %s into place: %s\n", part.c_str(), ec.message().c_str());
        return false;
    }
    std::printf("soundfontgen: %s (%zu bytes)\n", target.c_str(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tevak2_soundfontgen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "music" / "soundfonts";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "soundfontgen: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    return writeFont(folder, generalMidi()) && writeFont(folder, mallets()) ? 0 : 1;
}
