/*
 * Generates a complete bank, then writes its takes one by one, timing only the synthesis and
 * counting the files that succeed. An id without a recipe still holds one empty take after
 * generation, so it is passed to the writer as well.
 */
#include "audio/SoundExport.h"

#include "audio/SoundBank.h"
#include "audio/WavFile.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tevak2 {

SfxExportResult exportSoundEffects(const std::string& dir)
{
    SfxExportResult result;
    std::error_code ec;
    // With an error code a failed creation does not throw, and the export goes on to the writes.
    std::filesystem::create_directories(dir, ec);

    auto bank = std::make_unique<SoundBank>();
    const auto t0 = std::chrono::steady_clock::now();
    bank->generate(44100);
    const auto t1 = std::chrono::steady_clock::now();
    result.generationMs =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()) / 1000000.0;

    for (int id = 0; id < kSoundCount; ++id) {
        const auto sid = static_cast<SoundId>(id);
        const std::vector<Sound>& takes = bank->variants(sid);
        for (size_t take = 0; take < takes.size(); ++take) {
            std::string path = dir + "/" + SoundBank::name(sid);
            if (take > 0)
                path += "_" + std::to_string(take + 1);
            path += ".wav";
            const Sound& s = takes[take];
            // The rate must match the one given to generate, or files play at the wrong pitch.
            if (writeWav(path, s.pcm.data(), s.pcm.size(), 1, 44100))
                ++result.files;
        }
    }
    return result;
}

} // namespace tevak2
