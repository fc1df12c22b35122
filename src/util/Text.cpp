/*
 * Turns short pieces of text into a comparable or readable form, byte by byte, and returns each
 * result as a new value.
 */
#include "util/Text.h"

#include <cctype>

namespace tevak2 {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string trimSpace(std::string_view text)
{
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    // For text that is all white space, a has already reached b, so this loop does not run and the
    // result is empty.
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    return std::string(text.substr(a, b - a));
}

std::string squashName(std::string_view name)
{
    std::string out;
    // std::tolower is undefined for negative values, hence the step through unsigned char.
    for (const char c : name)
        if (c != ' ' && c != '-' && c != '_')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

std::string decodeUriComponent(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "%" without two hex digits behind it is copied as it stands; in "%4" i + 2 equals the
        // size. "%41" gives 4 * 16 + 1 = 65, the letter "A".
        if (c == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 && hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else if (c == '+') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace tevak2
