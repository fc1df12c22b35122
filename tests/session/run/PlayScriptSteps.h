#pragma once

// What the scripted play tests share: the keys they press, the chat they read
// and the captures they compare.

#include "session/Session.h"

#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace tevak2::playsteps {

inline constexpr int kSpace = 32;
inline constexpr int kT = 84;
inline constexpr int kEnter = 257;
inline constexpr int kEscape = 256;
inline constexpr int kKeyTabForSearch = 258;

inline bool chatHas(const Session& s, const std::string& text)
{
    for (const Chat::Line& l : s.chat.lines)
        if (l.text == text)
            return true;
    return false;
}

// Pixels of the middle third of two same-sized captures that differ clearly.
inline int changedMiddlePixels(const std::string& a, const std::string& b)
{
    int wa = 0, ha = 0, wb = 0, hb = 0, n = 0;
    unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &n, 3);
    unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &n, 3);
    int changed = -1;
    if (pa != nullptr && pb != nullptr && wa == wb && ha == hb) {
        changed = 0;
        for (int y = ha / 3; y < 2 * ha / 3; ++y)
            for (int x = wa / 3; x < 2 * wa / 3; ++x) {
                const unsigned char* qa = pa + 3 * (y * wa + x);
                const unsigned char* qb = pb + 3 * (y * wa + x);
                changed += std::abs(qa[0] - qb[0]) + std::abs(qa[1] - qb[1]) + std::abs(qa[2] - qb[2]) > 40 ? 1 : 0;
            }
    }
    stbi_image_free(pa);
    stbi_image_free(pb);
    // Counted as pixels of a 1280 x 720 frame, so the thresholds hold at any window size.
    if (changed > 0)
        changed = static_cast<int>(static_cast<int64_t>(changed) * 1280 * 720 / (static_cast<int64_t>(wa) * ha));
    return changed;
}

// Opens the chat at pass f0, types the line at f0 + 2 and sends it at f0 + 3.
inline void typeChatCommand(Input& in, int f, int f0, const std::string& line)
{
    if (f == f0)
        in.scripted.keys[kT] = 1;
    if (f == f0 + 2)
        for (char c : line)
            in.onChar(static_cast<unsigned>(c));
    if (f == f0 + 3)
        in.onKey(kEnter, 1, 0);
}

} // namespace tevak2::playsteps
