/*
 * Runs the verbs that change a player's own state: body attributes, view angles, effects, stat
 * levels and difficulty. A handler lower-cases the word that picks the case, checks its input,
 * then writes to the player and replies with the result. Attribute writes are followed by
 * refreshAttributes and stat writes by applyStatBonuses, so that what depends on them is brought
 * up to date. An effect for named targets is not applied here but sent as a request through
 * Commands::dispatchTarget. The context must hold a player, since the handlers dereference it
 * directly.
 */
#include "game/commands/CommandHandlers.h"
#include "game/commands/Commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

struct AttributeWord {
    const char* word;
    AttributeId id;
};
// Tried after the defined names, so an entry here cannot take over a word that is already an
// attribute's name.
const AttributeWord kAttributeExtraWords[] = {
    {"size", AttributeId::Scale},          {"reach", AttributeId::BlockReach},
    {"speed", AttributeId::MovementSpeed}, {"jump", AttributeId::JumpStrength},
    {"step", AttributeId::StepHeight},     {"health", AttributeId::MaxHealth},
    {"knockback", AttributeId::KnockbackResistance},
};

// %g drops trailing zeros and keeps six significant digits: 90 reads "90" and 12.3456789 reads
// "12.3457".
std::string angleText(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Brings an angle into the range above -180 up to and including 180. fmod leaves less than a full
// turn either way, so one correction is enough: 270 gives -90, and -540 leaves -180, which becomes
// 180.
float wrapYaw(float v)
{
    float r = std::fmod(v, 360.0f);
    if (r > 180.0f)
        r -= 360.0f;
    if (r <= -180.0f)
        r += 360.0f;
    return r;
}

// The yaw, pitch and rotation forms; they never touch the body attributes.
void attributeAngles(const CommandWords& t, CommandCtx& ctx, const std::string& word, const std::string& op)
{
    Player& p = *ctx.player;
    const bool both = word == "rot" || word == "rotation";
    const bool doYaw = both || word == "yaw";
    const bool doPitch = both || word == "pitch";
    const std::string usage = both ? "usage: /attribute rotation get|set <yaw> <pitch>|add <dyaw> <dpitch>|reset"
                                   : "usage: /attribute " + word + " get|set <deg|~deg>|add <deg>|reset";
    // Both start from the current view, so an angle that is not named is written back as it was,
    // and "get" reaches the reply with nothing changed.
    float yaw = p.camera.yaw;
    float pitch = p.camera.pitch;
    if (op == "reset") {
        if (doYaw)
            yaw = -90.0f;
        if (doPitch)
            pitch = 0.0f;
    } else if (op == "set" || op == "add") {
        // Verb, attribute and operation come first, then one angle or, for rotation, two; a
        // missing or extra word gets the usage.
        if (t.size() != (both ? 5u : 4u)) {
            ctx.reply(usage);
            return;
        }
        // The token is read against zero and the current angle added here, because "add" counts
        // from it with or without "~". With yaw at 170, "add 20" and "set ~20" both give 190,
        // which is later wrapped to -170.
        auto angle = [&](const std::string& token, float current, float& out) {
            float v = 0.0f;
            if (!Commands::coordinate(token, 0.0f, v))
                return false;
            out = (op == "add" || token[0] == '~') ? current + v : v;
            return true;
        };
        // For rotation, yaw takes word 3 and pitch word 4; for pitch alone the yaw test is skipped
        // and next is still 3.
        size_t next = 3;
        if (doYaw && !angle(t[next++], p.camera.yaw, yaw)) {
            ctx.reply(usage);
            return;
        }
        if (doPitch && !angle(t[next], p.camera.pitch, pitch)) {
            ctx.reply(usage);
            return;
        }
        // Only the angle named is brought into range: the view's own yaw runs
        // past a turn as the mouse moves it.
        if (doYaw)
            yaw = wrapYaw(yaw);
        if (doPitch)
            pitch = std::clamp(pitch, -89.0f, 89.0f);
    } else if (op != "get") {
        ctx.reply(usage);
        return;
    }
    p.camera.yaw = yaw;
    p.camera.pitch = pitch;
    if (both)
        ctx.reply("rotation = " + angleText(yaw) + " " + angleText(pitch));
    else if (doYaw)
        ctx.reply("yaw = " + angleText(yaw));
    else
        ctx.reply("pitch = " + angleText(pitch));
}

} // namespace

// Compares exactly, so the caller lower-cases first and must test for COUNT before using the
// result as an index.
AttributeId parseAttribute(const std::string& word)
{
    for (int i = 0; i < kAttributeCount; ++i)
        if (word == attributeDef(static_cast<AttributeId>(i)).name)
            return static_cast<AttributeId>(i);
    for (const AttributeWord& w : kAttributeExtraWords)
        if (word == w.word)
            return w.id;
    return AttributeId::COUNT;
}

std::string attributeText(float value)
{
    return angleText(value);
}

