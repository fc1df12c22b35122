// Builds the distance-field atlases of the four UI text faces and the glyph and
// kerning tables compiled into the game. Run through regenerate.sh; its output
// is committed and never edited by hand.
//
//   tevak2_fontgen FONT_ROOT ASSET_FONT_DIR SOURCE_DIR
//
// FONT_ROOT is where the Debian font packages install (/usr/share/fonts).

#include "render/FontTables.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Table index i stands for character 32 + i throughout, in the glyph rows as well as in both
// directions of the kerning table.
constexpr int kFirstChar = 32;
constexpr int kPad = 2; // empty pixels between pictures, so linear filtering never bleeds

// Everything that differs between faces. The atlas size and margin come from the constants in
// FontTables.h, so the pictures made here and code using that header agree on them.
struct FaceSpec {
    const char* label;
    const char* ns;        // namespace of the tables
    const char* fontFile;  // under FONT_ROOT
    const char* atlasFile; // under ASSET_FONT_DIR
    const char* sourceFile;
    // A fixed size: packing fails when the pictures do not fit, and the atlas is never enlarged.
    int atlasW;
    int atlasH;
    // Outline scale: the font's own em drawn this many atlas ems tall. Chosen so the
    // capitals stand as tall as the text renderer's per-face capital height (which
    // places the baseline), or, for the pixel face, so one font pixel is 4 atlas pixels.
    float emScale;
    int spread; // distance-field margin, pixels
    // Field from the rendered picture rather than the outline: for fonts built of
    // overlapping contours, which the outline field cannot take.
    bool fromBitmap;
    // When false the kerning table is still written, filled with zeros.
    bool kerning;
    const char* coverageFile; // plain anti-aliased copy in the same layout, or null
};

const FaceSpec kFaces[] = {
    {"sans", "uifont", "truetype/noto/NotoSans-Regular.ttf", "ui_text_sdf.png", "FontSans.cpp", uifont::kAtlasW, uifont::kAtlasH, 1.0f, uifont::kMarginPx, false, true, "ui_sans_atlas.png"},
    {"tevak", "tevakfont", "opentype/league-spartan/LeagueSpartan-Bold.otf", "ui_tevak_sdf.png", "FontTevak.cpp", tevakfont::kAtlasW, tevakfont::kAtlasH, 0.54f, tevakfont::kMarginPx, false, false, nullptr},
    {"tevak title", "tevak2font", "truetype/noto/NotoSansDisplay-Bold.ttf", "ui_tevak2_sdf.png", "FontTevak2.cpp", tevak2font::kAtlasW, tevak2font::kAtlasH, 1.0f, tevak2font::kMarginPx, false, false, nullptr},
    {"pixel", "pixelfont", "truetype/dotgothic16/DotGothic16-Regular.ttf", "ui_pixel_sdf.png", "FontPixel.cpp", pixelfont::kAtlasW, pixelfont::kAtlasH, 8.0f / 7.0f, pixelfont::kMarginPx, true, false, nullptr},
};

// One character on its way from rendering to the atlas. renderFace fills the box, pixels and
// advance, and pack adds the position. A width of 0 means the character has no picture, which the
// later steps rely on.
struct Picture {
    int left = 0; // pen to the picture's left edge, pixels
    int top = 0;  // baseline up to the picture's top edge
    int w = 0;
    int h = 0;
    std::vector<uint8_t> field;    // w * h distances, 128 on the outline
    std::vector<uint8_t> coverage; // w * h, the plain rendering placed in the same box
    // Kept in fractional atlas pixels and divided by the atlas em only when the table is written.
    float advancePx = 0.0f;
    int x = 0; // atlas position
    int y = 0;
};

