// What the music player plays while the player explores: the soundtrack
// tables, the choice of tracks for a place, the ambient cycle, the live score
// and cue files.

#include "audio/AudioFileStream.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundFontSynth.h"
#include "util/Log.h"
#include "util/Numeric.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tevak2 {

// soundtrackOrder and overworldOrder pick these rows by position through OrderBuilder::w, so a row
// that moves changes what several places play. Dimension 13 also takes a seed-derived value modulo
// 6 as an index, which ties that number to the length of this table.
const SoundtrackEntry rurezadaTracks[6] = {
    {"Pocket Full of Tomorrow", "01 - Pocket Full of Tomorrow.flac"},
    {"Glasswater", "02 - Glasswater.flac"},
    {"The Trees Remember", "03 - The Trees Remember.flac"},
    {"After the Last Bus", "04 - After the Last Bus.flac"},
    {"Lanterns Above the Clouds", "05 - Lanterns Above the Clouds.flac"},
    {"A Map of Little Fires", "06 - A Map of Little Fires.flac"},
};

namespace rovedurar {
// The row order must match the Track enumerators, because bossCueFile casts them to indices while
// soundtrackOrder uses bare numbers. A row put in the middle would shift both. The first seven
// rows are the shared pool from which dimension 13 draws modulo 7. Rows 31 to 35 are reached here
// only through bossCueFile. Fewer rows than kTrackCount would compile and leave null file pointers
// at the end.
const SoundtrackEntry tracks[kTrackCount] = {
    {"Pockets of Light", "rovedurar/shared_pockets_of_light.mp3"}, // PocketsOfLight
    {"Kettle Hill Morning", "rovedurar/shared_kettle_hill_morning.mp3"}, // KettleHillMorning
    {"The Long Way Round", "rovedurar/shared_the_long_way_round.mp3"}, // TheLongWayRound
    {"Moth Radio", "rovedurar/shared_moth_radio.mp3"}, // MothRadio
    {"Saturday Never Ends", "rovedurar/shared_saturday_never_ends.mp3"}, // SaturdayNeverEnds
    {"Faraway Kitchen Lights", "rovedurar/shared_faraway_kitchen_lights.mp3"}, // FarawayKitchenLights
    {"Weather Over Nowhere", "rovedurar/shared_weather_over_nowhere.mp3"}, // WeatherOverNowhere
    {"Brimstone Procession", "rovedurar/inferno_brimstone_procession.mp3"}, // BrimstoneProcession
    {"Ash Waltz", "rovedurar/inferno_ash_waltz.mp3"}, // AshWaltz
    {"Orbit of Pearls", "rovedurar/second_orbit_of_pearls.mp3"}, // OrbitOfPearls
    {"Salt of the Void", "rovedurar/second_salt_of_the_void.mp3"}, // SaltOfTheVoid
    {"Lavender Terraces", "rovedurar/jade_lavender_terraces.mp3"}, // LavenderTerraces
    {"Lantern Grid", "rovedurar/jade_lantern_grid.mp3"}, // LanternGrid
    {"Retro Fun Haze", "rovedurar/weed_retro_fun_haze.mp3"}, // RetroFunHaze
    {"Couch-Lock Polka", "rovedurar/weed_couch_lock_polka.mp3"}, // CouchLockPolka
    {"Forty Days", "rovedurar/ark_forty_days.mp3"}, // FortyDays
    {"Gopher Wood Shanty", "rovedurar/ark_gopher_wood_shanty.mp3"}, // GopherWoodShanty
    {"Sewer Serenade", "rovedurar/poop_sewer_serenade.mp3"}, // SewerSerenade
    {"Scatling Dimension", "scatling-dimension.mp3"}, // ScatlingDimension
    {"Cat Dungeon Crawl", "rovedurar/dungeon_cat_crawl.mp3"}, // CatDungeonCrawl
    {"Torchlit Rooms", "rovedurar/dungeon_torchlit_rooms.mp3"}, // TorchlitRooms
    {"Navy Canopy", "rovedurar/zodazed_navy_canopy.mp3"}, // NavyCanopy
    {"Glowcap Lullaby", "rovedurar/zodazed_glowcap_lullaby.mp3"}, // GlowcapLullaby
    {"Foam on the Horizon", "rovedurar/latte_foam_on_the_horizon.mp3"}, // FoamOnTheHorizon
    {"Liminal Bossa", "rovedurar/latte_liminal_bossa.mp3"}, // LiminalBossa
    {"Test Subject Shuffle", "rovedurar/crucible_test_subject_shuffle.mp3"}, // TestSubjectShuffle
    {"Please Remain Calm", "rovedurar/crucible_please_remain_calm.mp3"}, // PleaseRemainCalm
    {"Infinite Leftovers", "rovedurar/jorv_infinite_leftovers.mp3"}, // InfiniteLeftovers
    {"Static Between Worlds", "rovedurar/jorv_static_between_worlds.mp3"}, // StaticBetweenWorlds
    {"Sol Membrane", "rovedurar/revavari_sol_membrane.mp3"}, // SolMembrane
    {"It Grows Toward You", "rovedurar/revavari_it_grows_toward_you.mp3"}, // ItGrowsTowardYou
    {"Pressure Front", "rovedurar/revavari_pressure_front.mp3"}, // PressureFront
    {"Pink Tide", "rovedurar/boss_pink_tide.mp3"}, // PinkTide
    {"Vantosh, Unlocked", "rovedurar/boss_vantosh_unlocked.mp3"}, // VantoshUnlocked
    {"Sleepy Star", "rovedurar/boss_sleepy_star.mp3"}, // SleepyStar
    {"Firehouse Rush", "rovedurar/boss_firehouse_rush.mp3"}, // FirehouseRush
};
} // namespace rovedurar