// To be called after a write to the attributes. The eye height is taken for the present sneaking
// state once the body shape is refreshed, and is in place before the camera is synced.
void refreshAttributes(Player& player)
{
    player.refreshBodyShape();
    player.eyeHeight = player.modeEyeHeight(player.sneaking);
    player.syncCamera();
    player.applyStatBonuses();
}

void cmdAttribute(const CommandWords& t, CommandCtx& ctx)
{
    Player& p = *ctx.player;
    const std::string word = t.size() >= 2 ? Commands::lowered(t[1]) : std::string();
    // A missing operation reads as "get", so "/attribute size" prints the value.
    const std::string op = t.size() >= 3 ? Commands::lowered(t[2]) : std::string("get");
    if (word.empty() || word == "list") {
        for (int i = 0; i < kAttributeCount; ++i) {
            const AttributeDef& d = attributeDef(static_cast<AttributeId>(i));
            ctx.reply(std::string(d.name) + " = " + attributeText(p.attributes.v[static_cast<size_t>(i)]) + "  (" +
                      d.description + ", default " + attributeText(d.def) + ")");
        }
        ctx.reply("rotation = " + angleText(p.camera.yaw) + " " + angleText(p.camera.pitch));
        return;
    }
    if (word == "reset") {
        p.attributes.reset();
        refreshAttributes(p);
        ctx.reply("All attributes reset");
        return;
    }
    // The angles live in the camera and not in the attribute array, so they branch off before the
    // name lookup and the refresh.
    if (word == "yaw" || word == "pitch" || word == "rot" || word == "rotation") {
        attributeAngles(t, ctx, word, op);
        return;
    }
    const AttributeId id = parseAttribute(word);
    if (id == AttributeId::COUNT) {
        ctx.reply("unknown attribute: " + t[1] + "  (try /attribute list)");
        return;
    }
    const AttributeDef& d = attributeDef(id);
    // A reference into the player's array: the writes below change the player at once, and the
    // last reply shows the stored value.
    float& value = p.attributes.v[static_cast<size_t>(id)];
    if (op == "reset") {
        value = d.def;
    } else if (op == "set" || op == "add") {
        float parsed = 0.0f;
        // Only "set" passes the current value as the base for "~". For "add" the base is zero
        // because the current value is added below; otherwise "add ~2" would count it twice.
        if (t.size() != 4 || !Commands::coordinate(t[3], op == "set" ? value : 0.0f, parsed)) {
            ctx.reply("usage: /attribute " + std::string(d.name) + " " + op + " <value|~delta>  (" + attributeText(d.min) +
                      " .. " + attributeText(d.max) + ")");
            return;
        }
        const float result = op == "add" ? value + parsed : parsed;
        if (!std::isfinite(result)) {
            ctx.reply("bad value: " + t[3]);
            return;
        }
        // A value out of range is pulled to the nearest limit and still stored, with an extra
        // reply to say so.
        const float clamped = std::clamp(result, d.min, d.max);
        if (clamped != result)
            ctx.reply("clamped to " + attributeText(d.min) + " .. " + attributeText(d.max));
        value = clamped;
    } else if (op != "get") {
        ctx.reply("usage: /attribute " + std::string(d.name) + " get|set <value>|add <delta>|reset");
        return;
    }
    refreshAttributes(p);
    ctx.reply(std::string(d.name) + " = " + attributeText(value));
}

// The fixed words come first and so win over a display name. The rest are matched against
// effectName in lower case with spaces as underscores, so a name of two words can be typed as one.
int parseEffect(const std::string& word)
{
    std::string w = Commands::lowered(word);
    std::replace(w.begin(), w.end(), ' ', '_');
    struct FixedWord {
        const char* word;
        int value;
    };
    static const FixedWord kFixed[] = {{"cancer", 0},     {"poison", 1},   {"regen", 2},      {"regeneration", 2},
                                       {"speed", 3},      {"strength", 4}, {"resistance", 5}, {"resist", 5},
                                       {"levitation", 6}, {"levitate", 6}, {"nutrition", 7}};
    for (const FixedWord& f : kFixed)
        if (w == f.word)
            return f.value;
    for (int i = 0; i < kEffectTypeCount; ++i) {
        std::string name = Commands::lowered(effectName(static_cast<EffectType>(i)));
        std::replace(name.begin(), name.end(), ' ', '_');
        if (w == name)
            return i;
    }
    return -1;
}

