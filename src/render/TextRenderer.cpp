/*
 * Lays out and draws single-line text from glyph atlases, with four faces to choose from. One
 * process-wide setting picks the face; measuring, eliding, wrapping and drawing resolve it through
 * activeFaceId, so they agree on widths and fall back to Sans together. init builds the pipelines
 * and loads the atlases, and marks a face as loaded once its texture exists. draw then turns a
 * string into textured quads, uploads them and picks a shader variant by how strongly the glyphs
 * are shrunk on screen.
 */
#include "render/TextRenderer.h"

#include "util/Log.h"
#include "util/Paths.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace tevak2 {

namespace {

// Units per em and distance from line top to baseline, both at size 1; callers' sizes multiply
// them.
constexpr float kSansScale = 8.8f;
constexpr float kSansBaseline = 7.7f;
// Line top to the middle of the Sans capitals at size 1: 7.7 - 0.5 * 8.8 * 0.71401.
constexpr float kCapCentre = 4.558356f;
// The other faces take the Sans width of this sample text.
constexpr const char* kSample = "The quick brown fox jumps over 13 lazy dogs. NEW GAME / Options";

constexpr const char* kEllipsis = "...";
constexpr size_t kEllipsisLen = 3;

// A distance field written with this margin (tools/fontgen) falls by 128 of 255 across it.
constexpr float fieldStep(int marginPx)
{
    // Gives the field change per texel: a margin of 4 yields 128 / 1020, about 0.125.
    return 128.0f / (255.0f * static_cast<float>(marginPx));
}

const glm::vec4 kOutlineColour{0.02f, 0.02f, 0.03f, 0.6f};

// Atomic because the face may be set on one thread while another lays out text. Relaxed order is
// enough for a value that stands alone.
std::atomic<int32_t> g_currentFace{static_cast<int32_t>(TextFace::Sans)};

// Bytes outside printable ASCII stand for '?'.
inline int glyphIndex(char byte)
{
    // The cast matters where char is signed: bytes from 128 up would otherwise be negative. 'A'
    // (65) gives 33, while a newline gives 31, the index of '?'. A two-byte UTF-8 character
    // therefore counts as two question marks.
    unsigned char c = static_cast<unsigned char>(byte);
    return (c >= 32 && c <= 126) ? c - 32 : '?' - 32;
}

float sampleAdvance(const Glyph* table)
{
    // Sums plain advances in em, without kerning or scale.
    float sum = 0.0f;
    for (const char* p = kSample; *p != '\0'; ++p)
        sum += table[glyphIndex(*p)].advance;
    return sum;
}

// Scale normalised to the Sans sample width; the baseline puts the face's capitals
// (capHeight em tall) around the same line as the Sans capitals.
Face makeNormalisedFace(const Glyph* table, const int16_t* kern, int32_t w, int32_t h, float capHeight,
                        float extra)
{
    // The ratio of sample widths sets the scale: a face twice as wide as Sans gets 4.4 instead of
    // 8.8 when extra is 1. The lower bound on t prevents a division by zero.
    float s = sampleAdvance(uifont::kGlyphs);
    float t = std::max(sampleAdvance(table), 0.001f);
    float scale = kSansScale * s / t * extra;
    // Half the scaled capital height below the shared centre line is the baseline; Sans's own
    // numbers give 4.558 + 3.142 = 7.7. The face starts as not loaded, so it is not used until
    // init has its atlas.
    return Face(table, kern, w, h, scale, kCapCentre + 0.5f * scale * capHeight, false);
}

// The face that layout and drawing use: the current one when its atlas loaded, else Sans.
TextFace activeFaceId()
{
    // The case numbers must match the TextFace values, which also index atlases and fieldPerTexel.
    // A number outside 1 to 3 means Sans.
    switch (g_currentFace.load(std::memory_order_relaxed)) {
    case 1:
        return tevakFace().loaded.load(std::memory_order_relaxed) ? TextFace::Tevak : TextFace::Sans;
    case 2:
        return tevakTitleFace().loaded.load(std::memory_order_relaxed) ? TextFace::TevakTitle : TextFace::Sans;
    case 3:
        return pixelFace().loaded.load(std::memory_order_relaxed) ? TextFace::Pixel : TextFace::Sans;
    default:
        return TextFace::Sans;
    }
}

const Face& faceOf(TextFace id)
{
    switch (id) {
    case TextFace::Tevak:
        return tevakFace();
    case TextFace::TevakTitle:
        return tevakTitleFace();
    case TextFace::Pixel:
        return pixelFace();
    default:
        return sansFace();
    }
}

inline float kernOf(const Face& f, int a, int b)
{
    // The left glyph picks the row, the right one the column. Entries are thousandths of an em,
    // hence the 0.001f at the places that use them.
    return static_cast<float>(f.kerning[a * kGlyphCount + b]);
}

// Unscaled width of a followed by b, as if they were one string: the same sums in
// the same order as measuring the concatenation.
float rawWidth(const Face& f, std::string_view a, std::string_view b)
{
    const size_t n = a.size() + b.size();
    float width = 0.0f;
    // Reads across the seam without building a joined string, so the pair formed by the end of a
    // and the start of b is kerned as well.
    auto at = [&](size_t i) { return i < a.size() ? a[i] : b[i - a.size()]; };
    for (size_t i = 0; i < n; ++i) {
        int c = glyphIndex(at(i));
        width += f.glyphs[c].advance * f.scale;
        if (i + 1 < n)
            width += kernOf(f, c, glyphIndex(at(i + 1))) * 0.001f * f.scale;
    }
    return width;
}

inline float sized(float raw, float size)
{
    // Strong negative kerning or a negative size cannot give a width below 0.
    return std::max(raw * size, 0.0f);
}

// Three outcomes: the whole text if it fits, nothing if not even the dots fit, otherwise the
// longest tried prefix followed by the dots.
void elideWith(const Face& f, std::string_view text, float maxWidth, float size, std::string& out)
{
    if (sized(rawWidth(f, text, {}), size) <= maxWidth) {
        out.assign(text);
        return;
    }
    const std::string_view dots(kEllipsis, kEllipsisLen);
    if (sized(rawWidth(f, dots, {}), size) > maxWidth) {
        out.clear();
        return;
    }
    size_t keep = text.size();
    // Drops one byte at a time and measures with the dots attached, so the kerning before the
    // first dot counts. keep may reach 0, leaving the dots alone, which are known to fit. Each
    // step measures again from the start, so long strings cost quadratic time.
    while (keep > 0 && sized(rawWidth(f, text.substr(0, keep), dots), size) > maxWidth)
        --keep;
    out.assign(text.substr(0, keep));
    out.append(kEllipsis, kEllipsisLen);
}

// 5 x 7 glyphs drawn into the Sans atlas when its image is missing. Each row byte
// holds five columns, bit 4 leftmost.
struct FallbackGlyph {
    char ch;
    uint8_t rows[7];
};

const FallbackGlyph kFallbackGlyphs[] = {
    {'0', {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}},
    {'1', {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'2', {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}},
    {'3', {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e}},
    {'4', {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}},
    {'5', {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e}},
    {'6', {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}},
    {'7', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}},
    {'9', {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c}},
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'B', {0x1e, 0x11, 0x11, 0x1e, 0x11, 0x11, 0x1e}},
    {'C', {0x0e, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0e}},
    {'D', {0x1e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1e}},
    {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}},
    {'F', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x10}},
    {'G', {0x0e, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0f}},
    {'H', {0x11, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}},
    {'I', {0x0e, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0e}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0c}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}},
    {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}},
    {'P', {0x1e, 0x11, 0x11, 0x1e, 0x10, 0x10, 0x10}},
    {'Q', {0x0e, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0d}},
    {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}},
    {'S', {0x0f, 0x10, 0x10, 0x0e, 0x01, 0x01, 0x1e}},
    {'T', {0x1f, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x1b, 0x11}},
    {'X', {0x11, 0x11, 0x0a, 0x04, 0x0a, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0a, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1f, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1f}},
    {':', {0x00, 0x04, 0x04, 0x00, 0x04, 0x04, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0c, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1f, 0x04, 0x04, 0x00}},
    {'/', {0x01, 0x02, 0x04, 0x04, 0x08, 0x10, 0x10}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'?', {0x0e, 0x11, 0x02, 0x04, 0x04, 0x00, 0x04}},
    {'%', {0x19, 0x1a, 0x04, 0x0b, 0x13, 0x00, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'\'', {0x04, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00}},
    {'~', {0x00, 0x00, 0x09, 0x16, 0x00, 0x00, 0x00}},
};
static_assert(std::size(kFallbackGlyphs) == 49);

