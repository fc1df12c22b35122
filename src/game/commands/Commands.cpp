/*
 * Turns a typed chat line into a call of one handler and collects the answers in the context. run
 * splits the line, folds the verb, finds its row in kVerbs and checks for a player where the row
 * asks for one; the handler then checks its own arguments. Handlers that accept a target pack a
 * request for dispatchTarget, which passes it to the context's hook, while their untargeted form
 * acts on the caller's own player or inventory. Name listing, alias lookup and the guest rule read
 * the same table, so they follow any change to its rows.
 */
#include "game/commands/Commands.h"

#include "game/commands/CommandHandlers.h"
#include "game/progression/Achievements.h"
#include "game/progression/AdventureJournal.h"
#include "inventory/Inventory.h"

#include <algorithm>

namespace tevak2 {

namespace {

using VerbHandler = void (*)(const CommandWords&, CommandCtx&);

// Each entry becomes one reply. Neighbouring literals with no comma between them join into a
// single entry, which is how the long lines are wrapped, so dropping a comma merges two help
// lines.
const char* const kHelpLines[] = {
    "Commands:",
    "/help  /gamemode <mode> [target]  /difficulty <diff>",
    "/give [target] <item> [count]  /fill <x1> <y1> <z1> <x2> <y2> <z2> <block>  /clear [target]  /xp <n> [target]",
    "/time <day|night|noon|midnight|set N>  /weather <clear|rain>",
    "/gamerule [namespace] [value] - list, query or edit world gamerules",
    "/timespeed <0..1000> [player|world] - world clock speed (0.25 slow-mo, 4 fast, 0 freeze, reset)",
    "/timespeed player <on|off> - whether your own movement follows the time speed",
    "/tp [target] <x> <y> <z>  /tp [target] <destination>  /dimension <id> [target]  (11 = Liminal Latte Islands, 12 = "
    "THE ZODAZED, 13 = Jorv pocket, 14 = Crucible Labs)",
    "/tornado [ef0..ef5] [rope|cone|wedge|multivortex|rainwrapped|landspout] [x y z]",
    "Targets: @s self, @p nearest, @a all players, @e all entities, or player name.",
    "Coordinates accept ~ and ~offset.  /spawn  /kill [target]  /heal [target]  /fly  /seed",
    "/stat <attack|defense|speed|health|mining|all> <level>",
    "/attribute [list|reset]  /attribute <scale|width|height|block_reach|...|yaw|pitch|rotation> get|set <v|~d>|add "
    "<d>|reset",
    "/effect <cancer|poison|regen|speed|strength|resistance|levitation|nutrition> [secs] [amp]",
    "/journal  (or press L) - open the Adventure Journal",
    "/portalanywhere [on|off] - let portals attach to any block surface",
    "/meshedit softbody <x|y|z> <0.5..2.0> - live mesh and collider editing",
    "/meshedit softbody fuzz <on|off> - fuzzy props and soft-body player",
    "/summon [fuzzy_]softbody_<ball|i|o|t|s|z|j|l> - session-only jelly video props",
};

// Spellings are stored in lower case because findGameMode folds the typed word before comparing.
// Unused slots are null and skipped.
struct GameModeWords {
    GameMode mode;
    const char* words[4];
};
const GameModeWords kGameModeWords[] = {
    {GameMode::Survival, {"0", "s", "survival", nullptr}},
    {GameMode::Creative, {"1", "c", "creative", nullptr}},
    {GameMode::Adventure, {"2", "a", "adventure", nullptr}},
    {GameMode::Spectator, {"3", "sp", "spectator", nullptr}},
    {GameMode::Scare, {"4", "p", "scare", nullptr}},
    {GameMode::DaloQuorrin, {"5", "dalo", "daloquorrin", "dalo_quorrin"}},
    {GameMode::Sol, {"6", "sol", "platformer", nullptr}},
    {GameMode::SolQuorrin, {"7", "solquorrin", "sol_quorrin", nullptr}},
    {GameMode::Ultra, {"8", "ultra", "unstoppable", "v1"}},
    {GameMode::Terra, {"9", "terra", "source", "bhop"}},
};

// Digits are compared as text like the other words, so "1" finds Creative while "01" finds
// nothing. A miss gives -1, which the caller tests as a negative mode.
int findGameMode(const std::string& word)
{
    const std::string w = Commands::lowered(word);
    for (const GameModeWords& row : kGameModeWords)
        for (const char* x : row.words)
            if (x != nullptr && w == x)
                return static_cast<int>(row.mode);
    return -1;
}

// Fields not set here keep their defaults; a caller adds value where the kind carries a number, as
// for game mode and xp.
TargetCommandRequest targetRequest(TargetCommandKind kind, const std::string& targets)
{
    TargetCommandRequest r;
    r.kind = kind;
    r.targets = targets;
    return r;
}

void cmdHelp(const CommandWords&, CommandCtx& ctx)
{
    for (const char* line : kHelpLines)
        ctx.reply(line);
}

// With a target the mode travels as a number in the request and this handler leaves the caller's
// own player alone. The mode word is resolved first, so a bad one is reported before anything is
// dispatched.
void cmdGameMode(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() < 2) {
        ctx.reply("usage: /gamemode <survival|creative|adventure|spectator|scare|daloquorrin|sol|solquorrin|ultra|terra>");
        return;
    }
    const int mode = findGameMode(t[1]);
    if (mode < 0) {
        ctx.reply("unknown gamemode: " + t[1]);
        return;
    }
    if (t.size() >= 3) {
        TargetCommandRequest r = targetRequest(TargetCommandKind::GameMode, t[2]);
        r.value = mode;
        Commands::dispatchTarget(ctx, r);
        return;
    }
    Player& p = *ctx.player;
    p.mode = static_cast<GameMode>(mode);
    // Creative and Spectator keep the flying state the player already had. The other modes must
    // drop it here, because cmdFly refuses to work in them and could not switch it off.
    if (p.mode != GameMode::Creative && p.mode != GameMode::Spectator)
        p.flying = false;
    // The order counts: the new mode is stored before the body shape and eye height are refreshed,
    // and the camera is synced last, once the eye height has changed.
    p.refreshBodyShape();
    p.eyeHeight = p.modeEyeHeight(p.sneaking);
    p.syncCamera();
    ctx.reply(std::string("Game mode set to ") + gmName(p.mode));
}

void cmdKill(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() >= 2) {
        Commands::dispatchTarget(ctx, targetRequest(TargetCommandKind::Kill, t[1]));
        return;
    }
    // This test covers only the caller's own death; a targeted kill has already gone to the hook
    // without it.
    if (!gmSurvivalRules(ctx.player->mode)) {
        ctx.reply("Can't die in this mode");
        return;
    }
    // Only the health and its cause are recorded; this handler does nothing else about the death.
    ctx.player->health = 0.0f;
    ctx.player->lastHarm = HarmKind::Command;
    ctx.reply("Ouch.");
}

