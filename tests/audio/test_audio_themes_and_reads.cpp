// Each theme's living score heard long enough for its melody to come in, and the
// file reader asked for frames into a buffer that goes on past them.

#include "audio/AudioFileStream.h"
#include "audio/ProceduralScore.h"
#include "audio/WavFile.h"
#include "support/AudioTestSupport.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2::audio_themes {

// When each instrument first sounds in every dimension's score (in twentieths of a
// second). The seed picks the first movement, so five seeds a dimension show each
// theme's melody voice of every movement.
TEST(AudioThemes, EveryDimensionsScoreBringsInItsInstrumentsWhenRecorded)
{
    constexpr int kRate = 8000;
    constexpr uint32_t kStep = kRate / 20;
    constexpr int kSteps = 20 * 10;
    std::ostringstream out;
    for (int d = 0; d <= 14; ++d)
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            auto score = std::make_unique<ProceduralScore>();
            score->prepareRate(kRate);
            score->start(ProceduralScore::Context{seed, static_cast<uint8_t>(d), 0xFF, false, false, false}, false);
            std::array<int, ProceduralScore::kInstrumentCount> first{};
            first.fill(-1);
            std::vector<int16_t> pcm(static_cast<size_t>(kStep) * 2);
            uint64_t h = testsupport::kRecordHashStart;
            for (int s = 0; s < kSteps; ++s) {
                std::fill(pcm.begin(), pcm.end(), int16_t{0});
                score->render(pcm.data(), kStep, kRate, 0.9f, false);
                h = testsupport::recordHash(pcm.data(), pcm.size() * 2, h);
                const uint32_t played = score->stats().instruments;
                for (int i = 0; i < ProceduralScore::kInstrumentCount; ++i)
                    if (first[static_cast<size_t>(i)] < 0 && (played >> i & 1u))
                        first[static_cast<size_t>(i)] = s;
            }
            char buf[64];
            std::snprintf(buf, sizeof buf, "dimension %2d seed %u tempo %.2f notes %llu:", d, seed, score->stats().tempo,
                          static_cast<unsigned long long>(score->stats().notes));
            out << buf;
            for (int i = 0; i < ProceduralScore::kInstrumentCount; ++i)
                out << " " << first[static_cast<size_t>(i)];
            std::snprintf(buf, sizeof buf, " pcm %016llx\n", static_cast<unsigned long long>(h));
            out << buf;
        }
    testsupport::expectMatchesRecord("audio_theme_entries", out.str());
}

// The reader writes exactly the frames it reports: a guard after them stays, at
// the output rate and resampled, mono and stereo, up to the end of the file.
TEST(AudioThemes, ReadsNeverWritePastTheFramesTheyReport)
{
    audiotest::ScratchDir dir;
    constexpr int16_t kGuard = 0x5a5a;
    for (const int channels : {1, 2})
        for (const int rate : {44100, 22050, 32000}) {
            const size_t frames = 1500;
            std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
            for (size_t i = 0; i < pcm.size(); ++i)
                pcm[i] = static_cast<int16_t>(static_cast<int>(i % 400) * 50 - 10000);
            const std::string path = dir.file("g" + std::to_string(channels) + "_" + std::to_string(rate) + ".wav");
            ASSERT_TRUE(writeWav(path, pcm.data(), pcm.size(), channels, rate));
            for (const int want : {1, 2}) {
                AudioFileStream s;
                int error = -1;
                ASSERT_TRUE(s.open(path, want, 44100, error)) << path;
                size_t total = 0;
                for (int k = 0; k < 200; ++k) {
                    const uint32_t ask = static_cast<uint32_t>(1 + (k * 37) % 300);
                    std::vector<int16_t> buffer(static_cast<size_t>(ask + 2) * static_cast<size_t>(want), kGuard);
                    uint32_t got = 0;
                    const auto r = s.read(buffer.data(), ask, got, error);
                    ASSERT_LE(got, ask);
                    total += got;
                    for (size_t i = static_cast<size_t>(got) * static_cast<size_t>(want); i < buffer.size(); ++i)
                        ASSERT_EQ(buffer[i], kGuard) << channels << " channels at " << rate << " as " << want
                                                     << ", read " << k << " of " << ask << " got " << got << ", slot " << i;
                    if (r != AudioFileStream::Read::Ok)
                        break;
                }
                EXPECT_GE(total, frames) << channels << " channels at " << rate << " as " << want;
            }
        }
}

} // namespace tevak2::audio_themes