namespace {

namespace fs = std::filesystem;

// Gathers pointers to the tables' string literals, so the finished list owns no text and stays
// valid after the builder is gone.
struct OrderBuilder {
    std::vector<const char*> files;
    void w(int i) { files.push_back(rurezadaTracks[i].file); }
    // Repeating a file raises its chance in the ambient draw, which picks a position in the list
    // and not a distinct song.
    void e(int i, int times = 1)
    {
        for (int k = 0; k < times; ++k)
            files.push_back(rovedurar::tracks[i].file);
    }
};

bool biomeIn(uint8_t biome, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), biome) != set.end();
}

// The first matching set wins, and the last branch catches every biome not listed. The overworld
// is ambient, so its songs are drawn at random: which files a branch adds matters there, not their
// order.
void overworldOrder(uint8_t biome, OrderBuilder& o)
{
    if (biomeIn(biome, {0, 1, 8, 10, 13, 14, 15, 16, 27})) {
        o.w(1), o.w(3), o.w(0), o.w(2), o.e(6), o.e(3), o.e(5);
    } else if (biomeIn(biome, {3, 9, 21, 23, 60, 61, 63})) {
        o.w(2), o.w(0), o.w(3), o.w(1), o.e(6), o.e(0), o.e(1);
    } else if (biomeIn(biome, {5, 64, 65})) {
        o.w(4), o.w(0), o.w(1), o.w(3), o.e(2), o.e(6), o.e(0);
    } else if (biome == 52) {
        o.w(3), o.w(0), o.w(2), o.w(1), o.e(3), o.e(1);
    } else {
        o.w(0), o.w(2), o.w(3), o.w(1), o.e(0), o.e(4), o.e(2), o.e(1);
    }
}

// The error_code overload turns a missing or unreadable path into false, where the plain overload
// could throw.
bool regularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

// This set is separate from the ones in overworldOrder: biomes 2 and 62 count as grassy here but
// get the default overworld list there.
bool soundtrackGrassyBiome(uint8_t biome)
{
    return biomeIn(biome, {1, 2, 3, 5, 8, 9, 16, 23, 27}) || (biome >= 60 && biome <= 65);
}

