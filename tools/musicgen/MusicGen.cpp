// Records the two boot shells' theme files (tevak2_musicgen FOLDER): the herocard
// shell's and the blank-room shell's menu music, as the game's own score plays
// it for that shell, into FOLDER/music. The player loops a file, so a minute of
// each is enough. A file is written beside its final name and moved in place,
// so an interrupted run leaves no half file the game would load.

#include "audio/MusicPlayer.h"
#include "audio/ProceduralScore.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 60;
constexpr uint32_t kBlock = 1024;

// The menu context the game's audio manager gives a boot shell's music.
tevak2::ProceduralScore::Context shellMenu(int shell)
{
    tevak2::ProceduralScore::Context c;
    c.seed = static_cast<uint32_t>(shell) + 0x4D555349u;
    c.dimension = static_cast<uint8_t>(shell == 4 ? 13 : ((shell % 14) + 14) % 14);
    c.biome = 0xFF;
    c.menu = true;
    return c;
}

bool record(const std::filesystem::path& folder, const char* name, int shell)
{
    tevak2::MusicPlayer player;
    player.setVolume(1.0f);
    player.playProcedural(shellMenu(shell));
    const size_t blocks = (static_cast<size_t>(kRate) * kSeconds + kBlock - 1) / kBlock;
    std::vector<int16_t> pcm(blocks * kBlock * 2);
    for (size_t at = 0; at < pcm.size(); at += kBlock * 2)
        player.render(pcm.data() + at, kBlock, kRate);

    const std::filesystem::path target = folder / name;
    const std::filesystem::path partial = folder / (std::string(name) + ".part");
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "tevak2_musicgen: cannot write %s: %s\n", partial.c_str(), sf_strerror(nullptr));
        return false;
    }
    const sf_count_t frames = static_cast<sf_count_t>(pcm.size() / 2);
    const bool whole = sf_writef_short(file, pcm.data(), frames) == frames;
    if (!whole)
        std::fprintf(stderr, "tevak2_musicgen: writing %s failed: %s\n", partial.c_str(), sf_strerror(file));
    if (sf_close(file) != 0 || !whole)
        return false;
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::fprintf(stderr, "tevak2_musicgen: cannot move %s in place: %s\n", target.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tevak2_musicgen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "music";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "tevak2_musicgen: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    // The boot shells' numbers as the menus know them: 2 herocard, 10 the blank room.
    const bool whole = record(folder, "herocard-theme.mp3", 2) && record(folder, "002 - BLANK ROOM.mp3", 10);
    return whole ? 0 : 1;
}
