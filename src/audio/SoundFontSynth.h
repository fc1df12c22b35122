#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

// A SoundFont 2 instrument set played through FluidSynth, shaped for in-game
// music: no reverb, a lowered output gain, and short releases and
// quieter pads, strings and leads of the General MIDI set so that dense
// generated parts do not smear. Used under the music player's mutex.
class SoundFontSynth {
public:
    // Nothing when the file does not load; logs nothing.
    static std::unique_ptr<SoundFontSynth> load(const std::string& path, int sampleRate);
    ~SoundFontSynth();
    SoundFontSynth(const SoundFontSynth&) = delete;
    SoundFontSynth& operator=(const SoundFontSynth&) = delete;

    // velocity 0..1
    void noteOn(int channel, int key, float velocity);
    void noteOff(int channel, int key);
    // Sends every voice of the channel and key that is not yet releasing into its release.
    void releaseKey(int channel, int key);
    void control(int channel, int controller, int value);
    void setProgram(int channel, int program, bool drums);
    void pitchWheel(int channel, int value);
    // Every sounding note into its release.
    void noteOffAll();

    // Overwrites `frames` interleaved stereo frames.
    void render(int16_t* out, uint32_t frames);

private:
    SoundFontSynth() = default;
    void prepareMusicSoundFont(int sampleRate);
    // Shorter releases are set on each new voice; the quieter levels of leads
    // and pads are channel offsets, which also reach voices already sounding.
    void shapeNewVoices(int channel, int key);
    void shapeChannel(int channel);

    void* settings_ = nullptr; // fluid_settings_t
    void* synth_ = nullptr;    // fluid_synth_t
    std::array<int, 16> program_{};
    std::array<int, 16> bank_{};
    std::vector<float> scratch_;
};

} // namespace tevak2
