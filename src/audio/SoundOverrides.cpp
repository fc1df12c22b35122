#include "audio/AudioFileStream.h"
#include "audio/SoundBank.h"
#include "util/Log.h"

#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>

namespace tevak2 {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxTakeFiles = 16;
constexpr uint32_t kDecodeBlock = 4096;
const char* const kExtensions[] = {".wav", ".ogg", ".mp3", ".flac"};
static_assert(std::size(kExtensions) == 4);

// The first candidate file of a stem that exists; its extension decides,
// whether or not it decodes.
std::optional<fs::path> findTakeFile(const fs::path& folder, const std::string& stem)
{
    for (const char* ext : kExtensions) {
        fs::path p = folder / (stem + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            return p;
    }
    return std::nullopt;
}

// Mono at the bank's rate, at most about one minute (one block past the cap).
std::optional<Sound> decodeTake(const fs::path& file, int sampleRate)
{
    // WAV, FLAC and MP3 are decoded; an ".ogg" file takes its stem's turn and fails.
    if (file.extension() == ".ogg")
        return std::nullopt;
    AudioFileStream stream;
    int code = 0;
    if (!stream.open(file.string(), 1, sampleRate, code))
        return std::nullopt;
    const size_t cap = static_cast<size_t>(sampleRate) * 60;
    Sound take;
    int16_t block[kDecodeBlock];
    for (;;) {
        uint32_t got = 0;
        stream.read(block, kDecodeBlock, got, code);
        take.pcm.insert(take.pcm.end(), block, block + got);
        if (got < kDecodeBlock || take.pcm.size() >= cap)
            break;
    }
    if (take.pcm.empty())
        return std::nullopt;
    return take;
}

} // namespace

int SoundBank::loadOverrides(const std::string& folder, int sampleRate)
{
    std::error_code ec;
    if (folder.empty() || sampleRate <= 0 || !fs::is_directory(folder, ec))
        return 0;
    const fs::path dir(folder);
    int replaced = 0;
    for (int id = 0; id < kSoundCount; ++id) {
        const auto sid = static_cast<SoundId>(id);
        if (sid == SoundId::CarEngine) // the engine loop is always the generated one
            continue;
        std::vector<Sound> takes;
        for (int k = 1; k <= kMaxTakeFiles; ++k) {
            std::string stem = name(sid);
            if (k > 1)
                stem += "_" + std::to_string(k);
            std::optional<Sound> take;
            if (std::optional<fs::path> file = findTakeFile(dir, stem))
                take = decodeTake(*file, sampleRate);
            if (take)
                takes.push_back(std::move(*take));
            // A missing plain stem still lets "_2" count; the first failing
            // numbered stem ends the list.
            if (k > 1 && !take)
                break;
        }
        if (!takes.empty()) {
            takes_[static_cast<size_t>(id)] = std::move(takes);
            ++replaced;
        }
    }
    if (replaced > 0)
        logInfo("audio: %d effects use recordings from %s", replaced, folder.c_str());
    return replaced;
}

} // namespace tevak2
