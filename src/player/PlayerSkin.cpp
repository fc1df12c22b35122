/*
 * Builds 64 x 64 player skins from PNG files, raw RGBA images or a drawn default, and gives them a
 * content hash. loadPng goes from cheap checks to costly ones (extension, file size, signature,
 * header dimensions) before it decodes, then passes the pixels to fromRgba. That detects slim
 * arms, converts the 32-row layout and makes the base layer opaque. The caller's skin is assigned
 * only once all of this has worked, so a failed import leaves it as it was. The default skin gets
 * the same alpha step, so both sources keep the same rule.
 */
#include "player/PlayerSkin.h"

#include <sodium.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tevak2 {

namespace {

constexpr const char* kSizeError = "Skin must be a 64x64 PNG (legacy 64x32 is also supported)";
constexpr const char* kTypeError = "Only PNG player skins can be imported";
constexpr const char* kFileError = "Skin file is missing, empty, or larger than 4 MiB";
constexpr const char* kDecodeError = "Could not decode that PNG skin";

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kSkinTone{235, 202, 176};
constexpr Rgb kHair{25, 24, 31};
constexpr Rgb kEyes{38, 34, 42};
constexpr Rgb kMouth{184, 112, 111};
constexpr Rgb kShirt{226, 224, 214};
constexpr Rgb kCollar{248, 246, 235};
constexpr Rgb kAccent{151, 31, 55};
constexpr Rgb kShirtBack{192, 190, 184};
constexpr Rgb kShoes{39, 40, 47};

using Pixels = std::array<uint8_t, PlayerSkin::kPixelBytes>;

// Points outside the picture are dropped, so the fill helpers may run over an edge. Pixel (8, 10)
// starts at byte (10 * 64 + 8) * 4 = 2592.
void putPixel(Pixels& px, int x, int y, Rgb c, uint8_t a)
{
    if (x < 0 || y < 0 || x >= PlayerSkin::kSize || y >= PlayerSkin::kSize)
        return;
    uint8_t* p = &px[(static_cast<size_t>(y) * PlayerSkin::kSize + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = a;
}

void fillRect(Pixels& px, int x, int y, int w, int h, Rgb c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            putPixel(px, i, j, c, 255);
}

// The six faces of a cuboid of width w, height h and depth d at texture origin (u, v).
void fillCuboid(Pixels& px, int u, int v, int w, int h, int d, Rgb c)
{
    // The unwrap covers 2 * (d + w) by d + h pixels, so an 8 x 12 x 4 body takes 24 x 16. The
    // corners beside the top and bottom faces stay unpainted.
    fillRect(px, u + d, v, w, d, c);             // top
    fillRect(px, u + d + w, v, w, d, c);         // bottom
    fillRect(px, u, v + d, d, h, c);             // right
    fillRect(px, u + d, v + d, w, h, c);         // front
    fillRect(px, u + d + w, v + d, d, h, c);     // left
    fillRect(px, u + 2 * d + w, v + d, w, h, c); // back
}

struct Rect {
    int x0, y0, x1, y1; // inclusive
};

// Each entry is the whole bounding rectangle of an unwrapped cuboid, including corners that no
// face uses.
constexpr Rect kBaseRects[6] = {
    {0, 0, 31, 15},   // head
    {16, 16, 39, 31}, // body
    {40, 16, 55, 31}, // right arm
    {0, 16, 15, 31},  // right leg
    {16, 48, 31, 63}, // left leg
    {32, 48, 47, 63}, // left arm
};

// A slim arm is 3 pixels wide, so its unwrap takes 2 * (4 + 3) = 14 columns, 40 to 53. Columns 54
// and 55 stay empty in rows 20 to 31, and these are the four corners of that strip.
constexpr int kSlimProbe[4][2] = {{54, 20}, {55, 20}, {54, 31}, {55, 31}};

// Reads up to row 31 of a 64-pixel-wide image without any check, so callers test the pointer and
// the size first. One non-zero alpha is enough to make the arms classic.
bool slimProbeEmpty(const uint8_t* rgba)
{
    for (const auto& p : kSlimProbe)
        if (rgba[(static_cast<size_t>(p[1]) * PlayerSkin::kSize + static_cast<size_t>(p[0])) * 4 + 3] != 0)
            return false;
    return true;
}

// Both blocks must lie fully inside the picture and must not overlap, as memcpy requires.
void copyBlock16(Pixels& px, int sx, int sy, int dx, int dy)
{
    for (int j = 0; j < 16; ++j)
        std::memcpy(&px[(static_cast<size_t>(dy + j) * PlayerSkin::kSize + static_cast<size_t>(dx)) * 4],
                    &px[(static_cast<size_t>(sy + j) * PlayerSkin::kSize + static_cast<size_t>(sx)) * 4], 16 * 4);
}

void fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
}

std::string lowerExtension(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    // tolower is undefined for negative char values, hence the unsigned char parameter. "Skin.PNG"
    // gives ".png", and a name without an extension gives an empty string.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

// Later fills paint over earlier ones, so each cuboid comes first and its details follow. Moving a
// cuboid below its details would wipe them out.
PlayerSkin PlayerSkin::makeDefault()
{
    PlayerSkin s;
    Pixels& px = s.pixels;
    fillCuboid(px, 0, 0, 8, 8, 8, kSkinTone);
    // Ten rows cover the 8 rows of the head's top face and the first two rows of its front.
    fillRect(px, 8, 0, 8, 10, kHair);
    fillRect(px, 0, 8, 8, 8, kHair);
    fillRect(px, 16, 8, 16, 8, kHair);
    fillRect(px, 8, 10, 2, 1, kHair);
    fillRect(px, 13, 10, 3, 1, kHair);
    // From column 32 on, this band is the head's overlay, so these three fills form a fringe in
    // front of the face.
    fillRect(px, 40, 8, 8, 1, kHair);
    fillRect(px, 40, 9, 2, 2, kHair);
    fillRect(px, 46, 9, 2, 1, kHair);
    fillRect(px, 10, 12, 1, 2, kEyes);
    fillRect(px, 14, 12, 1, 2, kEyes);
    fillRect(px, 12, 15, 2, 1, kMouth);
    fillCuboid(px, 16, 16, 8, 12, 4, kShirt);
    fillRect(px, 20, 20, 8, 1, kCollar);
    fillRect(px, 20, 21, 3, 1, kCollar);
    fillRect(px, 25, 21, 3, 1, kCollar);
    fillRect(px, 23, 21, 2, 6, kHair);
    fillRect(px, 23, 27, 1, 1, kHair);
    fillRect(px, 24, 27, 1, 2, kAccent);
    fillRect(px, 32, 20, 8, 12, kShirtBack);
    fillCuboid(px, 40, 16, 4, 12, 4, kSkinTone);
    fillCuboid(px, 32, 48, 4, 12, 4, kSkinTone);
    // The overlay cuboids are only 5 high against the arm's 12, which makes short sleeves. The
    // accent lines at rows 40 and 56 are the lowest sleeve rows on the front faces.
    fillCuboid(px, 40, 32, 4, 5, 4, kShirt);
    fillCuboid(px, 48, 48, 4, 5, 4, kShirt);
    fillRect(px, 44, 40, 4, 1, kAccent);
    fillRect(px, 52, 56, 4, 1, kAccent);
    fillCuboid(px, 0, 16, 4, 12, 4, kHair);
    fillCuboid(px, 16, 48, 4, 12, 4, kHair);
    // Four steps of 4 pixels go round all sides of both legs. Leg rows 20 to 23 stay dark, 24 to
    // 28 show skin, and 29 to 31 are covered by the shoes below.
    for (int i = 0; i < 4; ++i) {
        fillRect(px, 4 * i, 24, 4, 5, kSkinTone);
        fillRect(px, 16 + 4 * i, 56, 4, 5, kSkinTone);
    }
    fillRect(px, 0, 29, 16, 3, kShoes);
    fillRect(px, 16, 61, 16, 3, kShoes);
    s.normalizeBaseAlpha();
    return s;
}

// Changes only the fourth byte of each pixel. A transparent base pixel thus shows the colour
// stored under it.
void PlayerSkin::normalizeBaseAlpha()
{
    for (const Rect& r : kBaseRects)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4 + 3] = 255;
}

// Runs the same test that fromRgba uses to choose the model. Images of an unsupported size are
// never read and count as not slim.
bool PlayerSkin::likelySlim(const uint8_t* rgba, int32_t width, int32_t height)
{
    if (!rgba || width != kSize || (height != 32 && height != 64))
        return false;
    return slimProbeEmpty(rgba);
}

bool PlayerSkin::fromRgba(const uint8_t* rgba, int32_t width, int32_t height, PlayerSkin& out, std::string* error)
{
    if (!rgba || width != kSize || (height != 32 && height != 64)) {
        fail(error, kSizeError);
        return false;
    }
    PlayerSkin s;
    // A 32-row image fills only the upper half; the rest keeps the zeros, and so the transparency,
    // that the array starts with.
    std::memcpy(s.pixels.data(), rgba, static_cast<size_t>(height) * kSize * 4);
    // Must look at the untouched alpha, because normalizeBaseAlpha sets the probed pixels to 255
    // and every skin would then come out classic.
    s.model = slimProbeEmpty(rgba) ? Model::Slim : Model::Classic;
    // The old layout has a single arm and a single leg. The right leg at (0, 16) is copied to the
    // left leg at (16, 48), and the right arm at (40, 16) to the left arm at (32, 48), without
    // mirroring.
    if (height == 32) {
        copyBlock16(s.pixels, 0, 16, 16, 48);
        copyBlock16(s.pixels, 40, 16, 32, 48);
    }
    s.normalizeBaseAlpha();
    out = s;
    if (error)
        error->clear();
    return true;
}

bool PlayerSkin::loadPng(const std::string& path, PlayerSkin& out, std::string* error)
{
    if (lowerExtension(path) != ".png") {
        fail(error, kTypeError);
        return false;
    }
    std::error_code ec;
    // This overload reports a missing file through ec instead of throwing. The size limit below
    // applies before the buffer is allocated and keeps the later cast to int in range.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kMaxFileBytes) {
        fail(error, kFileError);
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream file(path, std::ios::binary);
    // Also fails when the file has become shorter since its size was taken.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        fail(error, kFileError);
        return false;
    }
    // stb reads other formats too; a skin must be a PNG.
    if (bytes.size() < sizeof kPngSignature || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        fail(error, kDecodeError);
        return false;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    const int len = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) {
        fail(error, kDecodeError);
        return false;
    }
    // Refused before decoding, so a header claiming a huge image allocates nothing.
    if (w != kSize || (h != 32 && h != 64)) {
        fail(error, kSizeError);
        return false;
    }
    // Four channels are requested whatever the file holds. A PNG without alpha gets 255 everywhere
    // and therefore loads with classic arms.
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
    if (!rgba) {
        fail(error, kDecodeError);
        return false;
    }
    const bool ok = fromRgba(rgba, w, h, out, error);
    // stb owns the decoded buffer, and it is released here whether or not fromRgba accepted it;
    // fromRgba has made its own copy.
    stbi_image_free(rgba);
    return ok;
}

std::array<uint8_t, 16> PlayerSkin::hash() const
{
    // The static runs sodium_init once, on the first call. It returns 1 if the library was already
    // set up, so that counts as ready too.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    std::array<uint8_t, 16> digest{};
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, digest.size());
    crypto_generichash_update(&st, pixels.data(), pixels.size());
    const uint8_t m = static_cast<uint8_t>(model);
    // With the model byte included, the same picture with slim and with classic arms gets two
    // different hashes.
    crypto_generichash_update(&st, &m, 1);
    crypto_generichash_final(&st, digest.data(), digest.size());
    return digest;
}

std::string PlayerSkin::hashHex() const
{
    static constexpr char kHex[] = "0123456789abcdef";
    const std::array<uint8_t, 16> d = hash();
    std::string s;
    s.reserve(32);
    for (uint8_t b : d) {
        // High half first, so byte 0x0A becomes "0a". Leading zeros stay and the text always has
        // 32 characters.
        s.push_back(kHex[b >> 4]);
        s.push_back(kHex[b & 15]);
    }
    return s;
}

// Sorts by whole rectangles, so unpainted corners count towards their layer too. For example, (40,
// 8) is Overlay, (60, 20) is Unused and (20, 50) is Base.
PlayerSkin::Layer PlayerSkin::pixelLayer(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return Layer::Unused;
    if (y < 16)
        return x < 32 ? Layer::Base : Layer::Overlay;
    if (y < 48) {
        if (x >= 56)
            return Layer::Unused;
        return y < 32 ? Layer::Base : Layer::Overlay;
    }
    // In the last 16 rows the base left leg and left arm lie in the middle, with their overlays on
    // either side.
    if (x >= 16 && x < 48)
        return Layer::Base;
    return Layer::Overlay;
}

} // namespace tevak2
