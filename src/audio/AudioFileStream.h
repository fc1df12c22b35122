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
    bool isOpen() const { return file_ != nullptr; }
    void close();

    // Decodes up to `frames` frames into `out`; `got` is how many were written.
    // A short read ends with End at the end of the file or Error (and `errorCode`).
    Read read(int16_t* out, uint32_t frames, uint32_t& got, int& errorCode);

    // Back to the first frame.
    bool rewind();
    // Whether any frame came out since the file was opened or rewound.
    bool produced() const { return produced_; }

private:
    bool refill();
    // Back to the start of the decoded source, with no end or error seen.
    void resetPosition();

    void* file_ = nullptr; // SNDFILE
    int inChannels_ = 0;
    int outChannels_ = 0;
    double step_ = 1.0; // source frames per output frame
    // Decoded source frames, already mapped to the output channel count.
    std::vector<int16_t> source_;
    std::vector<int16_t> raw_;
    size_t sourceFrames_ = 0;
    size_t index_ = 0;  // source frame under the read position
    double frac_ = 0.0; // position between index_ and index_ + 1
    bool ended_ = false;
    int error_ = 0; // the decoder's code once a read failed
    bool produced_ = false;
};

} // namespace tevak2
