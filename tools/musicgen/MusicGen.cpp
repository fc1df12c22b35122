// Records the music files the game plays (tevak2_musicgen FOLDER) into
// FOLDER/music from its own living score: the two boot shells' themes as their
// menu music, and each soundtrack file as the score of its dimension, with a
// seed of its own so no two sound alike. The player loops a file and moves on
// through a list, so a short recording of each serves. A file is written beside
// its final name and moved in place, so an interrupted run leaves no half file
// the game would load.

#include "audio/MusicPlayer.h"
#include "audio/ProceduralScore.h"
#include "world/DimId.h"

#include <sndfile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 44100;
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

// The soundtrack files' names say their dimension: "rovedurar/inferno_...".
tevak2::DimId dimensionOf(const std::string& file)
{
    using tevak2::DimId;
    static const struct {
        const char* prefix;
        DimId dim;
    } kPrefixes[] = {
        {"rovedurar/inferno_", DimId::Inferno}, {"rovedurar/second_", DimId::Second},
        {"rovedurar/jade_", DimId::Jade},       {"rovedurar/weed_", DimId::Weed},
        {"rovedurar/ark_", DimId::NoahsArk},    {"rovedurar/poop_", DimId::Poop},
        {"scatling-", DimId::Poop},             {"rovedurar/dungeon_", DimId::Dungeon},
        {"rovedurar/zodazed_", DimId::Zodazed}, {"rovedurar/latte_", DimId::Latte},
        {"rovedurar/crucible_", DimId::Crucible}, {"rovedurar/jorv_", DimId::JorvPocket},
        {"rovedurar/revavari_", DimId::RevavAri}, {"rovedurar/boss_", DimId::Inferno},
        {"aveldra/", DimId::Fractal},
    };
    for (const auto& p : kPrefixes)
        if (file.rfind(p.prefix, 0) == 0)
            return p.dim;
    return DimId::Overworld;
}

uint32_t nameSeed(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (const char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

bool record(const std::filesystem::path& folder, const std::string& name,
            const tevak2::ProceduralScore::Context& context, int seconds)
{
    tevak2::MusicPlayer player;
    player.setVolume(1.0f);
    player.playProcedural(context);
    // The score may open softly: the recording starts where it is heard.
    std::vector<int16_t> block(kBlock * 2);
    int lead = 0;
    for (; lead < kRate * 4 / static_cast<int>(kBlock); ++lead) {
        player.render(block.data(), kBlock, kRate);
        int peak = 0;
        for (const int16_t v : block)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        if (peak > 2000)
            break;
    }
    const size_t blocks = (static_cast<size_t>(kRate) * seconds + kBlock - 1) / kBlock;
    std::vector<int16_t> pcm(blocks * kBlock * 2);
    std::memcpy(pcm.data(), block.data(), block.size() * sizeof(int16_t));
    for (size_t at = block.size(); at < pcm.size(); at += kBlock * 2)
        player.render(pcm.data() + at, kBlock, kRate);

    const std::filesystem::path target = folder / name;
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path partial = target.string() + ".part";
    const bool flac = target.extension() == ".flac";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = flac ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16 : SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(partial.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "tevak2_musicgen: cannot write %s: %s\n", partial.c_str(), sf_strerror(nullptr));
        return false;
    }
    if (!flac) {
        // A constant rate of about 128 kbit/s: enough for a looping bed.
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        double level = 0.6;
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    const sf_count_t frames = static_cast<sf_count_t>(pcm.size() / 2);
    const bool whole = sf_writef_short(file, pcm.data(), frames) == frames;
    if (!whole)
        std::fprintf(stderr, "tevak2_musicgen: writing %s failed: %s\n", partial.c_str(), sf_strerror(file));
    if (sf_close(file) != 0 || !whole)
        return false;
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
    // --short: twelve seconds a file, for the checking builds whose code runs slowly.
    const bool brief = argc == 3 && std::strcmp(argv[1], "--short") == 0;
    if (argc != 2 && !brief) {
        std::fprintf(stderr, "usage: tevak2_musicgen [--short] FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[argc - 1]) / "music";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "tevak2_musicgen: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    // The boot shells' numbers as the menus know them: 2 herocard, 10 the blank room.
    bool whole = record(folder, "herocard-theme.mp3", shellMenu(2), brief ? 12 : 60) &&
                 record(folder, "002 - BLANK ROOM.mp3", shellMenu(10), brief ? 12 : 60);
    std::vector<std::string> files;
    for (const tevak2::SoundtrackEntry& e : tevak2::rurezadaTracks)
        files.emplace_back(e.file);
    files.emplace_back("aveldra/01 - The Names Fall Away.flac");
    files.emplace_back("aveldra/02 - A Shore That Loves You.flac");
    for (const tevak2::SoundtrackEntry& e : tevak2::rovedurar::tracks)
        files.emplace_back(e.file);
    for (size_t i = 0; whole && i < files.size(); ++i) {
        tevak2::ProceduralScore::Context c;
        c.seed = nameSeed(files[i]);
        c.dimension = static_cast<uint8_t>(dimensionOf(files[i]));
        c.combat = files[i].find("/boss_") != std::string::npos;
        whole = record(folder, files[i], c, brief ? 12 : files[i].ends_with(".flac") ? 20 : 30);
    }
    return whole ? 0 : 1;
}