const FallbackGlyph* findFallback(char c)
{
    // A null result lets buildFallbackAtlas try the capital letter and then '?', which therefore
    // has to stay in the table.
    for (const FallbackGlyph& g : kFallbackGlyphs)
        if (g.ch == c)
            return &g;
    return nullptr;
}

// The Sans atlas rebuilt from the 5 x 7 glyphs: each glyph's box, less its margin,
// filled with its bitmap stretched by nearest sampling, ink opaque white.
std::vector<uint8_t> buildFallbackAtlas()
{
    // Reuses the boxes of the real Sans atlas, so glyph metrics and texture coordinates stay valid
    // and text keeps its layout with the fallback.
    const int W = uifont::kAtlasW;
    const int H = uifont::kAtlasH;
    const int m = uifont::kMarginPx;
    std::vector<uint8_t> rgba(static_cast<size_t>(W) * H * 4, 0);
    // Starts after the space (32), which has no ink.
    for (int c = 33; c <= 126; ++c) {
        const FallbackGlyph* bitmap = findFallback(static_cast<char>(c));
        if (bitmap == nullptr && c >= 'a' && c <= 'z')
            bitmap = findFallback(static_cast<char>(c - 'a' + 'A'));
        if (bitmap == nullptr)
            bitmap = findFallback('?');
        const Glyph& g = uifont::kGlyphs[c - 32];
        if (g.w == 0 || g.h == 0)
            continue;
        // The field margin surrounds the ink on both sides: a box 20 wide with margin 4 leaves 12
        // columns. At least 1 is kept, so the divisions below never divide by zero.
        const int cols = std::max(g.w - 2 * m, 1);
        const int rows = std::max(g.h - 2 * m, 1);
        for (int j = 0; j < rows; ++j) {
            const int br = std::min(7 * j / rows, 6);
            for (int k = 0; k < cols; ++k) {
                // Maps a texel column to one of five bitmap columns: with 10 columns, k = 4 gives
                // 5 * 4 / 10 = 2.
                const int bc = std::min(5 * k / cols, 4);
                if ((bitmap->rows[br] & (0x10 >> bc)) == 0)
                    continue;
                const int px = g.x + m + k;
                const int py = g.y + m + j;
                if (px >= W || py >= H)
                    continue;
                std::memset(&rgba[(static_cast<size_t>(py) * W + px) * 4], 255, 4);
            }
        }
    }
    return rgba;
}

