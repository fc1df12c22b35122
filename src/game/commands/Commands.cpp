#include "game/commands/Commands.h"

#include <cstdio>

namespace tevak2::Commands {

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
