#pragma once
// What the launcher carries inside itself: its version, the splash scenes and
// the release notes, and the check that they are sound.
#include <span>
#include <string_view>

#include "runtime/Error.h"

namespace tevak2::launcher {

struct Splash {
    std::string_view title;
    std::span<const unsigned char> image;  // an encoded JPEG or PNG
};

extern const std::string_view VERSION;
extern const Splash SPLASHES[2];
extern const std::string_view RELEASE_NOTES;

// DejaVu Sans faces, for the window's text.
std::span<const unsigned char> regularFontData();
std::span<const unsigned char> boldFontData();

Status verify_content();
// The same check over any content, so tests can feed broken pieces.
Status verifyContentOf(std::span<const Splash> splashes, std::string_view notes, std::string_view version);

}  // namespace tevak2::launcher
