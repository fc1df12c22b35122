#include "game/commands/Commands.h"

#include <cctype>
#include <cstdio>

namespace tevak2::Commands {

// No verb is known until the command interpreter lands: every line is unknown.
void run(const std::string& line, CommandCtx& ctx)
{
    std::string verb = line;
    if (!verb.empty() && verb[0] == '/')
        verb.erase(0, 1);
    const size_t blank = verb.find_first_of(" \t");
    if (blank != std::string::npos)
        verb.resize(blank);
    for (char& c : verb)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ctx.out.push_back("Unknown command: /" + verb + "  (try /help)");
}

bool guestSafe(const std::string&)
{
    return false;
}

Suggestions suggest(const std::string&, int cursor)
{
    return {{}, cursor, 0};
}

std::string timeScaleText(float scale)
{
    if (!(scale > 0.0f))
        return "frozen";
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(scale));
    std::string out = text;
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    return out + "x";
}

} // namespace tevak2::Commands