// Refills hunger as well as health, each to the player's own maximum.
void cmdHeal(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() >= 2) {
        Commands::dispatchTarget(ctx, targetRequest(TargetCommandKind::Heal, t[1]));
        return;
    }
    ctx.player->health = ctx.player->maxHealth;
    ctx.player->hunger = ctx.player->maxHunger;
    ctx.reply("Healed");
}

void cmdClear(const CommandWords& t, CommandCtx& ctx)
{
    if (t.size() >= 2) {
        Commands::dispatchTarget(ctx, targetRequest(TargetCommandKind::Clear, t[1]));
        return;
    }
    if (ctx.inventory != nullptr)
        ctx.inventory->clearAll();
    ctx.reply("Inventory cleared");
}

// Takes the number and the target in either order by trying the first word as a number, then the
// second. "/xp 50 Bob" and "/xp Bob 50" build the same request, but in "/xp 12 34" the first word
// is the amount and 34 the target.
void cmdXp(const CommandWords& t, CommandCtx& ctx)
{
    const char* usage = "usage: /xp [target] <n> [target]";
    if (t.size() < 2) {
        ctx.reply(usage);
        return;
    }
    int amount = 0;
    std::string target;
    if (Commands::toInt(t[1], amount)) {
        if (t.size() >= 3)
            target = t[2];
    } else if (t.size() >= 3 && Commands::toInt(t[2], amount)) {
        target = t[1];
    } else {
        ctx.reply(usage);
        return;
    }
    if (!target.empty()) {
        TargetCommandRequest r = targetRequest(TargetCommandKind::Xp, target);
        r.value = amount;
        Commands::dispatchTarget(ctx, r);
        return;
    }
    // Added in 64 bits so that a large amount cannot overflow, then held between 0 and INT32_MAX.
    // With 10 xp, an amount of -50 leaves 0.
    const int64_t sum = std::clamp<int64_t>(int64_t{ctx.player->xp} + amount, 0, INT32_MAX);
    ctx.player->xp = static_cast<int32_t>(sum);
    ctx.reply("XP: " + std::to_string(ctx.player->xp));
}

