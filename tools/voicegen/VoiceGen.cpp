// Writes the overseer's voice recordings (tevak2_voicegen FOLDER): one MP3 a
// line, from the game's own voice synthesis, each as long as its line's
// recording. A file is written beside its final name and moved in place, so an
// interrupted run leaves no half file the game would load.

#include "audio/SoundBank.h"
#include "world/SoundId.h"
#include "audio/Tevak8dosLines.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kVoiceRate = 22050;

bool writeMp3(const std::string& path, const std::vector<int16_t>& pcm)
{
    SF_INFO info{};
    info.samplerate = kVoiceRate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "tevak2_voicegen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    const sf_count_t count = static_cast<sf_count_t>(pcm.size());
    const bool whole = sf_write_short(file, pcm.data(), count) == count;
    if (!whole)
        std::fprintf(stderr, "tevak2_voicegen: writing %s failed: %s\n", path.c_str(), sf_strerror(file));
    return sf_close(file) == 0 && whole;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace tevak2;
    if (argc != 2) {
        std::fprintf(stderr, "usage: tevak2_voicegen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "tevak2_voicegen: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    SoundBank bank;
    bank.generateOverseerVoice(static_cast<float>(kVoiceRate));
    for (int i = 0; i < kTevak8dosLineCount; ++i) {
        const Tevak8dosLineText& line = tevak8dosLine(static_cast<Tevak8dosLine>(i));
        std::vector<int16_t> pcm = bank.get(static_cast<SoundId>(static_cast<int>(SoundId::Tevak8dosWake) + i)).pcm;
        if (pcm.empty()) {
            std::fprintf(stderr, "tevak2_voicegen: the line %s has no voice\n", line.file);
            return 1;
        }
        // The synthesised syllables are shorter than the line's spoken length:
        // the pause after them makes up the rest.
        const size_t length = static_cast<size_t>(line.seconds * kVoiceRate);
        if (pcm.size() < length)
            pcm.resize(length, 0);
        const std::filesystem::path target = folder / (std::string(line.file) + ".mp3");
        const std::filesystem::path partial = folder / (std::string(line.file) + ".mp3.part");
        if (!writeMp3(partial.string(), pcm))
            return 1;
        std::filesystem::rename(partial, target, ec);
        if (ec) {
            std::fprintf(stderr, "tevak2_voicegen: cannot move %s in place: %s\n", target.c_str(), ec.message().c_str());
            return 1;
        }
    }
    return 0;
}