// Loads an atlas image of exactly the expected size into the texture.
bool loadAtlas(rhi::Device& device, const std::string& path, int32_t w, int32_t h, Texture& out)
{
    int iw = 0;
    int ih = 0;
    int channels = 0;
    // Asks for four channels whatever the file holds, so the pixels match the RGBA layout of the
    // fallback atlas.
    unsigned char* pixels = stbi_load(path.c_str(), &iw, &ih, &channels, 4);
    if (pixels == nullptr)
        return false;
    // The glyph tables hold texel positions for one exact atlas size; an image of another size
    // would put the wrong pieces on the quads.
    bool ok = iw == w && ih == h;
    if (ok)
        out.create2D(device, w, h, pixels, false);
    stbi_image_free(pixels);
    return ok;
}

} // namespace

// Glyphs are copied but the kerning table is kept as a pointer, so kern must outlive the face.
// table needs at least kGlyphCount entries.
Face::Face(const Glyph* table, const int16_t* kern, int32_t atlasW, int32_t atlasH, float unitsPerEm,
           float baselineAtOne, bool alwaysLoaded)
    : kerning(kern), atlasWidth(atlasW), atlasHeight(atlasH), scale(unitsPerEm), baseline(baselineAtOne),
      loaded(alwaysLoaded)
{
    std::copy(table, table + kGlyphCount, glyphs);
}

