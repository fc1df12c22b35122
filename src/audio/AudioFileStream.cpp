/*
 * Streams an audio file through libsndfile as 16-bit frames in the caller's channel count and
 * rate. read takes frames from source_ and calls refill when it runs short; refill decodes a chunk
 * into raw_ and maps its channels into source_. The position, index_ plus frac_, lives on between
 * calls, so consecutive blocks join without a jump.
 */
#include "audio/AudioFileStream.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2 {
namespace {

constexpr size_t kChunkFrames = 1024;
constexpr int kMaxChannels = 64;

SNDFILE* handle(void* p) { return static_cast<SNDFILE*>(p); }

// The decoder plays WAV, FLAC and MP3; other containers the library knows
// (Ogg among them) are refused so that every platform plays the same files.
bool playableFormat(int format)
{
    // The mask drops the sample encoding and byte order, leaving only the container.
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_W64:
    case SF_FORMAT_FLAC:
    case SF_FORMAT_MPEG:
        return true;
    default:
        return false;
    }
}

} // namespace

AudioFileStream::~AudioFileStream() { close(); }

bool AudioFileStream::open(const std::string& path, int channels, int sampleRate, int& errorCode)
{
    // Closed first, so a failed open leaves the stream closed rather than on the previous file.
    close();
    errorCode = 0;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        // Without a handle, the library reports the failure of the last open through a null
        // argument. A code of 0 is replaced, so a failure never looks like success.
        errorCode = sf_error(nullptr);
        if (errorCode == 0)
            errorCode = SF_ERR_SYSTEM;
        return false;
    }
    if (!playableFormat(info.format) || info.channels < 1 || info.channels > kMaxChannels ||
        info.samplerate <= 0 || channels < 1 || channels > 2 || sampleRate <= 0) {
        sf_close(f);
        errorCode = SF_ERR_UNRECOGNISED_FORMAT;
        return false;
    }
    // Float data read as integers is scaled so that full scale stays full scale.
    sf_command(f, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    file_ = f;
    inChannels_ = info.channels;
    outChannels_ = channels;
    // Reading 44100 Hz at 48000 Hz gives 0.91875, so some source frames serve more than one output
    // frame; above 1, frames are skipped.
    step_ = static_cast<double>(info.samplerate) / sampleRate;
    raw_.assign(kChunkFrames * static_cast<size_t>(inChannels_), 0);
    // The extra frame holds the one that refill may carry over: read calls it only when at most
    // one unread frame is left.
    source_.assign((kChunkFrames + 1) * static_cast<size_t>(outChannels_), 0);
    resetPosition();
    return true;
}

void AudioFileStream::resetPosition()
{
    sourceFrames_ = 0;
    index_ = 0;
    frac_ = 0.0;
    ended_ = false;
    error_ = 0;
    produced_ = false;
}

void AudioFileStream::close()
{
    if (file_)
        sf_close(handle(file_));
    file_ = nullptr;
}

bool AudioFileStream::rewind()
{
    if (!file_ || sf_seek(handle(file_), 0, SEEK_SET) < 0)
        return false;
    resetPosition();
    return true;
}

bool AudioFileStream::refill()
{
    const auto out = static_cast<size_t>(outChannels_);
    // With 1024 frames and index_ at 1023, one frame moves to the front. With index_ at 1026
    // nothing is kept and index_ becomes 2, the frames still to skip in the next chunk.
    const size_t keep = index_ < sourceFrames_ ? sourceFrames_ - index_ : 0;
    if (keep > 0)
        std::memmove(source_.data(), source_.data() + index_ * out, keep * out * sizeof(int16_t));
    index_ = index_ < sourceFrames_ ? 0 : index_ - sourceFrames_;

    const sf_count_t n = sf_readf_short(handle(file_), raw_.data(), static_cast<sf_count_t>(kChunkFrames));
    const size_t got = n > 0 ? static_cast<size_t>(n) : 0;
    const auto in = static_cast<size_t>(inChannels_);
    for (size_t i = 0; i < got; ++i) {
        const int16_t* src = raw_.data() + i * in;
        int16_t* dst = source_.data() + (keep + i) * out;
        if (out == 1) {
            int sum = 0;
            for (size_t c = 0; c < in; ++c)
                sum += src[c];
            // The sum fits an int, as 64 channels of 32768 make about two million. Division drops
            // the fraction: 100 and 201 give 150.
            dst[0] = static_cast<int16_t>(sum / static_cast<int>(in));
        } else {
            dst[0] = src[0];
            // Mono is doubled; with more than two channels, stereo takes the first two.
            dst[1] = in > 1 ? src[1] : src[0];
        }
    }
    sourceFrames_ = keep + got;
    // A short chunk means the end or a failure, and the stored code tells which.
    if (got < kChunkFrames) {
        ended_ = true;
        error_ = sf_error(handle(file_));
    }
    return got > 0;
}

AudioFileStream::Read AudioFileStream::read(int16_t* out, uint32_t frames, uint32_t& got, int& errorCode)
{
    got = 0;
    errorCode = 0;
    if (!file_)
        return Read::End;
    const auto ch = static_cast<size_t>(outChannels_);
    while (got < frames) {
        // Interpolation needs the following frame as well. It loops because a large step can jump
        // past a whole chunk.
        while (index_ + 1 >= sourceFrames_ && !ended_)
            refill();
        // Frames decoded before a failure are handed out first; only then is the end or error
        // reported, with `got` counting what this call wrote.
        if (index_ >= sourceFrames_) {
            errorCode = error_;
            return error_ != SF_ERR_NO_ERROR ? Read::Error : Read::End;
        }
        const int16_t* a = source_.data() + index_ * ch;
        // The last frame has no successor, so it is blended with itself.
        const int16_t* b = index_ + 1 < sourceFrames_ ? a + ch : a;
        int16_t* dst = out + static_cast<size_t>(got) * ch;
        if (frac_ == 0.0) {
            for (size_t c = 0; c < ch; ++c)
                dst[c] = a[c];
        } else {
            // Values 100 and 200 at frac_ 0.25 give 125. With equal rates frac_ stays 0 and the
            // branch above copies samples unchanged.
            for (size_t c = 0; c < ch; ++c)
                dst[c] = static_cast<int16_t>(a[c] + (b[c] - a[c]) * frac_);
        }
        ++got;
        produced_ = true;
        frac_ += step_;
        // Keeps frac_ below 1: from 0.5 with a step of 1.75 it reaches 2.25, so index_ moves by 2
        // and 0.25 remains.
        const double whole = std::floor(frac_);
        index_ += static_cast<size_t>(whole);
        frac_ -= whole;
    }
    return Read::Ok;
}

} // namespace tevak2
