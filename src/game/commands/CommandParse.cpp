/*
 * Splits a typed line into words and turns words into numbers for the command handlers. Each
 * number parser answers false and leaves its output alone when a word is not wholly a usable
 * number, so a caller can refuse it or keep a default. Block positions go through the float
 * parser, so both share the "~" form and the same bound.
 */
#include "game/commands/Commands.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace tevak2::Commands {

namespace {
constexpr double kCommandCoordLimit = 30000000.0;
}

std::string lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::vector<std::string> tokenize(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

bool toInt(const std::string& word, int& out)
{
    if (word.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0')
        return false;
    // A number too large is capped, not refused: 3000000000 gives INT_MAX.
    out = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
    return true;
}

bool toFloat(const std::string& word, float& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool coordinate(const std::string& word, float base, float& out)
{
    // Read in double so that a bound like 30000001 is not rounded into range.
    double v = 0.0;
    const bool relative = !word.empty() && word[0] == '~';
    const std::string number = relative ? word.substr(1) : word;
    if (!(relative && number.empty())) {
        if (number.empty())
            return false;
        char* end = nullptr;
        v = std::strtod(number.c_str(), &end);
        if (end == number.c_str() || *end != '\0' || !std::isfinite(v))
            return false;
    }
    if (relative)
        v += base;
    // The bound is on the sum, so "~5" from 29999998 is refused.
    if (!std::isfinite(v) || std::fabs(v) > kCommandCoordLimit)
        return false;
    out = static_cast<float>(v);
    return true;
}

bool blockCoordinate(const std::string& word, float base, int& out)
{
    float v = 0.0f;
    if (!coordinate(word, base, v))
        return false;
    // Floor, not truncation: -0.5 lies in block -1, not 0.
    out = static_cast<int>(std::floor(v));
    return true;
}

} // namespace tevak2::Commands
