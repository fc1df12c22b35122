#pragma once

// Small text helpers that several libraries share.

#include <string>
#include <string_view>

namespace tevak2 {

// The value of one hex digit (0-9, a-f, A-F); -1 for any other character.
int hexDigitValue(char c);

// The text without the white space (as std::isspace reads it) at either end.
std::string trimSpace(std::string_view text);

// Lower case without spaces, hyphens and underscores, so that a name matches
// however it is written ("Wall Jump", "wall-jump", "WALL_JUMP").
std::string squashName(std::string_view name);

// Percent-decodes a link: "%" and two hex digits become that byte, "+" a space.
std::string decodeUriComponent(const std::string& text);

} // namespace tevak2
