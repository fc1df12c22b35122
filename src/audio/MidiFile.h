#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

// One channel message of a Standard MIDI File, at its time from the start.
struct MidiMessage {
    uint32_t timeMs = 0;
    uint8_t type = 0;    // status high nibble: 0x80 note off .. 0xE0 pitch bend
    uint8_t channel = 0; // 0..15
    uint8_t key = 0;     // note, controller or program number
    uint8_t value = 0;   // velocity, controller value or pressure
    uint16_t pitchBend = 8192;
};

namespace midi {
inline constexpr uint8_t kNoteOff = 0x80;
inline constexpr uint8_t kNoteOn = 0x90;
inline constexpr uint8_t kKeyPressure = 0xA0;
inline constexpr uint8_t kControlChange = 0xB0;
inline constexpr uint8_t kProgramChange = 0xC0;
inline constexpr uint8_t kChannelPressure = 0xD0;
inline constexpr uint8_t kPitchBend = 0xE0;
} // namespace midi

// Every channel message of every track merged in time order, tempo changes
// applied. Nothing when the bytes are no Standard MIDI File or hold no
// channel message; sizes and counts are checked before anything is read.
std::optional<std::vector<MidiMessage>> parseMidi(const uint8_t* data, size_t size);
std::optional<std::vector<MidiMessage>> loadMidiFile(const std::string& path);

} // namespace tevak2
