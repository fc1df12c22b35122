/*
 * Runs the verbs for the time of day, the weather, the time speed and tornadoes. Each handler
 * works on a part of the context that may be absent (the weather, the clock or the startTornado
 * callback) and refuses when it is. The words a handler uses are checked before anything is
 * changed, so a bad one leaves the world as it was. The time speed is worded by one formatter,
 * which other code reaches as Commands::timeScaleText.
 */
#include "game/commands/CommandHandlers.h"
#include "game/commands/Commands.h"

#include "world/WorldClock.h"
#include "world/dynamics/Tornado.h"
#include "world/dynamics/Weather.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tevak2 {

namespace {

// Turns ticks into a fraction of a day: 6000 / 24000 is 0.25, the same as "day".
constexpr float kTicksPerDay = 24000.0f;
constexpr float kWeatherHoldSeconds = 30.0f;
constexpr float kMaxTimeSpeed = 1000.0f;
constexpr uint8_t kRandomTornadoKind = static_cast<uint8_t>(TornadoKind::Random);

const char* const kTimeSpeedUsage =
    "usage: /timespeed <0..1000|1/4|reset|freeze> [player|world]  /timespeed player <on|off>";

// Trailing zeros go first, then a bare point: 0.25 gives "0.25x" and 100 gives "100x", as the
// point keeps the loop away from the zeros of 100. The negated test sends NaN to "frozen" too.
std::string timeScaleTextImpl(float scale)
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

// Needs a clock; cmdTimeSpeed has refused a null one before it calls here.
void replyTimeSpeed(CommandCtx& ctx)
{
    const WorldClock& c = *ctx.clock;
    ctx.reply("Time speed: " + timeScaleTextImpl(c.scale) +
              (c.affectPlayer ? " (world and you)" : " (world only, you move at normal speed)"));
    if (c.scale > 24.0f)
        ctx.reply("Mobs and drops top out near 24x at 60 fps; water, fire, crops and the sun keep the full speed.");
}

// A speed word as the player types it: "4", "4x", "x4", "50%", "1/4".
bool parseSpeed(std::string text, float& out)
{
    // One "x" is dropped from one end, so "1/4x" works too; a lone "x" stays and fails as a
    // number. Only the small letter matches, so the caller lower-cases first.
    if (text.size() >= 2 && text.back() == 'x')
        text.pop_back();
    else if (text.size() >= 2 && text.front() == 'x')
        text.erase(0, 1);
    float v = 0.0f;
    if (text.size() >= 2 && text.back() == '%') {
        if (!Commands::toFloat(text.substr(0, text.size() - 1), v))
            return false;
        v /= 100.0f;
    } else if (const size_t slash = text.find('/'); slash != std::string::npos) {
        float num = 0.0f;
        float den = 0.0f;
        // The divisor must be above zero, which refuses "1/0" and "1/-4".
        if (!Commands::toFloat(text.substr(0, slash), num) || !Commands::toFloat(text.substr(slash + 1), den) ||
            !(den > 0.0f))
            return false;
        v = num / den;
    } else if (!Commands::toFloat(text, v)) {
        return false;
    }
    out = v;
    // The output is already written here, so it counts only when the answer is true. A quotient
    // can overflow to infinity, hence the finite test.
    return std::isfinite(v) && v >= 0.0f && v <= kMaxTimeSpeed;
}

} // namespace

void cmdTime(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() < 2) {
        ctx.reply("usage: /time <day|night|noon|midnight|set N>");
        return;
    }
    const std::string w = Commands::lowered(t[1]);
    // -1 marks an unread time. After "set", a number up to 1 is a fraction of the day and a larger
    // one is ticks, so 0.5 and 12000 both mean noon.
    float v = -1.0f;
    if (w == "day")
        v = 0.25f;
    else if (w == "noon")
        v = 0.5f;
    else if (w == "night")
        v = 0.75f;
    else if (w == "midnight")
        v = 0.0f;
    else if (w == "set" && t.size() >= 3 && Commands::toFloat(t[2], v))
        v = v > 1.0f ? v / kTicksPerDay : v;
    else
        v = -1.0f;
    if (!(v >= 0.0f) || ctx.weather == nullptr) {
        ctx.reply("bad time");
        return;
    }
    // Only the fraction is kept, so later days fold back: 30000 ticks are 1.25 days and give 0.25,
    // while "set 1" gives 0, midnight.
    ctx.weather->timeOfDay = v - std::floor(v);
    ctx.reply("Time set");
}

void cmdWeather(const CommandWords& t, CommandCtx& ctx)
{
    const std::string w = t.size() >= 2 ? Commands::lowered(t[1]) : std::string();
    const bool clear = w == "clear" || w == "sun";
    const bool rain = w == "rain" || w == "storm";
    if ((!clear && !rain) || ctx.weather == nullptr) {
        ctx.reply("usage: /weather <clear|rain>");
        return;
    }
    ctx.weather->raining = rain;
    // Set together with the state, so the time left from the previous weather does not carry over.
    ctx.weather->changeTimer = kWeatherHoldSeconds;
    ctx.reply(rain ? "Weather: rain" : "Weather: clear");
}

