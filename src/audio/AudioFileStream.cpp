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
    close();
    errorCode = 0;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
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

    m_file = f;
    m_inChannels = info.channels;
    m_outChannels = channels;
    m_step = static_cast<double>(info.samplerate) / sampleRate;
    m_raw.assign(kChunkFrames * static_cast<size_t>(m_inChannels), 0);
    m_source.assign((kChunkFrames + 1) * static_cast<size_t>(m_outChannels), 0);
    resetPosition();
    return true;
}

void AudioFileStream::resetPosition()
{
    m_sourceFrames = 0;
    m_index = 0;
    m_frac = 0.0;
    m_ended = false;
    m_error = 0;
    m_produced = false;
}

void AudioFileStream::close()
{
    if (m_file)
        sf_close(handle(m_file));
    m_file = nullptr;
}

bool AudioFileStream::rewind()
{
    if (!m_file || sf_seek(handle(m_file), 0, SEEK_SET) < 0)
        return false;
    resetPosition();
    return true;
}

bool AudioFileStream::refill()
{
    const auto out = static_cast<size_t>(m_outChannels);
    const size_t keep = m_index < m_sourceFrames ? m_sourceFrames - m_index : 0;
    if (keep > 0)
        std::memmove(m_source.data(), m_source.data() + m_index * out, keep * out * sizeof(int16_t));
    m_index = m_index < m_sourceFrames ? 0 : m_index - m_sourceFrames;

    const sf_count_t n = sf_readf_short(handle(m_file), m_raw.data(), static_cast<sf_count_t>(kChunkFrames));
    const size_t got = n > 0 ? static_cast<size_t>(n) : 0;
    const auto in = static_cast<size_t>(m_inChannels);
    for (size_t i = 0; i < got; ++i) {
        const int16_t* src = m_raw.data() + i * in;
        int16_t* dst = m_source.data() + (keep + i) * out;
        if (out == 1) {
            int sum = 0;
            for (size_t c = 0; c < in; ++c)
                sum += src[c];
            dst[0] = static_cast<int16_t>(sum / static_cast<int>(in));
        } else {
            dst[0] = src[0];
            dst[1] = in > 1 ? src[1] : src[0];
        }
    }
    m_sourceFrames = keep + got;
    if (got < kChunkFrames) {
        m_ended = true;
        m_error = sf_error(handle(m_file));
    }
    return got > 0;
}

AudioFileStream::Read AudioFileStream::read(int16_t* out, uint32_t frames, uint32_t& got, int& errorCode)
{
    got = 0;
    errorCode = 0;
    if (!m_file)
        return Read::End;
    const auto ch = static_cast<size_t>(m_outChannels);
    while (got < frames) {
        while (m_index + 1 >= m_sourceFrames && !m_ended)
            refill();
        if (m_index >= m_sourceFrames) {
            errorCode = m_error;
            return m_error != SF_ERR_NO_ERROR ? Read::Error : Read::End;
        }
        const int16_t* a = m_source.data() + m_index * ch;
        const int16_t* b = m_index + 1 < m_sourceFrames ? a + ch : a;
        int16_t* dst = out + static_cast<size_t>(got) * ch;
        if (m_frac == 0.0) {
            for (size_t c = 0; c < ch; ++c)
                dst[c] = a[c];
        } else {
            for (size_t c = 0; c < ch; ++c)
                dst[c] = static_cast<int16_t>(a[c] + (b[c] - a[c]) * m_frac);
        }
        ++got;
        m_produced = true;
        m_frac += m_step;
        const double whole = std::floor(m_frac);
        m_index += static_cast<size_t>(whole);
        m_frac -= whole;
    }
    return Read::Ok;
}

} // namespace tevak2