bool readFile(const std::string& path, std::vector<unsigned char>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // An empty file counts as a failure, so a caller that gets true has at least one byte.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Loads and renders the 95 printable characters.
bool renderFace(FT_Library lib, const FaceSpec& spec, const std::string& fontPath, std::vector<Picture>& pics)
{
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "fontgen: cannot open %s\n", fontPath.c_str());
        return false;
    }
    // FreeType has two distance-field renderers, "sdf" for outlines and "bsdf" for bitmaps. Both
    // get the margin, since the face decides which one runs. The setting belongs to the library,
    // not the face, so it is made again for each face.
    FT_UInt spread = static_cast<FT_UInt>(spec.spread);
    FT_Property_Set(lib, "sdf", "spread", &spread);
    FT_Property_Set(lib, "bsdf", "spread", &spread);
    const float pixelsPerEm = kAtlasPixelsPerEm * spec.emScale;
    // The size is in 26.6 fixed-point points, and at 72 dpi a point is a pixel: an em of 32 pixels
    // is passed as 2048. The zero width means the same as the height.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelsPerEm * 64.0f)), 72, 72);

    pics.assign(kGlyphCount, Picture{});
    bool ok = true;
    for (int i = 0; i < kGlyphCount && ok; ++i) {
        const int c = kFirstChar + i;
        Picture& p = pics[i];
        if (FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
            std::fprintf(stderr, "fontgen: %s has no glyph for %d\n", spec.label, c);
            ok = false;
            break;
        }
        FT_GlyphSlot slot = face->glyph;
        // The advance is in 26.6 fixed point too. It is taken before the test below, because a
        // space has no picture but still moves the pen.
        p.advancePx = static_cast<float>(slot->advance.x) / 64.0f;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
            continue; // no picture (space)

        // The plain rendering first: it also tells where the field's box sits.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            ok = false;
            break;
        }
        const int covLeft = slot->bitmap_left;
        const int covTop = slot->bitmap_top;
        const int covW = static_cast<int>(slot->bitmap.width);
        const int covH = static_cast<int>(slot->bitmap.rows);
        // Copied out because the second rendering reuses the slot's bitmap. Source rows are
        // stepped by pitch, which can be larger than the width.
        std::vector<uint8_t> cov(static_cast<size_t>(covW) * covH);
        for (int r = 0; r < covH; ++r)
            for (int k = 0; k < covW; ++k)
                cov[static_cast<size_t>(r) * covW + k] = slot->bitmap.buffer[r * slot->bitmap.pitch + k];

        // Rendering turned the slot from an outline into a bitmap. Loading the character again
        // brings the outline back for the outline field; skipping that leaves the bitmap in place,
        // so the same render call below takes the bitmap route.
        if (!spec.fromBitmap)
            FT_Load_Char(face, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) {
            std::fprintf(stderr, "fontgen: %s: distance field of %d failed\n", spec.label, c);
            ok = false;
            break;
        }
        // This box is larger than the plain one by the margin, and its left and top already
        // include that.
        p.left = slot->bitmap_left;
        p.top = slot->bitmap_top;
        p.w = static_cast<int>(slot->bitmap.width);
        p.h = static_cast<int>(slot->bitmap.rows);
        p.field.resize(static_cast<size_t>(p.w) * p.h);
        for (int r = 0; r < p.h; ++r)
            for (int k = 0; k < p.w; ++k)
                p.field[static_cast<size_t>(r) * p.w + k] = slot->bitmap.buffer[r * slot->bitmap.pitch + k];

        // The plain rendering is shifted into the field's box, so one set of atlas coordinates
        // serves both images. Top is measured upwards from the baseline, hence the reversed
        // subtraction: a plain box at left 1, top 20 in a field box at left -3, top 24 lands 4
        // pixels in and 4 down.
        p.coverage.assign(p.field.size(), 0);
        const int dx = covLeft - p.left;
        const int dy = p.top - covTop;
        for (int r = 0; r < covH; ++r)
            for (int k = 0; k < covW; ++k) {
                const int px = k + dx;
                const int py = r + dy;
                if (px >= 0 && py >= 0 && px < p.w && py < p.h)
                    p.coverage[static_cast<size_t>(py) * p.w + px] = cov[static_cast<size_t>(r) * covW + k];
            }
    }
    // Failures inside the loop break out rather than return, so the face is released on those
    // paths too.
    FT_Done_Face(face);
    return ok;
}

// Skyline packing, tallest pictures first; deterministic for the same input.
bool pack(std::vector<Picture>& pics, int atlasW, int atlasH, int& usedH)
{
    // Characters without a picture are left out and keep position 0, 0.
    std::vector<int> order;
    for (int i = 0; i < kGlyphCount; ++i)
        if (pics[i].w > 0)
            order.push_back(i);
    // Equal sizes stay in character order because the sort is stable, which keeps the atlas the
    // same from run to run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (pics[a].h != pics[b].h)
            return pics[a].h > pics[b].h;
        return pics[a].w > pics[b].w;
    });
    // For each atlas column, the first row below everything placed so far; rows count downwards.
    std::vector<int> sky(static_cast<size_t>(atlasW), 0);
    usedH = 0;
    for (int i : order) {
        Picture& p = pics[i];
        const int w = p.w + kPad;
        int bestX = -1;
        int bestY = 1 << 30;
        // Tries each x and keeps the one where the picture can sit highest. The columns examined
        // include the padding on both sides: a picture 10 wide tried at x = 2 looks at columns 0
        // to 13 and would cover 2 to 11.
        for (int x = kPad; x + w <= atlasW; ++x) {
            int y = 0;
            for (int k = x - kPad; k < x + w; ++k)
                y = std::max(y, sky[static_cast<size_t>(k)]);
            // The strict comparison keeps the leftmost of equally high places.
            if (y < bestY) {
                bestY = y;
                bestX = x;
            }
        }
        // Happens when the picture with its padding on both sides is wider than the atlas.
        if (bestX < 0)
            return false;
        p.x = bestX;
        p.y = bestY + kPad;
        // The place found is already the highest available, so if it runs past the bottom no other
        // x would fit either.
        if (p.y + p.h > atlasH)
            return false;
        // Only the picture's own columns are raised. The gap to a neighbour comes from that
        // neighbour's search, which reaches kPad columns past its own sides.
        for (int k = bestX; k < bestX + p.w; ++k)
            sky[static_cast<size_t>(k)] = p.y + p.h;
        usedH = std::max(usedH, p.y + p.h);
    }
    return true;
}

