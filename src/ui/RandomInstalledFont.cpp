/*
 * Draws one line of text as a white RGBA bitmap in a font chosen from the machine's font folders.
 * Rasterizing lists the candidate files in sorted order, mixes the seed into an index, loads that
 * file whole into memory and lets stb_truetype measure and draw the glyphs. A first pass over the
 * code points sums the width so that the line can be centred; a second pass draws with the same
 * advances and kerning. Nothing is kept between calls, so the folders are walked again for each
 * line.
 */
#include "ui/RandomInstalledFont.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace tevak2 {

namespace {

constexpr int kLineW = 1400;
constexpr int kLineH = 180;
constexpr float kLineEm = 82.0f;
constexpr float kLineBaselineFromBottom = 52.0f;
constexpr uintmax_t kLargestFontFile = 64u * 1024u * 1024u;

// Compares without regard to case, so FONT.TTF counts too; the cast to unsigned char keeps tolower
// within its defined range for bytes above 127.
bool fontFileName(const std::filesystem::path& p)
{
    std::string ext = p.extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf";
}

// The font's PostScript name from its name table: the Windows Unicode record,
// else the Macintosh Roman one; only printable ASCII is kept.
std::string postScriptName(const stbtt_fontinfo& info)
{
    int len = 0;
    std::string out;
    if (const char* s = stbtt_GetFontNameString(&info, &len, STBTT_PLATFORM_ID_MICROSOFT, STBTT_MS_EID_UNICODE_BMP,
                                                STBTT_MS_LANG_ENGLISH, 6)) {
        // The Windows record is big-endian UTF-16, so an ASCII character is a zero byte followed
        // by its code: 00 41 gives 'A'. len counts bytes, and the bound keeps an odd last byte
        // from being read as a pair.
        for (int i = 0; i + 1 < len; i += 2)
            if (s[i] == 0 && s[i + 1] > 32 && s[i + 1] < 127)
                out.push_back(s[i + 1]);
    } else if (const char* m = stbtt_GetFontNameString(&info, &len, STBTT_PLATFORM_ID_MAC, STBTT_MAC_EID_ROMAN,
                                                       STBTT_MAC_LANG_ENGLISH, 6)) {
        for (int i = 0; i < len; ++i)
            if (m[i] > 32 && m[i] < 127)
                out.push_back(m[i]);
    }
    return out.size() > 511 ? std::string() : out;
}

// The next code point of UTF-8 text; a broken sequence reads as '?'.
uint32_t nextCodepoint(const std::string& s, size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80)
        return b;
    const int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0)
        return '?';
    // The shift trims the length bits off the lead byte: for C3 A9, extra is 1 and the mask 0x1F,
    // so 0xC3 leaves 3, and 3 << 6 | 0x29 gives 0xE9.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // i stays on the byte that broke the sequence, so that byte is read afresh next: E2 41
        // gives '?' and then 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

} // namespace

// The xor-shifts and odd multipliers can each be undone modulo 2^64, so two different seeds do not
// collide before rasterize takes the modulo. Zero maps to zero, so seed 0 picks the first file.
uint64_t RandomInstalledFont::pickMix(uint64_t seed)
{
    uint64_t z = seed ^ (seed >> 30);
    z *= 0xBF58476D1CE4E5B9ull;
    z ^= z >> 27;
    z *= 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z;
}

std::vector<std::string> RandomInstalledFont::installedFontFiles()
{
    std::vector<std::string> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        folders.push_back(std::string(home) + "/.local/share/fonts");
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        // Fresh for each folder, so a missing one skips its own loop and the others are still
        // searched.
        std::error_code ec;
        std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
        for (const std::filesystem::recursive_directory_iterator end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) && fontFileName(it->path()))
                files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

RandomInstalledFont::RasterizedLine RandomInstalledFont::rasterize(const std::string& text, uint64_t seed)
{
    RasterizedLine line;
    line.pixels.assign(static_cast<size_t>(kLineW) * kLineH * 4, 0);
    const std::vector<std::string> files = installedFontFiles();
    if (files.empty()) {
        line.pixels.clear();
        return line;
    }
    const std::string& path = files[static_cast<size_t>(pickMix(seed) % files.size())];
    std::vector<unsigned char> data;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0 && size <= kLargestFontFile) {
        std::ifstream in(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    stbtt_fontinfo info{};
    // -1 covers both a file left unread above and data stb_truetype does not recognise; index 0
    // takes the first font of a collection.
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    const bool loaded = offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
    line.fontName = loaded ? postScriptName(info) : std::string();
    if (line.fontName.empty())
        line.fontName = "Installed font";
    if (!loaded) {
        line.pixels.clear();
        return line;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kLineEm);
    std::vector<uint32_t> cps;
    for (size_t i = 0; i < text.size();)
        cps.push_back(nextCodepoint(text, i));
    float width = 0.0f;
    for (size_t k = 0; k < cps.size(); ++k) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cps[k]), &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (k + 1 < cps.size())
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(cps[k]),
                                                                       static_cast<int>(cps[k + 1]))) *
                     scale;
    }
    float x = std::max((static_cast<float>(kLineW) - width) / 2.0f, 24.0f);
    const int baseline = kLineH - static_cast<int>(kLineBaselineFromBottom);
    std::vector<unsigned char> glyph;
    for (size_t k = 0; k < cps.size(); ++k) {
        const int cp = static_cast<int>(cps[k]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The fraction of x goes into the glyph's rendering and the whole part into ox, so the
        // spacing is not rounded to full pixels.
        const float shift = x - std::floor(x);
        stbtt_GetCodepointBitmapBoxSubpixel(&info, cp, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        // A space has an empty box and oversized glyphs are skipped, but both still advance x
        // below.
        if (gw > 0 && gh > 0 && gw <= kLineW && gh <= kLineH * 4) {
            glyph.assign(static_cast<size_t>(gw) * gh, 0);
            stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f, cp);
            const int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
            for (int gy = 0; gy < gh; ++gy) {
                const int py = oy + gy;
                if (py < 0 || py >= kLineH)
                    continue;
                for (int gx = 0; gx < gw; ++gx) {
                    const int px = ox + gx;
                    if (px < 0 || px >= kLineW)
                        continue;
                    uint8_t* dst = &line.pixels[(static_cast<size_t>(py) * kLineW + px) * 4];
                    // Taking the larger coverage keeps one glyph's box from erasing its
                    // neighbour's ink where they overlap; four equal channels are white
                    // premultiplied by alpha.
                    const uint8_t cover = std::max(dst[3], glyph[static_cast<size_t>(gy) * gw + gx]);
                    dst[0] = dst[1] = dst[2] = dst[3] = cover;
                }
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
        x += static_cast<float>(advance) * scale;
        if (k + 1 < cps.size())
            x += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, cp, static_cast<int>(cps[k + 1]))) * scale;
    }
    line.ok = true;
    return line;
}

} // namespace tevak2