// Returns bare file names in playing order, possibly with repeats. An empty list is a normal
// result and leads to the live score.
std::vector<const char*> soundtrackOrder(const ProceduralScore::Context& context)
{
    OrderBuilder o;
    // These four conditions are repeated in isAmbientContext and have to stay the same in both.
    // Together they send playExploration straight to playProcedural, since the place is then not
    // ambient and has no candidates.
    if (context.dream || context.menu || context.combat || context.biome == 7)
        return o.files;
    switch (context.dimension) {
    case 0: overworldOrder(context.biome, o); break;
    case 1: o.e(7), o.e(8), o.w(5); break;
    case 2: o.e(9), o.e(10); break;
    case 3: o.e(29), o.e(30); break;
    // With all files present this makes nine entries, three of them track 11, so that song has
    // three chances in nine at each draw.
    case 4: o.e(11, 3), o.e(12, 3), o.e(2), o.e(0), o.e(6); break;
    case 5: o.e(13, 2), o.e(14, 2), o.w(3); break;
    case 7: o.e(15), o.e(16); break;
    // Dimensions 8 and 9 are the two that isAmbientContext refuses, so here the order counts: the
    // first file found is the one that starts.
    case 8: o.w(4), o.w(1); break;
    case 9: o.e(18), o.e(17); break;
    case 10: o.e(19), o.e(20); break;
    case 11: o.e(23, 3), o.e(24, 3), o.e(4), o.e(3), o.e(5), o.w(1); break;
    case 12: o.e(21, 3), o.e(22, 3), o.e(6), o.e(5), o.w(2); break;
    case 13: {
        o.e(27, 2), o.e(28, 2);
        if (soundtrackGrassyBiome(context.biome)) {
            // The offsets 0, 3 and 6 stay distinct modulo 7, so the three shared tracks differ.
            // Seed 1000 gives v = 6, hence tracks 6, 2 and 5, and 1000 >> 8 = 3 picks w(3). These
            // four entries balance the four of tracks 27 and 28, and the same seed brings back the
            // same choice.
            const int v = static_cast<int>(context.seed % 7);
            o.e(v), o.e((v + 3) % 7), o.e((v + 6) % 7);
            o.w(static_cast<int>((context.seed >> 8) % 6));
        }
        break;
    }
    case 14: o.e(25, 2), o.e(26, 2); break;
    default: break; // the sky islands and unknown places have no soundtrack
    }
    return o.files;
}

// The result lacks the song folder, while playCue tests its path as given, so the folder has to be
// put in front. Kinds outside 1 to 5 give null, which must be checked before a string is built
// from it.
const char* bossCueFile(int kind)
{
    using rovedurar::Track;
    switch (kind) {
    case 1: return rovedurar::tracks[static_cast<int>(Track::PinkTide)].file;
    case 2: return rovedurar::tracks[static_cast<int>(Track::VantoshUnlocked)].file;
    case 3: return rovedurar::tracks[static_cast<int>(Track::SleepyStar)].file;
    case 4: return rovedurar::tracks[static_cast<int>(Track::FirehouseRush)].file;
    case 5: return rovedurar::tracks[static_cast<int>(Track::PressureFront)].file;
    default: return nullptr;
    }
}

// True selects the cycle of single songs with random silences between them, run by
// runAmbientClock. False selects a continuous playlist or the live score. An unknown dimension
// still counts as ambient; its playlist is empty, so the cycle plays the live score each time.
bool MusicPlayer::isAmbientContext(const ProceduralScore::Context& context)
{
    if (context.dream || context.menu || context.combat || context.biome == 7)
        return false;
    return context.dimension != 8 && context.dimension != 9;
}

std::vector<std::string> MusicPlayer::explorationCandidates(const ProceduralScore::Context& context) const
{
    const bool ambient = isAmbientContext(context);
    std::vector<std::string> found;
    for (const char* name : soundtrackOrder(context)) {
        // The name is appended without a separator, so a songFolder_ that isn't empty must end in
        // one.
        std::string path = songFolder_ + name;
        if (!regularFile(path))
            continue;
        // Repeats are weights for the random ambient draw and must survive there. A playlist is
        // played in order, where they would only play the same song again.
        if (!ambient && std::find(found.begin(), found.end(), path) != found.end())
            continue;
        found.push_back(std::move(path));
    }
    return found;
}

// Uses the low 24 bits of the new state; 16777215 is their largest value, so both low and high can
// come out. For 150000 to 240000, bits of zero give 150000 and all ones give 240000.
double MusicPlayer::ambientRandomMs(double low, double high)
{
    ambientRandom_ = xorshift32(ambientRandom_);
    return low + (high - low) * static_cast<double>(ambientRandom_ & 0xFFFFFFu) / 16777215.0;
}

// Takes no lock itself; playProcedural calls it with mutex_ held. The other sources are cleared
// before the score starts, so two of them don't sound together.
void MusicPlayer::startScore(const ProceduralScore::Context& context)
{
    if (!score_)
        score_ = std::make_unique<ProceduralScore>();
    clearMidi();
    clearWav();
    resetSynth();
    silenceSoundFont();
    score_->start(context, context.combat);
}