// Function-local statics: each face is built exactly once, even when two threads
// ask for it at the same time.
Face& sansFace()
{
    // Marked as loaded from the start, because init fills its atlas slot with fallback glyphs if
    // the image fails.
    static Face face(uifont::kGlyphs, uifont::kKernMilliEm, uifont::kAtlasW, uifont::kAtlasH, kSansScale,
                     kSansBaseline, true);
    return face;
}

Face& tevakFace()
{
    // The last argument makes this face 12 percent wider than Sans on the sample text.
    static Face face = makeNormalisedFace(tevakfont::kGlyphs, tevakfont::kKernMilliEm, tevakfont::kAtlasW,
                                          tevakfont::kAtlasH, 0.36914f, 1.12f);
    return face;
}

Face& tevakTitleFace()
{
    static Face face = makeNormalisedFace(tevak2font::kGlyphs, tevak2font::kKernMilliEm, tevak2font::kAtlasW,
                                          tevak2font::kAtlasH, 0.71401f, 1.0f);
    return face;
}

Face& pixelFace()
{
    static Face face = makeNormalisedFace(pixelfont::kGlyphs, pixelfont::kKernMilliEm, pixelfont::kAtlasW,
                                          pixelfont::kAtlasH, 0.875f, 1.0f);
    return face;
}

// Affects every TextRenderer. Widths and wrapped lines computed earlier belong to the former face
// and need computing again.
void TextRenderer::setFace(TextFace f)
{
    g_currentFace.store(static_cast<int32_t>(f), std::memory_order_relaxed);
}

// Returns the face asked for, even while activeFaceId substitutes Sans because its atlas is not
// loaded.
TextFace TextRenderer::face()
{
    return static_cast<TextFace>(g_currentFace.load(std::memory_order_relaxed));
}

float TextRenderer::measureView(std::string_view text, float size)
{
    return sized(rawWidth(faceOf(activeFaceId()), text, {}), size);
}

float TextRenderer::measure(const std::string& text, float size)
{
    return measureView(text, size);
}

void TextRenderer::elideInto(std::string_view text, float maxWidth, float size, std::string& out)
{
    elideWith(faceOf(activeFaceId()), text, maxWidth, size, out);
}

std::string TextRenderer::elide(const std::string& text, float maxWidth, float size)
{
    std::string out;
    elideInto(text, maxWidth, size, out);
    return out;
}

// Overwrites the strings already in lines and appends when they run out, which lets a caller reuse
// their storage. The vector is not shortened: entries from the returned count onward are leftovers
// from earlier use.
size_t TextRenderer::wrapInto(std::string_view text, float maxWidth, float size, std::vector<std::string>& lines)
{
    size_t count = 0;
    auto emit = [&](std::string_view line, const Face& f) {
        if (count == lines.size())
            lines.emplace_back();
        elideWith(f, line, maxWidth, size, lines[count]);
        ++count;
    };

    // Resolved once, so a face change on another thread cannot mix two faces within one wrap.
    const Face& f = faceOf(activeFaceId());
    const size_t len = text.size();
    // The negated comparisons also reject values that are not a number. lines is left untouched.
    if (!(maxWidth > 0.0f) || !(size > 0.0f) || len == 0)
        return 0;
    size_t s = 0;
    while (s < len) {
        // Grow the line while it fits. The running sum adds the same terms in the
        // same order as measuring text[s..q] from its start.
        size_t q = s;
        float raw = 0.0f;
        while (q < len && text[q] != '\n') {
            int c = glyphIndex(text[q]);
            float next = raw;
            if (q > s)
                next += kernOf(f, glyphIndex(text[q - 1]), c) * 0.001f * f.scale;
            next += f.glyphs[c].advance * f.scale;
            // A line exactly maxWidth wide still fits.
            if (sized(next, size) > maxWidth)
                break;
            raw = next;
            ++q;
        }
        // Forces progress, since s would otherwise stay put forever. The oversized byte then
        // passes through elideWith and comes out as dots or as an empty line.
        if (q == s && text[s] != '\n')
            q = s + 1; // nothing fits: one byte per line
        // The line stopped for width, so go back to the last space. If "red gre" of "red green"
        // fits, q moves from 7 to 3 and the line is "red". rfind looks at q too, so a space right
        // at the limit ends the line there. A space at s is ignored because it would give an empty
        // line; a word with no earlier space is split at q.
        if (q < len && text[q] != '\n') {
            size_t space = text.rfind(' ', q);
            if (space != std::string_view::npos && space > s)
                q = space;
        }
        emit(text.substr(s, q - s), f);
        // Swallows the spaces at the break and then at most one newline, so a width break directly
        // before a newline counts once. "a\n\nb" gives "a", an empty line and "b", while a newline
        // at the very end adds no line.
        while (q < len && text[q] == ' ')
            ++q;
        if (q >= len)
            break;
        if (text[q] == '\n')
            ++q;
        s = q;
    }
    return count;
}

