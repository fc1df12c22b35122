/*
 * Checks the music by rendering blocks of samples into memory and measuring peaks, energy and
 * exact equality. The routing checks ask which songs a place gets; the player checks then follow
 * cues, silences, songs and fades by rendering block after block, since that is what moves a
 * player's time forward. Several checks run two players side by side and compare their output to
 * see whether an extra call or setting changed the sound. The generated MIDI themes are parsed and
 * counted first, and the base theme is then handed on to the playback checks.
 */
#include "audio/Chiptune.h"
#include "audio/MidiFile.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundBank.h"
#include "world/SoundId.h"
#include "audio/WavFile.h"
#include "net/Playit.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "util/Paths.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using MusicBlock = std::array<int16_t, 1024>;
using MusicTrackList = std::vector<std::string>;
// One block is 512 frames, about 11.6 ms at 44100 Hz; the limits on block counts in the loops
// below are times in this unit.
constexpr double kMusicBlockMs = 512.0 * 1000.0 / 44100.0;

ProceduralScore::Context musicPlains()
{
    ProceduralScore::Context c;
    c.seed = 77;
    c.dimension = static_cast<uint8_t>(DimId::Overworld);
    c.biome = static_cast<uint8_t>(Biome::Plains);
    return c;
}

std::unique_ptr<MusicPlayer> musicPlayerAt(float volume)
{
    auto p = std::make_unique<MusicPlayer>();
    p->setVolume(volume);
    return p;
}

