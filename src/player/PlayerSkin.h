#pragma once

// The picture that dresses a player model: 64 x 64 RGBA pixels in the
// box-unwrap layout of the six body cuboids, a base layer and an overlay, and
// whether the arms are slim. Imported from PNG files (the old 64 x 32 layout
// too) and identified by a content hash in the skin library, the network skin
// exchange and the renderer's cache. Plain value; main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

struct PlayerSkin {
    enum class Model : uint8_t { Classic = 0, Slim = 1 };
    enum class Layer : uint8_t { Unused = 0, Base = 1, Overlay = 2 };

    static constexpr int kSize = 64;
    static constexpr size_t kPixelBytes = kSize * kSize * 4;
    static constexpr uint64_t kMaxFileBytes = 4u * 1024u * 1024u;

    // Rows from the top; pixel (x, y) starts at byte (y * 64 + x) * 4.
    std::array<uint8_t, kPixelBytes> pixels{};
    Model model = Model::Classic;

    static PlayerSkin makeDefault();
    // Every pixel of the six base rectangles becomes opaque; colours stay.
    void normalizeBaseAlpha();
    // The four alpha bytes that a slim right arm leaves empty are all zero.
    static bool likelySlim(const uint8_t* rgba, int32_t width, int32_t height);
    // A 64 x 64 or 64 x 32 RGBA image; false with the reason, out unchanged.
    static bool fromRgba(const uint8_t* rgba, int32_t width, int32_t height, PlayerSkin& out, std::string* error);
    // A ".png" file of at most 4 MiB; false with the reason, out unchanged.
    static bool loadPng(const std::string& path, PlayerSkin& out, std::string* error);
    static bool loadPng(const std::string& path, PlayerSkin& out, std::string& error)
    {
        return loadPng(path, out, &error);
    }
    // BLAKE2b, 16-byte digest, over the pixel bytes and then the model byte.
    std::array<uint8_t, 16> hash() const;
    std::string hashHex() const;
    // The skin library (the "skins" folder of the save folder) joined with the
    // last component of name: no name reaches outside the library.
    static std::string libraryPath(const std::string& name);
    // Removes the temporaries ("<hash>.png.tmp") that writes killed before
    // their rename left in the library; the number removed.
    static int removeLeftTemporaries();
    // Stores the skin as hashHex + ".png" unless that file exists; outName gets
    // the file name alone. False with the reason, outName untouched.
    bool saveToLibrary(std::string& outName, std::string* error) const;
    static Layer pixelLayer(int32_t x, int32_t y);
};

} // namespace tevak2