std::vector<std::string> TextRenderer::wrap(const std::string& text, float maxWidth, float size)
{
    std::vector<std::string> lines;
    // wrapInto fills the vector before resize runs, and its count sets the final length.
    lines.resize(wrapInto(text, maxWidth, size, lines));
    return lines;
}

bool TextRenderer::init(rhi::Device& dev)
{
    device = &dev;
    rhi::PipelineDesc desc;
    desc.name = "hud_text";
    // Four floats per vertex: position x, y and then texture u, v, in the order draw writes them.
    desc.stride = 16;
    desc.attributes = {{0, 2, rhi::AttribFormat::Float, 0, false}, {1, 2, rhi::AttribFormat::Float, 8, false}};
    desc.primitive = rhi::Primitive::Triangles;
    desc.blend = rhi::BlendMode::Alpha;
    desc.depth = rhi::DepthMode::Off;
    desc.cull = rhi::CullMode::None;
    desc.depthBias = false;
    pipeline = dev.createPipeline(desc);
    if (pipeline.id == 0) {
        logError("text pipeline failed");
        return false;
    }
    // The two variants share everything but the define. Their failure is not fatal, since
    // pipelineFor falls back to the full pipeline.
    desc.defines = {"UNSHRUNK"};
    unshrunkPipeline = dev.createPipeline(desc);
    desc.defines = {"SHRUNK"};
    shrunkPipeline = dev.createPipeline(desc);

    sansFace();
    fieldPerTexel[0] = fieldStep(uifont::kMarginPx);
    fieldPerTexel[1] = fieldStep(tevakfont::kMarginPx);
    fieldPerTexel[2] = fieldStep(tevak2font::kMarginPx);
    fieldPerTexel[3] = fieldStep(pixelfont::kMarginPx);
    const std::string sansPath = paths::assetPath("fonts/ui_text_sdf.png");
    // A missing Sans image does not fail init; text stays readable through the built-in glyphs.
    if (loadAtlas(dev, sansPath, uifont::kAtlasW, uifont::kAtlasH, atlases[0])) {
        logInfo("ui font: distance-field atlas loaded (%s)", sansPath.c_str());
    } else {
        logWarn("ui font atlas missing or mismatched; using built-in fallback glyphs");
        std::vector<uint8_t> fallback = buildFallbackAtlas();
        atlases[0].create2D(dev, uifont::kAtlasW, uifont::kAtlasH, fallback.data(), false);
        // The fallback bitmap jumps from empty to full between neighbouring texels, a change of 1
        // per texel rather than a gradual field.
        fieldPerTexel[0] = 1.0f;
    }

    struct Other {
        Face& face;
        const char* file;
    };
    Other others[] = {
        {tevakFace(), "fonts/ui_tevak_sdf.png"},
        {tevakTitleFace(), "fonts/ui_tevak2_sdf.png"},
        {pixelFace(), "fonts/ui_pixel_sdf.png"},
    };
    // Slot 0 belongs to Sans, so entry i goes to slot i + 1; the array order must follow the
    // TextFace values. The flag is set after the texture is created, and without it activeFaceId
    // keeps using Sans.
    for (int i = 0; i < 3; ++i) {
        const std::string path = paths::assetPath(others[i].file);
        if (loadAtlas(dev, path, others[i].face.atlasWidth, others[i].face.atlasHeight, atlases[i + 1]))
            others[i].face.loaded.store(true, std::memory_order_relaxed);
        else
            logWarn("ui font: %s missing or mismatched; that face draws as Sans", path.c_str());
    }

    vertexBuffer = dev.createBuffer(rhi::BufferKind::Vertex, rhi::BufferUsage::Dynamic, 4096, nullptr);
    return true;
}