void MusicPlayer::playExploration(const ProceduralScore::Context& context)
{
    // The disk is searched before mutex_ is taken, which keeps file checks out of the locked
    // sections.
    const std::vector<std::string> candidates = explorationCandidates(context);
    // The biome is left out on purpose of the comparison's result: walking into another biome of
    // the same world keeps the current song. It reads place_, so it is called with mutex_ held.
    auto samePlace = [&] { return context.seed == place_.seed && context.dimension == place_.dimension; };

    if (isAmbientContext(context)) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Within the same place only the list and the context change. A running song, fade or
        // silence goes on, and the new list takes effect at the next draw.
        if (ambientActive_ && samePlace()) {
            playlist_ = candidates;
            place_ = context;
            if (scorePlaying())
                score_->request(context, context.combat);
            return;
        }
        ambientActive_ = true;
        playlist_ = candidates;
        place_ = context;
        playlistActive_ = false;
        explorationList_ = false;
        transitionRunning_ = false;
        transitionPending_ = false;
        lowNotesOnly_ = false;
        fadeIn_ = 1.0f;
        ambientIndex_ = -1;
        lastAmbientSong_.clear();
        cueFile_.clear();
        // The silence is drawn now but starts to count after the fade, because runAmbientClock
        // returns early while fading. With something sounding, the first song comes 2.5 s plus
        // this silence later; with nothing sounding the fade is zero and the silence starts at
        // once.
        silenceRemaining_ = ambientRandomMs(kAmbientFirstMinMs, kAmbientFirstMaxMs);
        fadeOutLength_ = fadeOutRemaining_ = sourcePresent() ? 2500.0 : 0.0;
        return;
    }

    // playProcedural locks mutex_ itself, and std::mutex is not recursive, so both calls to it
    // here stand outside the locked blocks.
    if (candidates.empty()) {
        playProcedural(context);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        leaveAmbient();
        if (explorationList_ && decoder_ && samePlace()) {
            // The same place: the playing track carries on.
            if (candidates != playlist_) {
                // A playing file that heads the new list gets index 0; otherwise the index is the
                // last one, wherever the file stands. With three candidates and the second
                // playing, it becomes 2.
                playlistIndex_ = currentFile_ == candidates.front() ? 0 : candidates.size() - 1;
                playlist_ = candidates;
            }
            place_ = context;
            return;
        }
        // While something sounds, no file is opened here. The new list is stored and its first
        // file handed to the transition with no delay, and playlistIndex_ 0 agrees with that file.
        if (sourcePresent()) {
            playlist_ = candidates;
            playlistIndex_ = 0;
            playlistActive_ = true;
            explorationList_ = true;
            place_ = context;
            lowNotesOnly_ = false;
            transitionPending_ = true;
            transitionDelay_ = 0.0;
            transitionFile_ = candidates.front();
            transitionRunning_ = false;
            transitionElapsed_ = 0.0;
            return;
        }
        // In silence the first candidate that loads starts directly. Files that fail are skipped,
        // and playlistIndex_ takes the position that worked. If none loads, control drops out of
        // the block to the live score.
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!loadLocked(candidates[i]))
                continue;
            playlist_ = candidates;
            playlistIndex_ = i;
            playlistActive_ = true;
            explorationList_ = true;
            place_ = context;
            transitionPending_ = false;
            transitionRunning_ = false;
            lowNotesOnly_ = false;
            return;
        }
    }
    playProcedural(context);
}

void MusicPlayer::playProcedural(const ProceduralScore::Context& context)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Forgetting the cue lets playCue start the same file again later instead of taking it for the
    // current one.
    cueFile_.clear();
    leaveAmbient();
    if (!score_)
        score_ = std::make_unique<ProceduralScore>();
    // A score that is already playing is asked to move to the new context; a restart through
    // startScore would clear and reset every source.
    if (score_->playing())
        score_->request(context, context.combat);
    else
        startScore(context);
    lowNotesOnly_ = false;
    playlistActive_ = false;
    transitionRunning_ = false;
    transitionPending_ = false;
    currentFile_.clear();
}

