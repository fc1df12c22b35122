/*
 * Moves players to a position, to a target or to another dimension. cmdTp tells its forms apart by
 * the number of words, and cmdDimension takes a name or an id. Moves that involve targets go out
 * as a TargetCommandRequest through Commands::dispatchTarget; the plain ones use the callbacks of
 * the context, which may be unset.
 */
#include "game/commands/CommandHandlers.h"
#include "game/commands/Commands.h"

#include <algorithm>
#include <string>

namespace tevak2 {

namespace {
constexpr int kLastTravelDim = 14;

// A whole decimal integer written plainly, without its sign "+" or leading
// zeros, however long: the id a refusal names is the number that was meant.
std::string plainInteger(const std::string& digits)
{
    const bool negative = !digits.empty() && digits[0] == '-';
    const size_t start = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    // The search starts past the sign: "+0099" gives "99" and "-007" gives "-7". If only zeros are
    // found, even in "-0", the answer is "0".
    const size_t first = digits.find_first_not_of('0', start);
    if (first == std::string::npos)
        return "0";
    return (negative ? "-" : "") + digits.substr(first);
}
} // namespace

void cmdTp(const CommandWords& t, CommandCtx& ctx)
{
    TargetCommandRequest r;
    if (t.size() == 4 || t.size() == 5) {
        const glm::vec3 feet = ctx.player != nullptr ? ctx.player->pos : glm::vec3(0.0f);
        glm::vec3 at(0.0f);
        for (int a = 0; a < 3; ++a) {
            // The position is the last three words, with or without a target before them. "~"
            // counts from the player in the context even when a target is named.
            if (!Commands::coordinate(t[t.size() - 3 + static_cast<size_t>(a)], feet[a], at[a])) {
                ctx.reply("bad coordinates");
                return;
            }
        }
        if (t.size() == 5) {
            r.kind = TargetCommandKind::TeleportPosition;
            r.targets = t[1];
            r.position = at;
            Commands::dispatchTarget(ctx, r);
        } else if (ctx.teleport) {
            ctx.teleport(at);
            ctx.reply("Teleported");
        } else {
            ctx.reply("teleport unavailable here");
        }
        return;
    }
    if (t.size() == 2 || t.size() == 3) {
        r.kind = TargetCommandKind::TeleportTarget;
        // A single word is the destination and "@s" fills in the target; with two, the target
        // comes first.
        r.targets = t.size() == 2 ? std::string("@s") : t[1];
        r.destinationTarget = t.back();
        Commands::dispatchTarget(ctx, r);
        return;
    }
    ctx.reply("usage: /tp [target] <x> <y> <z>  or /tp [target] <destination>");
}

void cmdDimension(const CommandWords& t, CommandCtx& ctx)
{
    const std::string w = t.size() >= 2 ? Commands::lowered(t[1]) : std::string();
    int id = -1;
    bool named = false;
    static const char* const kLatteWords[] = {"latte", "liminal_latte", "cirrus", "chicken_stars"};
    for (const char* x : kLatteWords)
        if (w == x) {
            id = 11;
            named = true;
        }
    if (w == "crucible" || w == "crucible_labs") {
        id = 14;
        named = true;
    }
    if (!named) {
        const bool digits = !w.empty() && std::all_of(w.begin() + (w[0] == '-' || w[0] == '+' ? 1 : 0), w.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || !Commands::toInt(w, id)) {
            ctx.reply("usage: /dimension <id 0..14>");
            return;
        }
        // toInt caps a huge number at INT_MAX, so it still fails this range test. The reply is
        // built from the typed word and not from the capped id.
        if (id < 0 || id > kLastTravelDim) {
            ctx.reply("unknown or unavailable dimension id: " + plainInteger(w));
            return;
        }
    }
    if (t.size() >= 3) {
        TargetCommandRequest r;
        r.kind = TargetCommandKind::Dimension;
        r.targets = t[2];
        r.value = id;
        Commands::dispatchTarget(ctx, r);
        return;
    }
    // An unset callback and a refused journey get the same reply; travelAsksHost changes only the
    // wording of success.
    if (ctx.travelToDimension && ctx.travelToDimension(id))
        ctx.reply((ctx.travelAsksHost ? "Asked the host for dimension " : "Travelled to dimension ") +
                  std::to_string(id));
    else
        ctx.reply("unknown or unavailable dimension id: " + std::to_string(id));
}

} // namespace tevak2