void cmdFly(const CommandWords&, CommandCtx& ctx)
{
    Player& p = *ctx.player;
    if (p.mode != GameMode::Creative && p.mode != GameMode::Spectator) {
        ctx.reply("Can't fly in this mode");
        return;
    }
    p.flying = !p.flying;
    ctx.reply(p.flying ? "Flying on" : "Flying off");
}

void cmdFullbright(const CommandWords&, CommandCtx& ctx)
{
    ctx.player->fullbright = !ctx.player->fullbright;
    ctx.reply(ctx.player->fullbright ? "Fullbright enabled" : "Fullbright disabled");
}

void cmdSeed(const CommandWords&, CommandCtx& ctx)
{
    ctx.reply("Seed: " + std::to_string(ctx.seed));
}

void cmdSpawn(const CommandWords&, CommandCtx& ctx)
{
    if (!ctx.returnToSpawn) {
        ctx.reply("spawn unavailable here");
        return;
    }
    ctx.returnToSpawn();
    ctx.reply("Teleported to spawn");
}

// Replies only when the hook is empty; a started trip gets no line from this handler.
void cmdArk(const CommandWords&, CommandCtx& ctx)
{
    if (!ctx.travelToArk) {
        ctx.reply("Noah's Ark unavailable here");
        return;
    }
    ctx.travelToArk();
}

void replyAll(CommandCtx& ctx, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        ctx.reply(line);
}

void cmdProbe(const CommandWords&, CommandCtx& ctx)
{
    if (!ctx.probe)
        ctx.reply("probe unavailable here");
    else
        replyAll(ctx, ctx.probe());
}

void cmdTech(const CommandWords& t, CommandCtx& ctx)
{
    if (!ctx.techReadout)
        ctx.reply("tech unavailable here");
    else
        replyAll(ctx, ctx.techReadout(t.size() >= 2 ? t[1] : std::string()));
}

void cmdNeighbor(const CommandWords&, CommandCtx& ctx)
{
    if (!ctx.neighborReadout)
        ctx.reply("the neighbor is not watching in this dimension");
    else
        replyAll(ctx, ctx.neighborReadout());
}

void cmdPortalAnywhere(const CommandWords& t, CommandCtx& ctx)
{
    if (!ctx.setPortalAnywhere) {
        ctx.reply("portal-anywhere unavailable here");
        return;
    }
    // -1 asks the hook to toggle, and is what both a missing word and "toggle" leave in place. 1
    // and 0 ask for a fixed state.
    int mode = -1;
    if (t.size() >= 2) {
        const std::string w = Commands::lowered(t[1]);
        if (w == "on" || w == "true" || w == "1")
            mode = 1;
        else if (w == "off" || w == "false" || w == "0")
            mode = 0;
        else if (w != "toggle") {
            ctx.reply("usage: /portalanywhere [on|off|toggle]");
            return;
        }
    }
    // The wording follows the state the hook returns, not the one asked for, which is the only way
    // to word a toggle.
    ctx.reply(std::string("Portal-anywhere ") + (ctx.setPortalAnywhere(mode) ? "ENABLED" : "disabled"));
}

void cmdMeshEdit(const CommandWords& t, CommandCtx& ctx)
{
    if (!ctx.meshEdit)
        ctx.reply("live mesh editing unavailable here");
    else
        replyAll(ctx, ctx.meshEdit(t));
}


void cmdAchievements(const CommandWords&, CommandCtx& ctx)
{
    // The id picks a word by division and a bit by remainder: id 64 is bit 0 of the second word.
    // Two words hold ids 0 to 127, so more achievements than that need a larger array.
    auto unlocked = [&ctx](int id) { return ((ctx.achievements[static_cast<size_t>(id / 64)] >> (id % 64)) & 1u) != 0; };
    const int count = achievementsUnlocked(ctx.achievements[0], ctx.achievements[1]);
    // The 65 is typed into the text, while the loop below runs to kAchievementTotal, so the two
    // have to change together.
    ctx.reply("ACHIEVEMENTS (" + std::to_string(count) + " / 65)");
    for (int id = 0; id < kAchievementTotal; ++id) {
        const AchievementDef& def = achievementDef(id);
        ctx.reply(std::string(unlocked(id) ? "[x] " : "[ ] ") + def.title + " - " + def.description);
    }
}