void cmdTimeSpeed(const CommandWords& t, CommandCtx& ctx)
{
    if (ctx.clock == nullptr) {
        ctx.reply("Only the host can change the time speed.");
        return;
    }
    WorldClock& clock = *ctx.clock;
    if (t.size() < 2) {
        replyTimeSpeed(ctx);
        ctx.reply(kTimeSpeedUsage);
        return;
    }
    const std::string first = Commands::lowered(t[1]);
    // This form changes whether the player is affected and leaves the speed alone; without a third
    // word it toggles.
    if (first == "me" || first == "self" || first == "player") {
        const std::string sw = t.size() >= 3 ? Commands::lowered(t[2]) : std::string("toggle");
        if (sw == "1" || sw == "on" || sw == "yes" || sw == "true")
            clock.affectPlayer = true;
        else if (sw == "off" || sw == "false" || sw == "0" || sw == "no")
            clock.affectPlayer = false;
        else if (sw == "toggle")
            clock.affectPlayer = !clock.affectPlayer;
        else {
            ctx.reply(kTimeSpeedUsage);
            return;
        }
        replyTimeSpeed(ctx);
        return;
    }
    // Speed and follow are gathered in locals and stored together at the end, so a bad mode word
    // changes neither.
    float speed = 0.0f;
    bool follow = clock.affectPlayer;
    if (first == "stop" || first == "pause" || first == "freeze" || first == "frozen") {
        speed = 0.0f;
    } else if (first == "reset" || first == "normal" || first == "default") {
        // A reset also leaves the player out, but a mode word after it still decides: "reset
        // player" gives speed 1 with the player included.
        speed = 1.0f;
        follow = false;
    } else if (!parseSpeed(first, speed)) {
        ctx.reply("bad speed '" + t[1] + "': use 0 (freeze) to 1000, e.g. 0.25, 1/4, 4x");
        return;
    }
    if (t.size() >= 3) {
        const std::string mode = Commands::lowered(t[2]);
        if (mode == "player" || mode == "all" || mode == "everything" || mode == "me")
            follow = true;
        else if (mode == "world" || mode == "worldonly")
            follow = false;
        else {
            ctx.reply(kTimeSpeedUsage);
            return;
        }
    }
    clock.scale = speed;
    clock.affectPlayer = follow;
    replyTimeSpeed(ctx);
}

void cmdTornado(const CommandWords& t, CommandCtx& ctx)
{
    if (!ctx.startTornado) {
        ctx.reply("tornado unavailable here");
        return;
    }
    const char* usage = "usage: /tornado [ef0..ef5] [type] [x y z]";
    int category = -1;
    int kind = -1;
    size_t i = 1;
    if (t.size() != 4) {
        // Words are options until exactly three are left, and those are the position. In "/tornado
        // ef3 10 64 10" one option is read before the coordinates; "/tornado 1 2 3" is all
        // position, with no category.
        while (i < t.size() && t.size() - i != 3) {
            const std::string w = Commands::lowered(t[i]);
            const std::string digit = w.size() == 3 && w.rfind("ef", 0) == 0 ? w.substr(2) : w;
            // "ef3" and "3" both give category 3. Once a category is set, another digit is looked
            // up as a kind, and a second kind gets the usage.
            if (category < 0 && digit.size() == 1 && digit[0] >= '0' && digit[0] <= '5') {
                category = digit[0] - '0';
            } else {
                TornadoKind k = TornadoKind::Random;
                if (kind >= 0 || !parseTornadoKind(t[i], k)) {
                    ctx.reply(usage);
                    return;
                }
                kind = static_cast<int>(k);
            }
            ++i;
        }
    }
    // Without coordinates the tornado starts from the player's position, or the origin when there
    // is no player; "~" counts from the same point.
    glm::vec3 at = ctx.player != nullptr ? ctx.player->pos : glm::vec3(0.0f);
    const glm::vec3 feet = at;
    if (t.size() - i == 3) {
        for (int a = 0; a < 3; ++a) {
            if (!Commands::coordinate(t[i + static_cast<size_t>(a)], feet[a], at[a])) {
                ctx.reply("bad tornado coordinates");
                return;
            }
        }
    }
    // The defaults are filled in only now, since -1 was needed above to notice a repeated option:
    // category 2 and the random kind.
    const uint8_t cat = static_cast<uint8_t>(category < 0 ? 2 : category);
    const uint8_t k = static_cast<uint8_t>(kind < 0 ? kRandomTornadoKind : kind);
    if (!ctx.startTornado(at, cat, k)) {
        ctx.reply("Only the host can start tornadoes in the Overworld");
        return;
    }
    ctx.reply("Started EF" + std::to_string(cat) + " " + (k == kRandomTornadoKind ? std::string("random-variant") : std::string(tornadoKindName(static_cast<TornadoKind>(k)))) + " tornado; its path crosses " +
              std::to_string(static_cast<int>(std::floor(at.x))) + ", " + std::to_string(static_cast<int>(std::floor(at.y))) +
              ", " + std::to_string(static_cast<int>(std::floor(at.z))));
}

std::string Commands::timeScaleText(float scale)
{
    return timeScaleTextImpl(scale);
}

} // namespace tevak2
