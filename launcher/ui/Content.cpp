/*
 * Gives the launcher its built-in pictures and fonts as spans over bytes linked into the
 * executable, and checks that the content is usable. Each asset lies between a start and an end
 * symbol, so its span needs no copy and no release. The check stops at the first failure and
 * returns its reason.
 */
#include "ui/Content.h"

#include <stb_image.h>

extern "C" {
extern const unsigned char tevak2_splash_0[];
extern const unsigned char tevak2_splash_0_end[];
extern const unsigned char tevak2_splash_1[];
extern const unsigned char tevak2_splash_1_end[];
extern const unsigned char tevak2_font_regular[];
extern const unsigned char tevak2_font_regular_end[];
extern const unsigned char tevak2_font_bold[];
extern const unsigned char tevak2_font_bold_end[];
}

namespace tevak2::launcher {

namespace {

// end is one past the last byte, so the difference is the size; both must belong to the same
// asset.
std::span<const unsigned char> between(const unsigned char* begin, const unsigned char* end) {
    return {begin, static_cast<size_t>(end - begin)};
}

}  // namespace

const std::string_view VERSION = "0.1.196";

const Splash SPLASHES[2] = {
    {"Underwater Village", between(tevak2_splash_0, tevak2_splash_0_end)},
    {"A Ribbon in the Deep", between(tevak2_splash_1, tevak2_splash_1_end)},
};

std::span<const unsigned char> regularFontData() { return between(tevak2_font_regular, tevak2_font_regular_end); }
std::span<const unsigned char> boldFontData() { return between(tevak2_font_bold, tevak2_font_bold_end); }

Status verifyContentOf(std::span<const Splash> splashes, std::string_view notes, std::string_view version) {
    for (const Splash& s : splashes) {
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(s.image.data(), static_cast<int>(s.image.size()), &w, &h,
                                                &channels, 4);
        if (!pixels) {
            const char* reason = stbi_failure_reason();
            return makeError(reason ? reason : "the splash image could not be decoded");
        }
        // Only the dimensions matter here, so the pixels are freed before the size test can
        // return.
        stbi_image_free(pixels);
        if (w < 1000 || h < 400) return makeError("Invalid splash dimensions");
    }
    // The version may stand anywhere in the notes, so raising VERSION also needs its number
    // written there.
    if (notes.find(version) == std::string_view::npos) return makeError("Missing launcher release notes");
    return success();
}

Status verify_content() { return verifyContentOf(SPLASHES, RELEASE_NOTES, VERSION); }

}  // namespace tevak2::launcher
