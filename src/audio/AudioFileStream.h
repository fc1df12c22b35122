#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

// A WAV, FLAC or MP3 file decoded as signed 16-bit frames with the channel
// count and rate the caller asks for: several channels are averaged down to
// mono, mono is doubled for stereo, and other rates are resampled linearly.
// Owned by one thread at a time.
class AudioFileStream {
public:
    enum class Read { Ok, End, Error };

    AudioFileStream() = default;
    ~AudioFileStream();
    AudioFileStream(const AudioFileStream&) = delete;
    AudioFileStream& operator=(const AudioFileStream&) = delete;

    // Opens the file; on failure returns false and `errorCode` holds the decoder's code.
    bool open(const std::string& path, int channels, int sampleRate, int& errorCode);
    bool isOpen() const { return m_file != nullptr; }
    void close();

    // Decodes up to `frames` frames into `out`; `got` is how many were written.
    // A short read ends with End at the end of the file or Error (and `errorCode`).
    Read read(int16_t* out, uint32_t frames, uint32_t& got, int& errorCode);

    // Back to the first frame.
    bool rewind();
    // Whether any frame came out since the file was opened or rewound.
    bool produced() const { return m_produced; }

private:
    bool refill();
    // Back to the start of the decoded source, with no end or error seen.
    void resetPosition();

    void* m_file = nullptr; // SNDFILE
    int m_inChannels = 0;
    int m_outChannels = 0;
    double m_step = 1.0; // source frames per output frame
    // Decoded source frames, already mapped to the output channel count.
    std::vector<int16_t> m_source;
    std::vector<int16_t> m_raw;
    size_t m_sourceFrames = 0;
    size_t m_index = 0;  // source frame under the read position
    double m_frac = 0.0; // position between m_index and m_index + 1
    bool m_ended = false;
    int m_error = 0; // the decoder's code once a read failed
    bool m_produced = false;
};

} // namespace tevak2
