#pragma once
#include <string>
#include <string_view>

namespace tevak2::launcher {

bool validUtf8(std::string_view bytes);
// Replaces every invalid byte sequence with U+FFFD.
std::string lossyUtf8(std::string_view bytes);
// Six random ASCII letters and digits, for names of temporary objects.
std::string randomSuffix();

}  // namespace tevak2::launcher