// White ink with the distance (or coverage) in alpha.
bool writeAtlas(const std::string& path, const std::vector<Picture>& pics, int atlasW, int atlasH, bool coverage)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(atlasW) * atlasH * 4, 0);
    // Empty pixels are white as well, with zero alpha, so filtering across an edge does not blend
    // in a dark colour.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (const Picture& p : pics)
        for (int r = 0; r < p.h; ++r)
            for (int k = 0; k < p.w; ++k) {
                size_t src = static_cast<size_t>(r) * p.w + k;
                // Relies on pack having succeeded: the position is not checked against the atlas
                // here.
                size_t dst = (static_cast<size_t>(p.y + r) * atlasW + p.x + k) * 4;
                rgba[dst + 3] = coverage ? p.coverage[src] : p.field[src];
            }
    if (stbi_write_png(path.c_str(), atlasW, atlasH, 4, rgba.data(), atlasW * 4) == 0) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

std::string fmt(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6ff", static_cast<double>(v));
    std::string s = buf;
    // A tiny negative value rounds to minus zero, which is written as plain zero so that the sign
    // of a rounding error does not reach the generated file.
    if (s == "-0.000000f")
        s = "0.000000f";
    return s;
}

std::string charComment(int c)
{
    if (c == '\\')
        return "backslash";
    if (c == ' ')
        return "space";
    return std::string("'") + static_cast<char>(c) + "'";
}

