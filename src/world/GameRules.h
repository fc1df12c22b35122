#pragma once

// The rules of one world that commands change and the level file keeps.
// The record with its defaults, and the reader and setter the commands and the
// game-rules menu share.

#include <cstdint>
#include <string>
#include <string_view>

namespace tevak2 {

struct GameRules {
    bool spawnMobs = true;
    bool freezeTime = false;
    int32_t creativeBlockBreakingSpeed = 4; // ticks of 1/20 s between held creative breaks

    static constexpr int kCount = 3;
    static constexpr const char* names[kCount] = {"do_mob_spawning", "freeze_time", "creative_block_breaking_speed"};
    static constexpr const char* labels[kCount] = {"Do Mob Spawning", "Freeze Time", "Creative Block Breaking Speed"};

    bool operator==(const GameRules& o) const
    {
        return spawnMobs == o.spawnMobs && freezeTime == o.freezeTime &&
               creativeBlockBreakingSpeed == o.creativeBlockBreakingSpeed;
    }

    // "true"/"false" for rules 0 and 1, the decimal speed for any other index.
    std::string value(int index) const
    {
        if (index == 0 || index == 1)
            return (index == 0 ? spawnMobs : freezeTime) ? "true" : "false";
        return std::to_string(creativeBlockBreakingSpeed);
    }

    // Rules 0 and 1 take "true" or "false", rule 2 a non-negative decimal integer
    // in the int range; false, and nothing changes, for anything else.
    bool set(int index, const std::string& text)
    {
        if (index == 0 || index == 1) {
            if (text != "true" && text != "false")
                return false;
            (index == 0 ? spawnMobs : freezeTime) = text == "true";
            return true;
        }
        return index == 2 && parseCount(text, creativeBlockBreakingSpeed);
    }

    // The whole text as a decimal integer in the int range that is not negative
    // ("-0" is zero); false, and out untouched, for anything else (an empty text,
    // a plus sign, a space, a negative value).
    static bool parseCount(const std::string& text, int32_t& out)
    {
        const bool minus = !text.empty() && text[0] == '-';
        const std::string_view digits = std::string_view(text).substr(minus ? 1 : 0);
        if (digits.empty())
            return false;
        int64_t v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
            if (v > INT32_MAX)
                return false;
        }
        if (minus && v != 0)
            return false;
        out = static_cast<int32_t>(v);
        return true;
    }
};

} // namespace tevak2