// Takes the smallest and largest texels-per-pixel span of a string and names a lean variant if all
// its glyphs lie clearly on one side of 1.
TextRenderer::Sampling TextRenderer::samplingFor(float fewest, float most)
{
    // The shader's own test is span <= 1 on derivatives it computes itself; the
    // margin keeps its rounding from landing a pixel on the other side. Negated
    // tests, so a value that is not a number picks the full pipeline.
    constexpr float kMargin = 1.0f / 64.0f;
    // Catches unknown spans (fewest 0) and strings without quads, where fewest is still infinity
    // and most is 0.
    if (!(fewest > 0.0f) || !(most >= fewest))
        return Sampling::Either;
    // The limits are 0.984375 and 1.015625: a largest span of 0.9 is Unshrunk, a smallest of 2 is
    // Shrunk, and exactly 1 stays Either.
    if (most <= 1.0f - kMargin)
        return Sampling::Unshrunk;
    if (fewest > 1.0f + kMargin)
        return Sampling::Shrunk;
    return Sampling::Either;
}

rhi::PipelineHandle TextRenderer::pipelineFor(Sampling sampling) const
{
    // Either maps to an empty handle, which like a variant that failed to build selects the full
    // pipeline.
    const rhi::PipelineHandle lean = sampling == Sampling::Unshrunk ? unshrunkPipeline
                                     : sampling == Sampling::Shrunk ? shrunkPipeline
                                                                    : rhi::PipelineHandle{};
    return lean.id != 0 ? lean : pipeline;
}

// The size must be that of the surface drawn to, as draw derives pixels per unit from it. With a
// zero here, text still draws but uses the full pipeline.
void TextRenderer::setViewport(int32_t width, int32_t height)
{
    viewportW_ = width;
    viewportH_ = height;
}