void cmdJournal(const CommandWords&, CommandCtx& ctx)
{
    ctx.reply("ADVENTURE JOURNAL (" + std::to_string(adventureQuestsCompleted(ctx.journal)) + " / 85)");
    // Worked out once before the loop, since the tracked quest is the same for every line of the
    // list.
    const AdventureQuest tracked = activeAdventureQuest(ctx.journal);
    for (int i = 0; i < kAdventureQuestCount; ++i) {
        const AdventureQuest q = static_cast<AdventureQuest>(i);
        // Completion is tested first, so a finished quest shows "[x]" even if it is also the
        // tracked one.
        const char* mark = adventureQuestComplete(ctx.journal, q) ? "[x] " : q == tracked ? "[>] " : "[ ] ";
        ctx.reply(mark + adventureProgressLine(ctx.journal, ctx.adventure, q));
    }
    // The hook is optional here: the list has already been replied, so an empty one is no reason
    // to refuse.
    if (ctx.openJournal)
        ctx.openJournal();
}

// Who of a restricted host's guests may run a verb: nobody, the verb's own
// spelling only, or every spelling of it.
enum class GuestUse : uint8_t { Refused, VerbOnly, AnySpelling };

// The one list of verbs: dispatch, completion, the player rule and the guest
// rules all read it. A row without a handler is a verb the host answers itself.
struct VerbRow {
    // Lower case and without a slash, the form in which run looks a word up; a capital letter here
    // could never match.
    const char* verb;
    // Slots a row leaves out are null, and isAlias skips them.
    const char* aliases[3];
    VerbHandler handler;
    bool needsPlayer; // refused without a commanding player rather than reach through a null pointer
    GuestUse guest;
};

constexpr GuestUse kNo = GuestUse::Refused;

// run makes the only check for a player, so a handler that dereferences ctx.player needs true in
// the fourth column. Row order is free because commandNames sorts, but a spelling should stand in
// one row only: findVerb stops at the first match, and a second row with the same spelling would
// never be reached by it.
const VerbRow kVerbs[] = {
    {"achievements", {"ach"}, cmdAchievements, false, GuestUse::VerbOnly},
    {"attribute", {"attr"}, cmdAttribute, true, kNo},
    {"clear", {}, cmdClear, true, kNo},
    {"difficulty", {"diff"}, cmdDifficulty, true, kNo},
    {"dimension", {"dim"}, cmdDimension, true, kNo},
    {"dodivuv", {}, nullptr, false, GuestUse::VerbOnly},
    {"effect", {}, cmdEffect, true, kNo},
    {"fill", {}, cmdFill, true, kNo},
    {"fly", {}, cmdFly, true, kNo},
    {"fullbright", {"fb"}, cmdFullbright, true, kNo},
    {"gamemode", {"gm"}, cmdGameMode, true, kNo},
    {"gamerule", {}, cmdGameRule, false, kNo},
    {"give", {"i"}, cmdGive, true, kNo},
    {"heal", {}, cmdHeal, true, kNo},
    {"help", {"?"}, cmdHelp, false, GuestUse::AnySpelling},
    {"journal", {"quests", "quest"}, cmdJournal, false, GuestUse::VerbOnly},
    {"kill", {}, cmdKill, true, kNo},
    {"meshedit", {}, cmdMeshEdit, true, kNo},
    {"neighbor", {}, cmdNeighbor, true, kNo},
    {"noahsark", {"ark"}, cmdArk, true, kNo},
    {"portalanywhere", {}, cmdPortalAnywhere, true, kNo},
    {"probe", {}, cmdProbe, true, kNo},
    {"seed", {}, cmdSeed, false, GuestUse::VerbOnly},
    {"spawn", {}, cmdSpawn, true, kNo},
    {"stat", {"setstat", "stats"}, cmdStat, true, kNo},
    {"summon", {}, cmdSummon, true, kNo},
    {"tech", {}, cmdTech, true, kNo},
    {"time", {}, cmdTime, true, kNo},
    {"timespeed", {"tickspeed", "ts"}, cmdTimeSpeed, true, kNo},
    {"tornado", {}, cmdTornado, true, kNo},
    {"tp", {"teleport"}, cmdTp, true, kNo},
    {"weather", {}, cmdWeather, true, kNo},
    {"xp", {}, cmdXp, true, kNo},
};

bool isAlias(const VerbRow& row, const std::string& word)
{
    for (const char* alias : row.aliases)
        if (alias != nullptr && word == alias)
            return true;
    return false;
}

// The row a spelling (lower case, no slash) names, with or without a handler.
const VerbRow* findVerb(const std::string& word)
{
    for (const VerbRow& row : kVerbs)
        if (word == row.verb || isAlias(row, word))
            return &row;
    return nullptr;
}

} // namespace