bool writeSource(const std::string& path, const FaceSpec& spec, const std::string& fontFile,
                 const std::vector<Picture>& pics, const std::vector<int16_t>& kern)
{
    const float em = static_cast<float>(kAtlasPixelsPerEm);
    std::ostringstream o;
    o << "// Written by tools/fontgen from " << fontFile << "; regenerate, never edit.\n";
    o << "#include \"render/FontTables.h\"\n\n";
    o << "namespace tevak2::" << spec.ns << " {\n\n";
    o << "const Glyph kGlyphs[kGlyphCount] = {\n";
    for (int i = 0; i < kGlyphCount; ++i) {
        const Picture& p = pics[i];
        // The columns follow the member order of Glyph: advance, left, top, width and height in
        // atlas ems, then x, y, width and height in atlas pixels. With an em of 32, a picture 16
        // pixels wide gets 0.500000f and 16. Characters without a picture get zeros apart from the
        // advance.
        o << "    {" << fmt(p.advancePx / em) << ", " << fmt(p.w ? p.left / em : 0.0f) << ", "
          << fmt(p.w ? p.top / em : 0.0f) << ", " << fmt(p.w / em) << ", " << fmt(p.h / em) << ", "
          << (p.w ? p.x : 0) << ", " << (p.w ? p.y : 0) << ", " << p.w << ", " << p.h << "}, // "
          << charComment(kFirstChar + i) << "\n";
    }
    o << "};\n\n";
    // An all-zero table becomes an empty initialiser, which C++ fills with zeros, instead of a
    // full grid of them.
    bool any = std::any_of(kern.begin(), kern.end(), [](int16_t v) { return v != 0; });
    if (!any) {
        o << "// This face has no kerning.\n";
        o << "const int16_t kKernMilliEm[kGlyphCount * kGlyphCount] = {};\n";
    } else {
        o << "// One row per first character.\n";
        o << "const int16_t kKernMilliEm[kGlyphCount * kGlyphCount] = {\n";
        for (int a = 0; a < kGlyphCount; ++a) {
            o << "    ";
            for (int b = 0; b < kGlyphCount; ++b)
                o << kern[static_cast<size_t>(a) * kGlyphCount + b] << (b + 1 < kGlyphCount ? ", " : ",");
            o << " // " << charComment(kFirstChar + a) << "\n";
        }
        o << "};\n";
    }
    o << "\n} // namespace tevak2::" << spec.ns << "\n";
    // Binary mode keeps the line ends the same on every platform.
    std::ofstream out(path, std::ios::binary);
    out << o.str();
    // A file that could not be opened leaves the stream failed, so this one test covers that case
    // too.
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Pair adjustments of the font's kerning (legacy table or positioning lookups),
// in thousandths of an atlas em.
bool kerningTable(const FaceSpec& spec, const std::string& fontPath, std::vector<int16_t>& kern)
{
    // Filled before the early return, because writeSource reads the full square table even for a
    // face without kerning.
    kern.assign(static_cast<size_t>(kGlyphCount) * kGlyphCount, 0);
    if (!spec.kerning)
        return true;
    // The font info keeps a pointer into this buffer, so the buffer must live as long as the
    // lookups below.
    std::vector<unsigned char> data;
    stbtt_fontinfo info;
    if (!readFile(fontPath, data) || stbtt_InitFont(&info, data.data(), 0) == 0) {
        std::fprintf(stderr, "fontgen: cannot read kerning of %s\n", fontPath.c_str());
        return false;
    }
    // Units per em from the 'head' table.
    const unsigned char* head = info.data + info.head;
    // A big-endian 16-bit value: bytes 8 and 0 give 2048. The test after it keeps zero out of the
    // division.
    const int unitsPerEm = (head[18] << 8) | head[19];
    if (unitsPerEm <= 0)
        return false;
    int pairs = 0;
    for (int a = 0; a < kGlyphCount; ++a)
        for (int b = 0; b < kGlyphCount; ++b) {
            int units = stbtt_GetCodepointKernAdvance(&info, kFirstChar + a, kFirstChar + b);
            // Font units become thousandths of an atlas em, scaled like the outlines: -82 units at
            // 2048 per em and scale 1 give -40. Clamping then makes the narrowing to 16 bits
            // lossless.
            long milli = std::lround(1000.0 * units / unitsPerEm * spec.emScale);
            milli = std::clamp(milli, -32768L, 32767L);
            kern[static_cast<size_t>(a) * kGlyphCount + b] = static_cast<int16_t>(milli);
            // Counts pairs after rounding, so an adjustment too small for one thousandth is not
            // included.
            pairs += milli != 0;
        }
    std::printf("fontgen: %s: %d kerning pairs\n", spec.label, pairs);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FONT_ROOT ASSET_FONT_DIR SOURCE_DIR\n", argv[0]);
        return 2;
    }
    const std::string fontRoot = argv[1];
    const std::string assetDir = argv[2];
    const std::string sourceDir = argv[3];

    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "fontgen: FreeType did not start\n");
        return 1;
    }
    // A face that fails sets this and the loop moves on, so one run reports the trouble of several
    // faces and still exits with 1.
    int status = 0;
    for (const FaceSpec& spec : kFaces) {
        const std::string fontPath = fontRoot + "/" + spec.fontFile;
        std::vector<Picture> pics;
        std::vector<int16_t> kern;
        int usedH = 0;
        if (!renderFace(lib, spec, fontPath, pics) || !kerningTable(spec, fontPath, kern)) {
            status = 1;
            continue;
        }
        // Must come before the writers, since the images and the glyph table both use the
        // positions it assigns.
        if (!pack(pics, spec.atlasW, spec.atlasH, usedH)) {
            std::fprintf(stderr, "fontgen: %s does not fit in %d x %d\n", spec.label, spec.atlasW, spec.atlasH);
            status = 1;
            continue;
        }
        std::printf("fontgen: %s: %d of %d rows used\n", spec.label, usedH, spec.atlasH);
        // The part after the last slash. Only this name goes into the generated source's first
        // line, so the font root of the machine does not show up there.
        const std::string fontName = std::string(spec.fontFile).substr(std::string(spec.fontFile).rfind('/') + 1);
        // The chain stops at the first failed write: later outputs of this face are skipped, while
        // files already written stay. The last argument selects the distance field or the plain
        // coverage.
        if (!writeAtlas(assetDir + "/" + spec.atlasFile, pics, spec.atlasW, spec.atlasH, false) ||
            (spec.coverageFile != nullptr &&
             !writeAtlas(assetDir + "/" + spec.coverageFile, pics, spec.atlasW, spec.atlasH, true)) ||
            !writeSource(sourceDir + "/" + spec.sourceFile, spec, fontName, pics, kern))
            status = 1;
    }
    FT_Done_FreeType(lib);
    return status;
}