// x is the left start of the pen and y the top of the line, not the baseline. Newlines are not
// handled here; wrap the text first and draw each line.
void TextRenderer::draw(const glm::mat4& proj, float x, float y, float size, const glm::vec4& color,
                        const std::string& text)
{
    if (device == nullptr || pipeline.id == 0)
        return;
    const TextFace id = activeFaceId();
    const Face& f = faceOf(id);
    const float l = f.scale * size;
    const float base = y + f.baseline * size;
    const float invW = 1.0f / static_cast<float>(f.atlasWidth);
    const float invH = 1.0f / static_cast<float>(f.atlasHeight);
    float pen = x;

    // Pixels per unit along each axis, known only for an unrotated orthographic
    // projection onto a surface of known size: there each glyph's quad spans a
    // fixed number of texels per pixel, the same at every pixel of it.
    const bool axisAligned = proj[0][1] == 0.0f && proj[1][0] == 0.0f && proj[0][3] == 0.0f &&
                             proj[1][3] == 0.0f && proj[2][3] == 0.0f && proj[3][3] == 1.0f;
    // Clip space is 2 wide, hence the half: a scale of 2/480 on a 1920-pixel viewport gives 4
    // pixels per unit.
    const float pxX = axisAligned ? std::fabs(proj[0][0]) * 0.5f * static_cast<float>(viewportW_) : 0.0f;
    const float pxY = axisAligned ? std::fabs(proj[1][1]) * 0.5f * static_cast<float>(viewportH_) : 0.0f;
    const bool spansKnown = pxX > 0.0f && pxY > 0.0f && l > 0.0f;
    float fewest = spansKnown ? std::numeric_limits<float>::infinity() : 0.0f;
    float most = 0.0f;

    vertices_.clear();
    const size_t len = text.size();
    for (size_t i = 0; i < len; ++i) {
        const int c = glyphIndex(text[i]);
        const Glyph& g = f.glyphs[c];
        // Glyphs without a box, such as a blank, add no quad but still move the pen below.
        if (g.w != 0) {
            const float left = pen + g.bearingX * l;
            const float top = base - g.bearingY * l;
            const float right = left + g.quadW * l;
            const float bottom = top + g.quadH * l;
            const float uL = g.x * invW;
            const float uR = (g.x + g.w) * invW;
            const float vT = g.y * invH;
            const float vB = (g.y + g.h) * invH;
            // Two triangles of three vertices, four floats each, sharing the top-left to
            // bottom-right diagonal.
            const float quad[24] = {left, top, uL, vT, right, top, uR, vT, right, bottom, uR, vB,
                                    left, top, uL, vT, right, bottom, uR, vB, left, bottom, uL, vB};
            vertices_.insert(vertices_.end(), quad, quad + 24);
            if (spansKnown) {
                // Atlas texels over screen pixels, the worse of both axes: 40 texels shown on 20
                // pixels give a span of 2.
                const float span = std::max(g.w / (g.quadW * l * pxX), g.h / (g.quadH * l * pxY));
                fewest = std::min(fewest, span);
                most = std::max(most, span);
            }
        }
        // The same advance and kerning terms as rawWidth, so drawn text ends where measuring says,
        // up to rounding.
        pen += g.advance * f.scale * size;
        if (i + 1 < len)
            pen += kernOf(f, c, glyphIndex(text[i + 1])) * 0.001f * f.scale * size;
    }
    // Counted before the shadow is appended: two visible glyphs give 48 floats and n = 12.
    const uint32_t n = static_cast<uint32_t>(vertices_.size() / 4);
    if (n == 0)
        return;

    // Light text needs a dark edge to read over bright scenes: an outline, or in
    // the pixel face a hard drop shadow one font pixel down and right.
    const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    const bool light = luminance > 0.45f;
    const bool shadow = light && id == TextFace::Pixel;
    glm::vec4 outline = kOutlineColour;
    // Alpha 0 turns the outline off for dark text and for text that gets the shadow instead.
    if (!light || shadow)
        outline.a = 0.0f;
    if (shadow) {
        // One eighth of an em, at the drawn size.
        const float d = l * 0.125f;
        // The length is fixed before the loop because the loop appends to the same vector. Each
        // vertex is copied to v first, since growing may move the storage.
        const size_t floats = vertices_.size();
        for (size_t i = 0; i < floats; i += 4) {
            const float v[4] = {vertices_[i] + d, vertices_[i + 1] + d, vertices_[i + 2], vertices_[i + 3]};
            vertices_.insert(vertices_.end(), v, v + 4);
        }
    }

    rhi::CommandEncoder& enc = device->currentEncoder();
    enc.bindPipeline(pipelineFor(samplingFor(fewest, most)));
    enc.setUniformMat4("uProj", proj);
    enc.setUniformVec4("uOutline", outline);
    enc.setUniformFloat("uFieldPerTexel", fieldPerTexel[static_cast<int>(id)]);
    enc.bindTexture(0, atlases[static_cast<int>(id)].handle, {});
    enc.setUniformInt("uFont", 0);
    // One upload carries both sets: the text at vertices 0 to n - 1 and, if present, its shadow at
    // n to 2n - 1.
    device->updateBuffer(vertexBuffer, vertices_.data(), vertices_.size() * sizeof(float));
    enc.bindVertexBuffer(vertexBuffer);
    // The shadow goes first because depth is off and later draws cover earlier ones. It has a
    // quarter of the text's brightness and the same alpha, so both fade together.
    if (shadow) {
        enc.setUniformVec4("uColor", {color.r / 4.0f, color.g / 4.0f, color.b / 4.0f, color.a});
        enc.draw(n, n);
    }
    enc.setUniformVec4("uColor", color);
    enc.draw(n, 0);
}

} // namespace tevak2
