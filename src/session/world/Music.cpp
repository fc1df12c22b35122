/*
 * Picks music for three uses: the library listing, the menus and the world being played. The two
 * choosers work on references to the session's players and flags, and those flags carry the state
 * between calls: the menu flag prevents restarts, and the Fractal track number tells a first start
 * from a change.
 */
#include "session/world/Music.h"

#include "audio/AudioManager.h"
#include "audio/MusicPlayer.h"
#include "server/Args.h"
#include "util/Paths.h"
#include "game/sidemodes/FractalJourney.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace tevak2 {

namespace fs = std::filesystem;

const char* const kFractalTracks[] = {
    "aveldra/01 - The Names Fall Away.flac",
    "aveldra/02 - A Shore That Loves You.flac",
};
// chooseMusic indexes the table with 0 or 1, so the count is fixed at build time.
static_assert(std::size(kFractalTracks) == 2);

namespace {

constexpr int kWhitespaceShell = 10;
constexpr int kHerocardShell = 2;
constexpr uint8_t kWhitespaceBiome = 7;

bool isMusicFile(const fs::path& p)
{
    std::string ext = p.extension().string();
    // Lower-cased so that "Song.MP3" is accepted. The cast to unsigned char is needed because
    // tolower is undefined for negative values.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mp3" || ext == ".wav" || ext == ".ogg" || ext == ".flac";
}

bool regularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::vector<std::string> musicLibraryFiles() { return musicLibraryFiles(paths::assetPath("music")); }

std::vector<std::string> musicLibraryFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        // Uses the error code forms throughout, so an unreadable folder ends the listing with what
        // was found so far instead of throwing. Errors of a single entry go to their own code and
        // only skip that entry.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fileEc;
            if (!it->is_regular_file(fileEc) || it->path().filename() == "herocard-theme.mp3" ||
                !isMusicFile(it->path()))
                continue;
            files.push_back(it->path().string());
        }
    }
    for (int i = 0; i < rovedurar::kSharedTrackCount; ++i) {
        const std::string path = folder + "/" + rovedurar::tracks[i].file;
        if (regularFile(path))
            files.push_back(path);
    }
    // Directory order is unspecified; sorting makes the list the same on each call.
    std::sort(files.begin(), files.end());
    return files;
}

void setMenuMusic(MenuMusic& menu, int bootShell, bool onlyWhenSilent)
{
    if (menu.args.captureRun())
        return;
    // A vehicle's engine never hums on under the menus.
    menu.audio.silenceEngine();
    if (onlyWhenSilent && menu.playing)
        return;
    if (bootShell == kWhitespaceShell) {
        menu.music.playFile(menu.whitespaceTheme);
        // The theme file may fail to start; the audio manager's menu music then takes its place.
        if (!menu.music.playing())
            menu.audio.playMenuMusic(bootShell);
        menu.playing = true;
    } else if (bootShell == kHerocardShell) {
        menu.music.playFile(menu.herocardTheme);
        // There is no substitute here, so the flag takes the real outcome, and a later call with
        // onlyWhenSilent tries again after a failure.
        menu.playing = menu.music.playing();
    } else {
        menu.audio.playMenuMusic(bootShell);
        menu.playing = true;
    }
}

void chooseMusic(MusicChoice& choice, const MusicPlace& place, bool fight, bool whitespace)
{
    if (choice.args.captureRun() && !choice.args.tripInteractive)
        return;
    if (place.dim == DimId::Fractal) {
        // Contact selects the second track. Returning when the wanted track is already set keeps
        // repeated calls from restarting it.
        const int wanted = choice.journey.contact() ? 1 : 0;
        if (wanted == choice.fractalTrack)
            return;
        const std::string file = paths::assetPath(std::string("music/") + kFractalTracks[wanted]);
        // At -1 the player has just come in, so the file starts directly; from one track to the
        // other it goes through a scheduled transition.
        if (choice.fractalTrack == -1)
            choice.music.playFile(file);
        else
            choice.music.scheduleTransition(0.0f, file);
        choice.fractalTrack = wanted;
        return;
    }
    // Reset outside Fractal, so the next visit starts its track afresh.
    choice.fractalTrack = -1;
    // 255 stands for no biome and remains when there is no dimension; lastBiome then keeps its
    // earlier value.
    uint8_t biome = 255;
    uint32_t seed = 0;
    if (place.dimension != nullptr) {
        WorldGen& gen = place.dimension->generator();
        biome = static_cast<uint8_t>(gen.biomeAt(static_cast<int>(std::floor(place.playerPos.x)),
                                                 static_cast<int>(std::floor(place.playerPos.z))));
        choice.lastBiome = biome;
        seed = gen.seed();
    }
    const auto dim = static_cast<uint8_t>(place.dim);
    // The order is the priority: a fight or speedrun beats a theme, and a theme beats the
    // dimension's own music. Combat passes biome 255, so the score does not depend on where the
    // player stands.
    if (fight || place.speedrun) {
        ProceduralScore::Context combat;
        combat.seed = seed;
        combat.dimension = dim;
        combat.biome = 255;
        combat.dream = false;
        combat.combat = true;
        choice.music.playProcedural(combat);
    } else if (place.theme >= 1 && place.theme <= 5) {
        choice.music.playCue(paths::assetPath(std::string("music/") + bossCueFile(place.theme)));
    } else {
        // In whitespace the fixed biome replaces the measured one for the music only; lastBiome
        // still holds the measured value.
        choice.audio.playDimensionMusic(seed, dim, false, whitespace ? kWhitespaceBiome : biome);
    }
}

} // namespace tevak2