void cmdEffect(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() < 2) {
        ctx.reply("usage: /effect <cancer|poison|regen|speed|strength|resistance|levitation|nutrition> [seconds] [amp]  "
                  "(or /effect clear)");
        return;
    }
    if (Commands::lowered(t[1]) == "clear") {
        ctx.player->clearEffects();
        ctx.reply("Cleared all effects");
        return;
    }
    // The first word is tried as an effect and, only if that fails, as a target with the effect
    // after it. "/effect speed 60 2" acts on the player and "/effect @s speed 60 2" on the target;
    // a target called "speed" would be taken for the effect. The optional numbers are counted from
    // at, the place of the effect word.
    size_t at = 1;
    std::string targets;
    int effect = parseEffect(t[1]);
    if (effect < 0 && t.size() >= 3) {
        targets = t[1];
        at = 2;
        effect = parseEffect(t[2]);
    }
    if (effect < 0) {
        ctx.reply("unknown effect: " + t[at]);
        return;
    }
    float seconds = 30.0f;
    // An unreadable duration or amp falls back to its default and does not refuse the command.
    // Readable ones are clamped below: 0 seconds becomes 1, and amp 20 becomes 9.
    if (t.size() > at + 1 && !Commands::toFloat(t[at + 1], seconds))
        seconds = 30.0f;
    seconds = std::clamp(seconds, 1.0f, 100000.0f);
    int amp = 0;
    if (t.size() > at + 2 && !Commands::toInt(t[at + 2], amp))
        amp = 0;
    amp = std::clamp(amp, 0, 9);
    if (!targets.empty()) {
        TargetCommandRequest r;
        r.kind = TargetCommandKind::Effect;
        r.targets = targets;
        r.value = effect;
        r.aux = amp;
        r.seconds = seconds;
        Commands::dispatchTarget(ctx, r);
        return;
    }
    ctx.player->addEffect(static_cast<EffectType>(effect), seconds, amp);
    ctx.reply(std::string("Applied ") + effectName(static_cast<EffectType>(effect)) + " for " +
              std::to_string(static_cast<int>(seconds)) + "s");
}

void cmdStat(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() < 3) {
        ctx.reply("usage: /stat <attack|defense|speed|health|mining|all> <level>");
        return;
    }
    int level = 0;
    // After one optional sign there may be digits only. A lone "+" passes that test, as nothing is
    // left to check, and is then refused by toInt.
    if (t[2].empty() || !std::all_of(t[2].begin() + (t[2][0] == '-' || t[2][0] == '+' ? 1 : 0), t[2].end(),
                                     [](char c) { return c >= '0' && c <= '9'; }) ||
        !Commands::toInt(t[2], level)) {
        ctx.reply("bad level: " + t[2]);
        return;
    }
    // Negative levels become 0. toInt caps huge numbers, so those end at kStatMaxLevel.
    level = std::clamp(level, 0, kStatMaxLevel);
    const std::string w = Commands::lowered(t[1]);
    static const char* const kStatNames[] = {"ATTACK", "DEFENSE", "SPEED", "HEALTH", "MINING"};
    struct StatWord {
        const char* word;
        int kind;
    };
    // The number indexes kStatNames and is also cast to StatKind, so the two tables and the enum
    // have to keep the same order.
    static const StatWord kStatWords[] = {{"attack", 0},  {"atk", 0},  {"defense", 1}, {"defence", 1},
                                          {"def", 1},     {"speed", 2}, {"spd", 2},    {"health", 3},
                                          {"hp", 3},      {"mining", 4}, {"mine", 4},  {"min", 4}};
    Player& p = *ctx.player;
    if (w == "all") {
        // Each PlayerStat is replaced whole, so its second member goes back to zero with the new
        // level. The bonuses are applied once, after the last level is in place.
        for (int k = 0; k < 5; ++k)
            p.stat(static_cast<StatKind>(k)) = PlayerStat{level, 0.0f};
        p.applyStatBonuses();
        ctx.reply("All stat levels set to " + std::to_string(level));
        return;
    }
    for (const StatWord& sw : kStatWords) {
        if (w != sw.word)
            continue;
        p.stat(static_cast<StatKind>(sw.kind)) = PlayerStat{level, 0.0f};
        p.applyStatBonuses();
        ctx.reply(std::string(kStatNames[sw.kind]) + " level set to " + std::to_string(level));
        return;
    }
    ctx.reply("unknown stat: " + t[1]);
}

void cmdDifficulty(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() < 2) {
        ctx.reply("usage: /difficulty <peaceful|easy|normal|hard|nightmare>");
        return;
    }
    // The row number is the Difficulty value. Each cell needs a word, since a string cannot be
    // compared with the null pointer that an empty cell would hold.
    static const char* const kDifficultyWords[kDifficultyCount][3] = {
        {"peaceful", "p", "0"}, {"easy", "e", "1"}, {"normal", "n", "2"}, {"hard", "h", "3"}, {"nightmare", "nm", "4"}};
    const std::string w = Commands::lowered(t[1]);
    int found = -1;
    for (int d = 0; d < kDifficultyCount; ++d)
        for (const char* x : kDifficultyWords[d])
            if (w == x)
                found = d;
    if (found < 0) {
        ctx.reply("unknown difficulty: " + t[1]);
        return;
    }
    // Tested after the word, so a misspelt difficulty is reported as unknown even in a locked
    // world.
    if (ctx.difficultyLocked) {
        ctx.reply("This world is locked in NIGHTMARE. You took something out of the EVCO dealership.");
        return;
    }
    // A joined game takes the host's difficulty back at its next world message.
    if (ctx.difficultyOfHost) {
        ctx.reply("Only the host can change the difficulty.");
        return;
    }
    ctx.player->difficulty = static_cast<Difficulty>(found);
    ctx.reply(std::string("Difficulty set to ") + difficultyName(ctx.player->difficulty));
}

} // namespace tevak2