void MusicPlayer::playCue(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // cueFile_ alone doesn't prove that the cue sounds, since it is set at the end even when
        // loadLocked fails. The path must also be the current or the coming file, otherwise the
        // call tries again.
        if (path == cueFile_ && !ambientActive_ && (path == currentFile_ || path == transitionFile_))
            return;
    }
    // Checked before any state changes, so a missing cue leaves the music and the loop setting as
    // they were.
    if (!regularFile(path)) {
        logWarn("music: cue %s missing", path.c_str());
        return;
    }
    loop_.store(true);
    bool somethingPlays = false;
    {
        // The answer is copied out under the lock because scheduleTransition is called with mutex_
        // released.
        std::lock_guard<std::mutex> lock(mutex_);
        somethingPlays = sourcePresent();
    }
    if (somethingPlays) {
        scheduleTransition(0.0, path);
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        leaveAmbient();
        lowNotesOnly_ = false;
        if (loadLocked(path)) {
            transitionPending_ = false;
            transitionRunning_ = false;
            playlistActive_ = false;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    cueFile_ = path;
}

// Advances the cycle by one block of blockMs. The order of the tests is the order of precedence: a
// fade first, then a live score, then a playing song, and only then the silence. It takes no lock
// and calls methods named Locked, so mutex_ must already be held.
void MusicPlayer::runAmbientClock(double blockMs)
{
    if (fadeOutRemaining_ > 0.0) {
        fadeOutRemaining_ -= blockMs;
        if (fadeOutRemaining_ <= 0.0 || !sourcePresent()) {
            // The silence drawn when the fade began stays in force.
            const double silence = silenceRemaining_;
            ambientSongEndedLocked();
            silenceRemaining_ = silence;
        }
        return;
    }
    if (scorePlaying() && !midi_ && !decoder_) {
        // The live score has no end of its own, so a countdown limits it, then an 8 s fade begins.
        // The following gap is drawn here and kept through that fade.
        liveScoreRemaining_ -= blockMs;
        if (liveScoreRemaining_ <= 0.0) {
            fadeOutRemaining_ = fadeOutLength_ = 8000.0;
            silenceRemaining_ = ambientRandomMs(kAmbientGapMinMs, kAmbientGapMaxMs);
        }
        return;
    }
    if (midi_ || decoder_)
        return; // a song plays to its end
    silenceRemaining_ -= blockMs;
    if (silenceRemaining_ <= 0.0)
        ambientStartNextLocked();
}

// Stops every source and draws a new gap, overwriting silenceRemaining_. A caller that has already
// drawn one must save and restore it, as the fade branch does.
void MusicPlayer::ambientSongEndedLocked()
{
    clearMidi();
    clearWav();
    stopScore();
    currentFile_.clear();
    fadeOutRemaining_ = 0.0;
    silenceRemaining_ = ambientRandomMs(kAmbientGapMinMs, kAmbientGapMaxMs);
    logInfo("music: ambient song finished; next in %.0f s", silenceRemaining_ / 1000.0);
}

void MusicPlayer::ambientStartNextLocked()
{
    fadeIn_ = 0.0f;
    if (!playlist_.empty()) {
        // True when the list holds nothing but the last song, as with a single file. Without this
        // exception every attempt would be skipped as a repeat and that song would play only once.
        const bool allLast = std::all_of(playlist_.begin(), playlist_.end(),
                                         [&](const std::string& p) { return p == lastAmbientSong_; });
        const double count = static_cast<double>(playlist_.size());
        // Repeats and files that fail to load use up the same twelve attempts, so a folder of
        // broken files ends in the live score and not in an endless loop.
        for (int attempt = 0; attempt < 12; ++attempt) {
            ambientRandom_ = xorshift32(ambientRandom_);
            // The tiny subtraction keeps the top value below the count: with seven entries the
            // largest draw is 6.999999, which gives index 6.
            const auto index = static_cast<size_t>((count - 0.000001) *
                                                   static_cast<double>(ambientRandom_ & 0xFFFFFFu) / 16777215.0);
            const std::string candidate = playlist_[std::min(index, playlist_.size() - 1)];
            if (!allLast && candidate == lastAmbientSong_)
                continue;
            if (loadLocked(candidate)) {
                ambientIndex_ = static_cast<int>(index);
                lastAmbientSong_ = candidate;
                return;
            }
        }
    }
    startScore(place_);
    currentFile_.clear();
    // The live score stands in for a song for 150 to 240 s, counted down by runAmbientClock.
    liveScoreRemaining_ = ambientRandomMs(150000.0, 240000.0);
}

} // namespace tevak2
