/*
 * Builds a PNG in memory and hands the finished bytes to save_atomic_write as one chunk.
 * fb_save_png checks the framebuffer, then write_png emits the signature, the header, one data
 * chunk and the end marker. png_raw_image flattens the pixels into rows, build_zlib wraps those in
 * stored blocks, and png_chunk frames each piece. Numbers go high byte first through put_be32,
 * except the stored block lengths, which deflate wants low byte first.
 */
#include "png.h"

#include "save_header.h"

#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

namespace {

const uint8_t SIG[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

void put_be32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

void write_be32(FILE* f, uint32_t v)
{
    uint8_t b[4];
    put_be32(b, v);
    fwrite(b, 1, 4, f);
}

// zlib header, stored blocks of at most 65535 bytes, then the Adler-32.
void build_zlib(const std::vector<uint8_t>& raw, std::vector<uint8_t>& out)
{
    size_t size = raw.size();
    out.clear();
    // Five bytes of header per block, plus two for the zlib header and four for the Adler-32. An
    // exact multiple of the block size reserves one header too many, which is harmless.
    out.reserve(size + (size / PNG_BLOCK_MAX + 1) * 5 + 6);
    out.push_back(0x78);
    out.push_back(0x01);
    for (size_t pos = 0; pos < size;) {
        size_t n = size - pos < PNG_BLOCK_MAX ? size - pos : PNG_BLOCK_MAX;
        uint16_t len = (uint16_t)n;
        uint16_t nlen = (uint16_t)~len;
        // The final-block flag: 1 only on the block that reaches the end of the data. For 70000
        // bytes the blocks hold 65535 and 4465, flagged 0 and 1.
        out.push_back(pos + n >= size ? 1 : 0);
        out.push_back((uint8_t)len);
        out.push_back((uint8_t)(len >> 8));
        out.push_back((uint8_t)nlen);
        out.push_back((uint8_t)(nlen >> 8));
        out.insert(out.end(), raw.begin() + (ptrdiff_t)pos, raw.begin() + (ptrdiff_t)(pos + n));
        pos += n;
    }
    uint8_t adler[4];
    put_be32(adler, png_adler32(raw.data(), raw.size()));
    out.insert(out.end(), adler, adler + 4);
}

bool write_png(FILE* f, const FB& fb)
{
    fwrite(SIG, 1, sizeof SIG, f);
    uint8_t ihdr[13];
    put_be32(ihdr, (uint32_t)fb.width);
    put_be32(ihdr + 4, (uint32_t)fb.height);
    ihdr[8] = 8;   // bit depth
    ihdr[9] = 6;   // RGBA
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // filter method
    ihdr[12] = 0;  // no interlace
    png_chunk(f, "IHDR", ihdr, sizeof ihdr);
    // Must match what png_raw_image writes, as that has no bounds check: 960x540 needs 3841 * 540
    // = 2074140 bytes.
    std::vector<uint8_t> raw((size_t)(1 + 4 * (size_t)fb.width) * (size_t)fb.height);
    png_raw_image(fb, raw.data());
    std::vector<uint8_t> stream;
    build_zlib(raw, stream);
    if (stream.size() > 0x7FFFFFFFu) {
        return false;  // beyond what a PNG chunk may hold
    }
    png_chunk(f, "IDAT", stream.data(), (uint32_t)stream.size());
    png_chunk(f, "IEND", nullptr, 0);
    return true;
}

}  // namespace

uint32_t png_crc32(const uint8_t* data, size_t length, uint32_t crc)
{
    static uint32_t table[256];
    static bool init = false;
    if (!init) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            // The effect of shifting the byte n through the register bit by bit, so the loop below
            // can take a whole byte per step.
            table[n] = c;
        }
        init = true;
    }
    for (size_t i = 0; i < length; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

uint32_t png_adler32(const uint8_t* data, size_t length)
{
    uint32_t a = 1;
    uint32_t b = 0;
    // 5552 bytes is the longest run whose sums cannot overflow before the modulo.
    while (length > 0) {
        size_t n = length < 5552 ? length : 5552;
        length -= n;
        for (size_t i = 0; i < n; ++i) {
            a += data[i];
            b += a;
        }
        data += n;
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

void png_chunk(FILE* f, const char type[4], const uint8_t* data, uint32_t length)
{
    write_be32(f, length);
    fwrite(type, 1, 4, f);
    // The type is fed in first and the register carried on into the data; the length stays outside
    // the checksum.
    uint32_t crc = png_crc32((const uint8_t*)type, 4, 0xFFFFFFFFu);
    if (length > 0) {
        fwrite(data, 1, length, f);
        crc = png_crc32(data, length, crc);
    }
    write_be32(f, ~crc);
}

void png_raw_image(const FB& fb, uint8_t* out)
{
    for (int y = 0; y < fb.height; ++y) {
        *out++ = 0;
        const uint32_t* row = &fb.px[(size_t)y * fb.width];
        for (int x = 0; x < fb.width; ++x) {
            uint32_t p = row[x];
            out[0] = (uint8_t)(p >> 16);
            out[1] = (uint8_t)(p >> 8);
            out[2] = (uint8_t)p;
            // The top byte of the packed pixel is ignored and the image is written opaque.
            out[3] = 255;
            out += 4;
        }
    }
}

bool fb_save_png(const FB& fb, const char* path)
{
    // The signs are tested before the cast to size_t, where a negative size would turn huge. A
    // pixel buffer larger than the image is accepted.
    if (!path || fb.width < 0 || fb.height < 0 || fb.px.size() < (size_t)fb.width * fb.height) {
        return false;
    }
    // Encoded in memory, then written whole through the saves' writer.
    char* bytes = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&bytes, &size);
    if (!f) {
        return false;
    }
    bool ok = write_png(f, fb);
    // fclose comes first in the expression so that it runs even after a failed write_png. It also
    // brings bytes and size up to date, so the chunk may be filled in only after it.
    ok = fclose(f) == 0 && ok;
    const SaveChunk chunk = {bytes, size};
    ok = ok && save_atomic_write(path, &chunk, 1) == 1;
    free(bytes);
    return ok;
}
