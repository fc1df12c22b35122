// The chat commands' no-op bodies until the chat commands land.

#include "game/commands/Commands.h"

#include <cctype>

namespace tevak2 {

TargetCommandResult executeTargetCommand(const TargetCommandRequest&, uint8_t /*issuer*/, Dimension&, DimId,
                                         const glm::vec3& /*origin*/)
{
    return {};
}

namespace Commands {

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

bool summon(EntityManager& /*entities*/, const std::string& /*name*/, const glm::vec3& /*pos*/)
{
    return false;
}

} // namespace Commands

} // namespace tevak2