int musicPeak(const int16_t* s, size_t n)
{
    int peak = 0;
    for (size_t i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

// Clears the block, renders 512 frames into it and answers its peak.
int musicRenderBlock(MusicPlayer& p, MusicBlock& b)
{
    // Clearing first matters when render leaves samples unwritten or adds to them: the old block
    // would otherwise be measured again.
    b.fill(0);
    p.render(b.data(), 512, 44100);
    return musicPeak(b.data(), b.size());
}

// The peak over n blocks of the given frame count.
int musicRenderPeak(MusicPlayer& p, int blocks, uint32_t frames)
{
    std::vector<int16_t> buf(frames * 2);
    int peak = 0;
    for (int i = 0; i < blocks; ++i) {
        std::fill(buf.begin(), buf.end(), 0);
        p.render(buf.data(), frames, 44100);
        peak = std::max(peak, musicPeak(buf.data(), buf.size()));
    }
    return peak;
}

bool musicAssetExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Music files that are not shipped cannot be played: their checks are left out
// and counted here, and one line per group says how many and why.
struct MusicAbsent {
    int absent = 0, total = 0;
    void note(bool shipped)
    {
        ++total;
        absent += shipped ? 0 : 1;
    }
    void report(const char* what, const char* unchecked) const
    {
        // Nothing absent means nothing to say. A group of one is named directly, while a larger
        // one gives numbers, such as "2 of 5" and the group's name.
        if (absent == 0)
            return;
        const std::string why = total == 1 ? std::string(what) + " is not shipped; " + unchecked + " go unchecked"
                                           : std::to_string(absent) + " of " + std::to_string(total) + " " + what +
                                                 " are not shipped; " + unchecked + " go unchecked";
        selftest::skip(why.c_str());
    }
};

// A catalogued song (the build records every one): it loads and plays audibly
// below the clip level; a missing one fails both.
void checkMusicTrack(const std::string& path, int blocks, uint32_t frames, int low, int high)
{
    auto song = musicPlayerAt(1.0f);
    CHECK(song->playFile(path));
    const int peak = musicRenderPeak(*song, blocks, frames);
    // Both limits are exclusive: the low one shows that sound came out, and with a high one of
    // 32760 the loudest accepted sample is 32759.
    CHECK(peak > low && peak < high);
}

MusicTrackList order(DimId dimension, Biome biome = Biome::Plains, uint32_t seed = 77)
{
    ProceduralScore::Context c = musicPlains();
    c.seed = seed;
    c.dimension = static_cast<uint8_t>(dimension);
    c.biome = static_cast<uint8_t>(biome);
    MusicTrackList out;
    for (const char* f : soundtrackOrder(c))
        out.emplace_back(f);
    return out;
}

// Walks the catalogues rather than the list, so a song listed twice counts once. Shared songs are
// the first kSharedTrackCount entries of the Rovedurar table plus the whole Rurezada table; the
// first part works only while the shared entries stay at the front.
int sharedCount(const MusicTrackList& tracks)
{
    auto holds = [&](const char* f) { return std::find(tracks.begin(), tracks.end(), f) != tracks.end(); };
    int n = 0;
    for (int i = 0; i < rovedurar::kSharedTrackCount; ++i)
        n += holds(rovedurar::tracks[i].file);
    for (const SoundtrackEntry& e : rurezadaTracks)
        n += holds(e.file);
    return n;
}

bool musicHasTrack(const MusicTrackList& v, rovedurar::Track t)
{
    return std::find(v.begin(), v.end(), rovedurar::tracks[static_cast<int>(t)].file) != v.end();
}

void checkRurezadaRouting()
{
    selftest::describe("Rurezada soundtrack and exploration routing");
    // 180 blocks of 512 frames cover about 2.1 s of a song, so its opening has to be audible
    // within that time; the two files below get 256 blocks of 1024, about 5.9 s.
    for (const SoundtrackEntry& e : rurezadaTracks)
        checkMusicTrack(paths::assetPath(std::string("music/") + e.file), 180, 512, 1000, 32760);
    for (const char* f : {"01 - The Names Fall Away.flac", "02 - A Shore That Loves You.flac"})
        checkMusicTrack(paths::assetPath(std::string("music/aveldra/") + f), 256, 1024, 1000, 32760);
    ProceduralScore::Context forest = musicPlains();
    forest.biome = 3;
    const auto plainsOrder = soundtrackOrder(musicPlains());
    const auto forestOrder = soundtrackOrder(forest);
    CHECK(!plainsOrder.empty() && std::strcmp(plainsOrder.front(), rurezadaTracks[0].file) == 0);
    CHECK(!forestOrder.empty() && std::strcmp(forestOrder.front(), rurezadaTracks[2].file) == 0);
    // Each pass changes one thing in a plain context: dream, combat, menu, or biome 7. Any one of
    // them is enough to leave the place without a soundtrack.
    for (int change = 0; change < 4; ++change) {
        ProceduralScore::Context special = musicPlains();
        special.dream = change == 0;
        special.combat = change == 1;
        special.menu = change == 2;
        if (change == 3)
            special.biome = 7;
        CHECK(soundtrackOrder(special).empty());
    }
}

void checkRovedurarRouting()
{
    selftest::describe("Rovedurar soundtrack: catalog, routing and cues");
    for (const SoundtrackEntry& e : rovedurar::tracks)
        checkMusicTrack(paths::assetPath(std::string("music/") + e.file), 400, 512, 300, 32767);
    CHECK(rovedurar::kTrackCount == 36);
    for (const DimId d : {DimId::Latte, DimId::Zodazed, DimId::Jade}) {
        const MusicTrackList v = order(d);
        CHECK(sharedCount(v) >= 2 && sharedCount(v) <= 4);
        // Counts songs that carry neither "shared_" nor ".flac" in their names, and wants a strict
        // majority: 4 of 7, or 5 of 8.
        const auto own = std::count_if(v.begin(), v.end(), [](const std::string& t) {
            return t.find("shared_") == std::string::npos && t.find(".flac") == std::string::npos;
        });
        CHECK(own > static_cast<long>(v.size() / 2));
    }
    CHECK(sharedCount(order(DimId::Overworld)) >= 6);
    for (const DimId d : {DimId::RevavAri, DimId::Second, DimId::NoahsArk, DimId::Poop, DimId::Dungeon, DimId::Crucible})
        CHECK(sharedCount(order(d)) == 0 && !order(d).empty());
    const MusicTrackList bob = order(DimId::RevavAri);
    CHECK(bob.size() == 2 && musicHasTrack(bob, rovedurar::Track::SolMembrane) && musicHasTrack(bob, rovedurar::Track::ItGrowsTowardYou));
    CHECK(musicHasTrack(order(DimId::Poop), rovedurar::Track::ScatlingDimension)
          && musicHasTrack(order(DimId::Poop), rovedurar::Track::SewerSerenade));
    CHECK(musicHasTrack(order(DimId::Jade), rovedurar::Track::LavenderTerraces)
          && musicHasTrack(order(DimId::Jade), rovedurar::Track::LanternGrid));
    static constexpr DimId kMajors[] = {DimId::Overworld, DimId::Inferno,  DimId::Second, DimId::RevavAri, DimId::Jade,
                                        DimId::Weed,      DimId::NoahsArk, DimId::Poop,   DimId::Dungeon,  DimId::Latte,
                                        DimId::Zodazed,   DimId::JorvPocket, DimId::Crucible};
    for (const DimId d : kMajors) {
        if (d == DimId::Overworld)
            continue;
        // Takes the songs of one dimension and strikes out those found in any other; at least two
        // must remain, even though the others draw with seed 991 instead of 77. The Overworld is
        // excused from owning two songs, but its list still strikes out those of the others.
        const MusicTrackList mineList = order(d);
        std::set<std::string> mine(mineList.begin(), mineList.end());
        for (const DimId e : kMajors)
            if (e != d)
                for (const std::string& t : order(e, Biome::Plains, 991))
                    mine.erase(t);
        CHECK(mine.size() >= 2);
    }
    // Sets of sets ignore order: two dimensions that play the same songs in another order would
    // merge into one entry and make the count fall short of the 13 dimensions.
    std::set<std::set<std::string>> rotations;
    for (const DimId d : kMajors) {
        const MusicTrackList v = order(d);
        rotations.insert(std::set<std::string>(v.begin(), v.end()));
    }
    CHECK(rotations.size() == std::size(kMajors));
    CHECK(sharedCount(order(DimId::JorvPocket, Biome::Plains, 1)) >= 2);
    CHECK(sharedCount(order(DimId::JorvPocket, Biome::CrystalIsles, 1)) == 0);
    std::set<std::set<std::string>> jorvSets;
    // Seven seeds must give at least five different selections, so the seed has to change which
    // songs are chosen and not just their order.
    for (uint32_t s = 0; s <= 6; ++s) {
        const MusicTrackList v = order(DimId::JorvPocket, static_cast<Biome>(3), s);
        jorvSets.insert(std::set<std::string>(v.begin(), v.end()));
    }
    CHECK(jorvSets.size() >= 5);
    // Kinds run from 1 to 5, and the numbers on both sides of that range answer null. In the loop
    // the null test must come first, as adding a null pointer to a string is undefined.
    CHECK(bossCueFile(0) == nullptr && bossCueFile(6) == nullptr);
    for (int kind = 1; kind <= 5; ++kind) {
        // one check per kind: a named cue that is also a file on disk
        const char* f = bossCueFile(kind);
        CHECK(f != nullptr && musicAssetExists(paths::assetPath(std::string("music/") + f)));
    }
}

// The boss cue: a second call for the cue already playing changes nothing, and
// exploration takes over with a fade.
void checkMusicCues(const std::string& cue)
{
    // One player gets the cue call again before every block and the other just once. If the
    // repeated call restarted or refaded the song, the blocks would stop being equal.
    auto a = musicPlayerAt(1.0f);
    auto b = musicPlayerAt(1.0f);
    a->playCue(cue);
    b->playCue(cue);
    CHECK(a->playing() && a->currentFile() == cue && a->cueFile() == cue);
    MusicBlock ba, bb;
    bool same = true;
    for (int i = 0; i < 120; ++i) {
        a->playCue(cue);
        musicRenderBlock(*a, ba);
        musicRenderBlock(*b, bb);
        same = same && ba == bb;
    }
    CHECK(same);
    ProceduralScore::Context revav = musicPlains();
    revav.dimension = static_cast<uint8_t>(DimId::RevavAri);
    a->playExploration(revav);
    // The cue name is cleared at once, although the song may still sound: the loop below gives the
    // fade up to 400 blocks, about 4.6 s, to finish.
    CHECK(a->ambientActive() && a->cueFile().empty());
    for (int i = 0; i < 400 && a->playing(); ++i)
        musicRenderBlock(*a, ba);
    CHECK(!a->playing());
}

void checkAmbientContexts()
{
    ProceduralScore::Context forest = musicPlains();
    forest.biome = 3;
    CHECK(MusicPlayer::isAmbientContext(musicPlains()));
    CHECK(MusicPlayer::isAmbientContext(forest));
    for (int change = 0; change < 6; ++change) {
        ProceduralScore::Context c = musicPlains();
        c.dream = change == 0;
        c.combat = change == 1;
        c.menu = change == 2;
        if (change == 3)
            c.dimension = static_cast<uint8_t>(DimId::Poop);
        if (change == 4)
            c.dimension = static_cast<uint8_t>(DimId::Fractal);
        if (change == 5)
            c.biome = 7;
        CHECK(!MusicPlayer::isAmbientContext(c));
    }
}

bool musicAllZero(const MusicBlock& b)
{
    return std::all_of(b.begin(), b.end(), [](int16_t s) { return s == 0; });
}

void checkAmbientLeaving(MusicPlayer& exploration);

// The exploration cycle over the shipped songs: a first silence, a song
// routed to the place, a gap, then another song.
void checkAmbientExploration(MusicPlayer& exploration, MusicPlayer& reference)
{
    const ProceduralScore::Context plains = musicPlains();
    ProceduralScore::Context forest = plains;
    forest.biome = 3;
    const std::string folder = paths::assetPath("music/");

    exploration.playExploration(plains);
    reference.playExploration(plains);
    CHECK(exploration.ambientActive() && !exploration.playing() && exploration.currentFile().empty());
    CHECK(exploration.ambientSilenceMs() >= MusicPlayer::kAmbientFirstMinMs
          && exploration.ambientSilenceMs() <= MusicPlayer::kAmbientFirstMaxMs);
    MusicBlock a, b;
    int silentBlocks = 0;
    // The limit allows 2161 blocks, about 25 s, so a first silence that never ends cannot hang the
    // suite. Both players render in step, which keeps their clocks equal for the comparison after
    // this.
    while (!exploration.playing() && silentBlocks <= 2160) {
        musicRenderBlock(exploration, a);
        musicRenderBlock(reference, b);
        ++silentBlocks;
    }
    CHECK(exploration.playing() && reference.playing());
    // The silence can end inside a block, so a count of whole blocks may differ from it by one
    // block; hence the margin.
    CHECK(silentBlocks * kMusicBlockMs >= MusicPlayer::kAmbientFirstMinMs - kMusicBlockMs);
    const std::string firstSong = exploration.currentFile();
    bool fromPlains = false;
    for (const char* f : soundtrackOrder(plains))
        fromPlains = fromPlains || firstSong == folder + f;
    CHECK(fromPlains);
    bool continuous = true;
    // This player is told of a move between plains and forest before each block, while the
    // reference hears nothing. Equal samples over 180 blocks, about 2.1 s, show that such moves do
    // not touch a song already playing.
    for (int i = 0; i < 180; ++i) {
        exploration.playExploration(i % 2 == 0 ? forest : plains);
        musicRenderBlock(exploration, a);
        musicRenderBlock(reference, b);
        continuous = continuous && a == b;
    }
    CHECK(continuous);
    CHECK(exploration.currentFile() == firstSong);

    // The song plays to its end, silence follows, then another song.
    for (int i = 0; i < 30000 && exploration.currentFile() == firstSong; ++i)
        musicRenderBlock(exploration, a);
    // The 30000 blocks leave about 348 s for the rest of the song. An empty file name marks the
    // gap, and the 50 ms below the minimum allow for the part of it that passed in the last block.
    CHECK(exploration.currentFile().empty() && !exploration.playing());
    CHECK(exploration.ambientSilenceMs() >= MusicPlayer::kAmbientGapMinMs - 50
          && exploration.ambientSilenceMs() <= MusicPlayer::kAmbientGapMaxMs);
    musicRenderBlock(exploration, a);
    CHECK(musicAllZero(a));
    // The gap gets at most about 360 s of rendering. The song after it must differ from the first,
    // so a repeat of the same file fails.
    for (int i = 0; i < 31015 && !exploration.playing(); ++i)
        musicRenderBlock(exploration, a);
    CHECK(exploration.playing() && !exploration.currentFile().empty());
    CHECK(exploration.currentFile() != firstSong);
    checkAmbientLeaving(exploration);
}

// Another ambient dimension fades into a new silence; a place with no
// soundtrack starts the live score at once; stop silences everything.
void checkAmbientLeaving(MusicPlayer& exploration)
{
    const ProceduralScore::Context plains = musicPlains();
    MusicBlock a;
    ProceduralScore::Context inferno = plains;
    inferno.dimension = static_cast<uint8_t>(DimId::Inferno);
    exploration.playExploration(inferno);
    for (int i = 0; i < 300 && exploration.playing(); ++i)
        musicRenderBlock(exploration, a);
    CHECK(!exploration.playing() && exploration.ambientActive());
    exploration.setVolume(0.0f);
    musicRenderBlock(exploration, a);
    CHECK(musicAllZero(a));
    ProceduralScore::Context white = plains;
    white.biome = 7;
    exploration.playExploration(white);
    // Playing with no file name is what tells the live score from a song. The volume is still 0
    // here, so playing reports the state and not the loudness.
    CHECK(exploration.playing() && exploration.currentFile().empty() && !exploration.ambientActive());
    exploration.stop();
    CHECK(!exploration.playing());
}

// The instrument sound fonts the build makes load; a missing one fails its check.
void checkSoundFontsBankAndRoms(MusicPlayer& instruments, SoundBank& bank)
{
    CHECK(instruments.loadSoundFont(paths::assetPath("music/soundfonts/GeneralUser-GS.sf2")));
    CHECK(instruments.loadSoundFont(paths::assetPath("music/soundfonts/Rurezada-Mallets.sf2")));
    bank.generate(44100);
    // Of the first 150 ids, number 38 is left out and the rest must be sounds that play once
    // without looping.
    for (int id = 0; id < 150; ++id)
        if (id != 38)
            CHECK(!bank.get(static_cast<SoundId>(id)).loop);
    CHECK(playit::isNesRomPath("C:/Games/Example.NES"));
    CHECK(!playit::isNesRomPath("C:/Games/Example.zip"));
    // Starting a program is a visible side effect, so it happens only when the variable names a
    // path.
    if (const char* probe = std::getenv("TEVAK2_NES_LAUNCH_PROBE"))
        CHECK(playit::launchNesRom(probe) == playit::NesLaunchResult::Started);
}

struct MusicMidiInfo {
    int channels = 0;
    int programs = 0;
    int notes = 0;
    uint32_t lengthMs = 0;
};

// In MIDI a note-on with value 0 ends a note, so counting it would double the notes of files that
// use that form.
bool musicNote(const MidiMessage& m)
{
    return m.type == midi::kNoteOn && m.value != 0;
}

std::optional<std::vector<MidiMessage>> musicParse(const std::vector<uint8_t>& smf)
{
    return parseMidi(smf.data(), smf.size());
}

MusicMidiInfo musicInfo(const std::vector<MidiMessage>& msgs)
{
    MusicMidiInfo info;
    uint16_t channels = 0;
    std::set<int> programs;
    for (const MidiMessage& m : msgs) {
        // One bit per channel, set by any message and not just by notes. The mask with 15 keeps
        // the shift in range; channels 0, 3 and 9 give 0x209, which the loop below counts as 3.
        channels |= static_cast<uint16_t>(1u << (m.channel & 15));
        // One program on several channels counts once.
        if (m.type == midi::kProgramChange)
            programs.insert(m.key);
        info.notes += musicNote(m);
        info.lengthMs = std::max(info.lengthMs, m.timeMs);
    }
    for (int c = 0; c < 16; ++c)
        info.channels += (channels >> c) & 1;
    info.programs = static_cast<int>(programs.size());
    return info;
}

void checkJungleOpening()
{
    const auto jungleMsg = musicParse(Chiptune::generateTheme(71, 0, false, static_cast<uint8_t>(Biome::Jungle)));
    CHECK(jungleMsg.has_value());
    bool lead = false, arpeggio = false, drums = false;
    std::set<int> keys;
    if (jungleMsg)
        for (const MidiMessage& m : *jungleMsg) {
            // Leaving the loop here relies on messages sorted by time; an early one after a late
            // one would be missed.
            if (m.timeMs > 3600)
                break;
            if (!musicNote(m))
                continue;
            lead = lead || m.channel == 0;
            arpeggio = arpeggio || m.channel == 3;
            drums = drums || m.channel == 9;
            keys.insert(m.key);
        }
    CHECK(lead && arpeggio && drums);
    CHECK(keys.size() >= 8);
}

void checkDimensionThemes(std::array<std::vector<uint8_t>, 10>& dimensionThemes)
{
    // For each of ten dimensions the same arguments must give the same bytes, while the dream flag
    // must change them. The seed stays fixed, so the pairwise comparison at the end depends on the
    // dimension number alone.
    for (uint8_t d = 0; d < 10; ++d) {
        const auto normal = Chiptune::generateTheme(0x51A7EED, d, false, 255);
        const auto dream = Chiptune::generateTheme(0x51A7EED, d, true, 255);
        dimensionThemes[d] = normal;
        CHECK(Chiptune::generateTheme(0x51A7EED, d, false, 255) == normal);
        CHECK(Chiptune::generateTheme(0x51A7EED, d, true, 255) == dream);
        CHECK(normal != dream);
        const auto n = musicParse(normal);
        const auto m = musicParse(dream);
        CHECK(n.has_value());
        CHECK(m.has_value());
        if (!n || !m)
            continue;
        const MusicMidiInfo ni = musicInfo(*n), di = musicInfo(*m);
        CHECK(ni.channels >= 4 && ni.programs >= 4 && ni.notes > 300);
        CHECK(di.channels >= 4 && di.programs >= 4 && di.notes > 200);
        if (!(di.lengthMs > ni.lengthMs * 14 / 10))
            std::printf("  music timing dim=%u normal=%u dream=%u\n", d, ni.lengthMs, di.lengthMs);
        // The dream version has to run more than 1.4 times as long: 100000 ms calls for over
        // 140000. Multiplying before dividing keeps the fraction that 14 / 10 in integers would
        // lose.
        CHECK(di.lengthMs > ni.lengthMs * 14 / 10);
        // Channel 9 carries percussion in General MIDI, so a dream theme may hold no drum notes.
        CHECK(std::count_if(m->begin(), m->end(), [](const MidiMessage& x) { return musicNote(x) && x.channel == 9; })
              == 0);
    }
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            CHECK(dimensionThemes[a] != dimensionThemes[b]);
}

void checkMenuThemes(const std::vector<uint8_t>& smf)
{
    const auto menuSmf = Chiptune::generateMenu();
    CHECK(menuSmf.size() > 32);
    CHECK(menuSmf == Chiptune::generateMenu());
    CHECK(menuSmf == Chiptune::generateMenuTheme(1));
    CHECK(menuSmf != smf);
    // Indexed by menu number, so slots 0 to 2 stay empty; numbers 0 and 1 both give the same theme
    // as generateMenu.
    std::array<std::vector<uint8_t>, 8> shell;
    for (int n = 3; n <= 7; ++n) {
        shell[n] = Chiptune::generateMenuTheme(n);
        CHECK(shell[n] == Chiptune::generateMenuTheme(n));
    }
    CHECK(menuSmf != shell[3] && menuSmf != shell[4] && menuSmf != shell[5] && menuSmf != shell[6]);
    CHECK(shell[7] != menuSmf && shell[7] != shell[3] && shell[7] != shell[4] && shell[7] != shell[5]
          && shell[7] != shell[6]);
    CHECK(shell[3] != shell[4] && shell[3] != shell[5] && shell[3] != shell[6]);
    CHECK(shell[4] != shell[5] && shell[4] != shell[6] && shell[5] != shell[6]);
    CHECK(Chiptune::generateMenuTheme(0) == menuSmf);
    bool allParse = true;
    for (int n = 3; n <= 7; ++n)
        allParse = allParse && musicParse(shell[n]).has_value();
    CHECK(allParse);
    const auto parsed = musicParse(menuSmf);
    CHECK(parsed.has_value());
    if (parsed) {
        const MusicMidiInfo info = musicInfo(*parsed);
        CHECK(info.channels >= 4);
        CHECK(info.programs >= 4);
        CHECK(info.notes > 250);
        CHECK(info.lengthMs > 120000);
    }
}

std::vector<uint8_t> checkGeneratedThemes()
{
    std::vector<uint8_t> smf = Chiptune::generate(0xC0FFEE);
    CHECK(smf.size() > 32);
    // A standard MIDI file opens with the four letters MThd; the size test keeps the comparison
    // from reading past a short result.
    CHECK(smf.size() >= 4 && std::memcmp(smf.data(), "MThd", 4) == 0);
    const auto parsed = musicParse(smf);
    CHECK(parsed.has_value());
    if (parsed) {
        const MusicMidiInfo info = musicInfo(*parsed);
        CHECK(info.channels >= 5);
        CHECK(info.programs >= 4);
        CHECK(info.notes > 500);
        CHECK(info.lengthMs > 90000);
    }
    CHECK(Chiptune::generate(1) != Chiptune::generate(2));
    CHECK(Chiptune::generateTheme(71, 0, false, static_cast<uint8_t>(Biome::Jungle))
          != Chiptune::generateTheme(71, 0, false, static_cast<uint8_t>(Biome::Desert)));
    checkJungleOpening();
    std::array<std::vector<uint8_t>, 10> dimensionThemes;
    checkDimensionThemes(dimensionThemes);
    checkMenuThemes(smf);
    return smf;
}

struct MusicEnergy {
    double energy = 0.0;
    int peak = 0;
};

MusicEnergy musicMeasure(MusicPlayer& p, int blocks)
{
    MusicEnergy e;
    MusicBlock b;
    for (int i = 0; i < blocks; ++i) {
        e.peak = std::max(e.peak, musicRenderBlock(p, b));
        for (const int16_t s : b)
            e.energy += static_cast<double>(s) * s;
    }
    return e;
}

// Compares 2 s (172 blocks) at the start with 2 s after a stretch that is thrown away, 12 s for
// 1032 blocks or 16 s for 1376. Voices that pile up instead of ending would show as late energy
// above 2.5 times the early energy.
void checkMusicLongPlayback(MusicPlayer& p, const std::vector<uint8_t>& smf, int discard, int peakLimit)
{
    CHECK(p.playMemory(smf));
    const MusicEnergy early = musicMeasure(p, 172);
    musicMeasure(p, discard);
    const MusicEnergy late = musicMeasure(p, 172);
    CHECK(early.energy > 0.0 && late.energy > 0.0);
    CHECK(late.energy < early.energy * 2.5);
    const int latePeak = late.peak;
    CHECK(latePeak < peakLimit);
}

void checkMusicMidiPlayback(MusicPlayer& mp, MusicPlayer& warped, const std::vector<uint8_t>& smf)
{
    MusicBlock clean{}, dist{};
    CHECK(mp.playMemory(smf));
    int peak = 0, stereo = 0;
    int64_t cleanEnergy = 0, warpedEnergy = 0;
    for (int i = 0; i < 40; ++i) {
        peak = std::max(peak, musicRenderBlock(mp, clean));
        // Counts frames whose left and right differ, out of 20480; a mono mix would give 0.
        for (int f = 0; f < 512; ++f)
            stereo += clean[2 * f] != clean[2 * f + 1];
        for (const int16_t s : clean)
            cleanEnergy += static_cast<int64_t>(s) * s;
    }
    CHECK(peak > 500);
    CHECK(stereo > 1000);
    // Set before the song is loaded, and it must outlast that load, or the rendered blocks would
    // be undistorted.
    warped.setTripDistortion(1.0f);
    CHECK(warped.tripDistortion() == 1.0f);
    CHECK(warped.playMemory(smf));
    for (int i = 0; i < 40; ++i) {
        musicRenderBlock(warped, dist);
        for (const int16_t s : dist)
            warpedEnergy += static_cast<int64_t>(s) * s;
    }
    int differ = 0;
    // Both buffers hold block 40 of the same theme, so position matches position and the
    // differences come from the distortion.
    for (size_t i = 0; i < dist.size(); ++i)
        differ += dist[i] != clean[i];
    CHECK(differ > 100);
    CHECK(warpedEnergy <= cleanEnergy);
    {
        auto longMp = musicPlayerAt(0.55f);
        checkMusicLongPlayback(*longMp, smf, 1032, 8000);
    }
    // The General MIDI font shipped in the music folder; without it the step is skipped.
    const std::string sf2Path = paths::assetPath("music/soundfonts/GeneralUser-GS.sf2");
    if (musicAssetExists(sf2Path)) {
        auto sfMp = musicPlayerAt(0.55f);
        CHECK(sfMp->loadSoundFont(sf2Path));
        checkMusicLongPlayback(*sfMp, smf, 1376, 12000);
    }
    // The low-note limit belongs to the song playing: loading another clears it, and so does stop.
    // It is set again before stop, or that second check would prove nothing.
    mp.setLowNotesOnly(true);
    CHECK(mp.lowNotesOnly());
    CHECK(mp.playMemory(smf));
    CHECK(!mp.lowNotesOnly());
    mp.setLowNotesOnly(true);
    mp.stop();
    CHECK(!mp.lowNotesOnly());
}

// 2048 stereo frames at 44100 Hz: a square wave of 32-frame halves that starts high.
std::vector<int16_t> musicSquareWave()
{
    std::vector<int16_t> pcm(4096);
    for (size_t f = 0; f < 2048; ++f)
        pcm[2 * f] = pcm[2 * f + 1] = static_cast<int16_t>((f & 32) != 0 ? -9000 : 9000);
    return pcm;
}

// Renders until a block is audible, at most 400; the last block's peak.
int musicFirstSound(MusicPlayer& p)
{
    MusicBlock b;
    int peak = 0;
    // Sound files may begin with silence, so one quiet block proves nothing; 400 blocks are about
    // 4.6 s. A result of 0 means no sound came in that time.
    for (int i = 0; i < 400 && peak == 0; ++i)
        peak = musicRenderBlock(p, b);
    return peak;
}

void checkMusicAudioFiles()
{
    // Declared before the players, so it is destroyed after them and outlives a player that may
    // still have the file open.
    const ScratchFolder scratch("tevak2-selftest-music");
    const std::string wavPath = scratch.path + "/tevak2-selftest.wav";
    const std::vector<int16_t> square = musicSquareWave();
    writeWav(wavPath, square.data(), square.size(), 2, 44100);
    auto wavMp = musicPlayerAt(1.0f);
    CHECK(wavMp->playFile(wavPath));
    MusicBlock b;
    CHECK(musicRenderBlock(*wavMp, b) > 500);
    auto mp3Mp = musicPlayerAt(1.0f);
    const std::string mp3Path = paths::assetPath("music/002 - BLANK ROOM.mp3");
    MusicAbsent room;
    // An absent file here leads to a skip note, unlike the herocard theme below, whose absence
    // fails a check.
    room.note(musicAssetExists(mp3Path));
    if (musicAssetExists(mp3Path)) {
        CHECK(mp3Mp->playFile(mp3Path));
        CHECK(musicFirstSound(*mp3Mp) > 0);
    }
    room.report("music/002 - BLANK ROOM.mp3", "its load and sound");
    auto herocardMp3 = musicPlayerAt(1.0f);
    const std::string herocardPath = paths::assetPath("music/herocard-theme.mp3");
    // The build records the herocard theme, so it must be there.
    CHECK(musicAssetExists(herocardPath));
    if (musicAssetExists(herocardPath)) {
        CHECK(herocardMp3->playFile(herocardPath));
        CHECK(musicFirstSound(*herocardMp3) > 0);
    }
}

} // namespace

void testMusic()
{
    selftest::describe("music (midi gen)");
    checkRurezadaRouting();
    checkRovedurarRouting();
    checkMusicCues(paths::assetPath("music/rovedurar/boss_sleepy_star.mp3"));
    checkAmbientContexts();
    // The songs the player finds in its own folder, as in play; both players
    // stay until the suite ends.
    auto exploration = musicPlayerAt(1.0f);
    auto reference = musicPlayerAt(1.0f);
    checkAmbientExploration(*exploration, *reference);
    auto instruments = std::make_unique<MusicPlayer>();
    auto soundBank = std::make_unique<SoundBank>();
    checkSoundFontsBankAndRoms(*instruments, *soundBank);
    // The bytes made here are what both playback players load, so this has to come before them.
    const std::vector<uint8_t> smf = checkGeneratedThemes();
    auto mp = musicPlayerAt(0.8f);
    auto warped = musicPlayerAt(0.8f);
    checkMusicMidiPlayback(*mp, *warped, smf);
    checkMusicAudioFiles();
}

} // namespace tevak2