// One word lists the rules, two show one rule and three set it. After a change the value is read
// back from the rules for the reply, so the player sees what was stored rather than what was
// typed.
void cmdGameRule(const CommandWords& t, CommandCtx& ctx)
{
    if (ctx.rules == nullptr) {
        ctx.reply("Only the host can edit gamerules.");
        return;
    }
    GameRules& rules = *ctx.rules;
    if (t.size() == 1) {
        for (int i = 0; i < GameRules::kCount; ++i)
            ctx.reply(std::string(GameRules::names[i]) + " = " + rules.value(i));
        return;
    }
    int index = -1;
    // Rule names are compared as typed, so capitals matter here, unlike in the verb.
    for (int i = 0; i < GameRules::kCount; ++i)
        if (t[1] == GameRules::names[i])
            index = i;
    if (index < 0) {
        ctx.reply("Unknown gamerule: " + t[1]);
        return;
    }
    const std::string name = GameRules::names[index];
    if (t.size() == 2) {
        ctx.reply(name + " = " + rules.value(index));
        return;
    }
    // A value that set refuses and a line with more than three words both fall through to the hint
    // below.
    if (t.size() == 3 && rules.set(index, t[2])) {
        ctx.reply(name + " = " + rules.value(index));
        return;
    }
    // Index 2 is the rule whose hint asks for an integer. The test goes by position, so reordering
    // the rules means changing this number too.
    ctx.reply(index == 2 ? "Expected a non-negative integer (0..2147483647)." : "Expected true or false.");
}

namespace Commands {

void run(const std::string& line, CommandCtx& ctx)
{
    const std::vector<std::string> words = tokenize(line);
    if (words.empty())
        return;
    std::string verb = lowered(words[0]);
    // The slash is optional: "help" and "/help" run the same handler. A lone "/" leaves an empty
    // verb, which no row matches, and gets the unknown reply.
    if (!verb.empty() && verb[0] == '/')
        verb.erase(0, 1);
    const VerbRow* row = findVerb(verb);
    // A row without a handler, such as dodivuv, gets the same reply as an unknown word if its line
    // comes this far. This test must precede the next one, which reads the row.
    if (row == nullptr || row->handler == nullptr) {
        ctx.reply("Unknown command: /" + verb + "  (try /help)");
        return;
    }
    if (ctx.player == nullptr && row->needsPlayer) {
        ctx.reply("/" + verb + " unavailable here");
        return;
    }
    row->handler(words, ctx);
}

// Exactly one line is replied whatever the outcome: no hook, no match, the hook's own message or a
// count. A handled request that touched nothing reads "Affected 0 targets".
void dispatchTarget(CommandCtx& ctx, TargetCommandRequest request)
{
    if (!ctx.targetCommand) {
        ctx.reply("Target selectors are unavailable here");
        return;
    }
    const TargetCommandResult r = ctx.targetCommand(request);
    if (!r.handled)
        ctx.reply("No matching targets: " + request.targets);
    else if (!r.message.empty())
        ctx.reply(r.message);
    else
        ctx.reply("Affected " + std::to_string(r.affected) + (r.affected == 1 ? " target" : " targets"));
}

// Folds no case itself, so "/Help" is refused; the caller must lower the word first. The slash is
// required, unlike in run.
bool guestSafe(const std::string& word)
{
    if (word.empty() || word[0] != '/')
        return false;
    const std::string spelling = word.substr(1);
    const VerbRow* row = findVerb(spelling);
    if (row == nullptr)
        return false;
    switch (row->guest) {
    case GuestUse::AnySpelling:
        return true;
    case GuestUse::VerbOnly:
        // An alias finds the row but fails this comparison: "/seed" passes, while "/ach" is
        // refused although "/achievements" passes.
        return spelling == row->verb;
    case GuestUse::Refused:
        break;
    }
    return false;
}

std::string verbOf(const std::string& word)
{
    const VerbRow* row = findVerb(word);
    // "teleport" gives "tp". A row without a handler gives an empty string, just as an unknown
    // word does.
    return row != nullptr && row->handler != nullptr ? row->verb : std::string();
}

const std::vector<std::string>& commandNames()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The language makes this first build happen once even if several threads call
    // together.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const VerbRow& row : kVerbs)
            if (row.handler != nullptr)
                out.push_back(row.verb);
        std::sort(out.begin(), out.end());
        return out;
    }();
    return names;
}

} // namespace Commands

} // namespace tevak2
