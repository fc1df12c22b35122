/*
 * Completes the word under the cursor of a slash command line, returning the span of that word and
 * the options that begin with it. suggest finds the word, counts the words before it, and offers
 * command names when there are none. For later words argOptions uses that count to pick a table,
 * which depends on the verb and for some commands on the arguments already typed. The tables are
 * built anew on each call, except the item names, which are kept from their first use.
 */
#include "game/commands/CommandHandlers.h"
#include "game/commands/Commands.h"

#include "block/ItemRegistry.h"

#include <algorithm>
#include <cstdio>

namespace tevak2 {

namespace {

using OptionList = std::vector<std::string>;

// Caps argument options only; the list of command names is not cut.
constexpr size_t kMaxArgumentOptions = 60;

const OptionList kSelectorOptions = {"@s", "@p", "@a", "@e"};

bool isBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

// The list is built on the first call and kept for the rest of the run, so the item registry must
// be filled before then; items added later would not show up.
const OptionList& itemNameOptions()
{
    static const OptionList names = [] {
        OptionList out;
        for (int id = 0; id < ItemRegistry::count(); ++id) {
            const ItemDef& def = ItemRegistry::get(static_cast<ItemId>(id));
            if (def.developerOnly)
                continue;
            std::string name = Commands::lowered(def.name != nullptr ? def.name : "");
            // An argument ends at a blank, so a name with a space could not be typed as one word.
            // A null name has become empty above and is dropped here too.
            if (name.empty() || name.find(' ') != std::string::npos)
                continue;
            out.push_back(std::move(name));
        }
        // unique drops only neighbouring duplicates, so the sort must come first. It also makes
        // the cap in suggest keep the alphabetically first matches.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return names;
}

OptionList joined(const OptionList& a, const OptionList& b)
{
    OptionList out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

bool verbIs(const std::string& verb, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (verb == w)
            return true;
    return false;
}

OptionList firstArgument(const std::string& verb)
{
    if (verb == "gamemode")
        return {"survival", "creative", "adventure", "spectator", "scare", "daloquorrin", "sol", "solquorrin", "ultra", "terra"};
    if (verb == "difficulty")
        return {"peaceful", "easy", "normal", "hard", "nightmare"};
    if (verb == "time")
        return {"day", "noon", "night", "midnight", "set", "add"};
    if (verb == "weather")
        return {"clear", "rain"};
    if (verb == "gamerule")
        return {"do_mob_spawning", "freeze_time", "creative_block_breaking_speed"};
    if (verb == "timespeed")
        return {"0.1", "0.25", "0.5", "2", "4", "10", "100", "freeze", "reset", "player"};
    if (verb == "tech")
        return {"on", "off", "again"};
    if (verb == "portalanywhere")
        return {"on", "off", "toggle"};
    if (verb == "meshedit")
        return {"softbody", "reset"};
    if (verb == "summon") {
        const OptionList shapes = {"softbody_ball", "softbody_i", "softbody_o", "softbody_t",
                                   "softbody_s",    "softbody_z", "softbody_j", "softbody_l"};
        // The loop walks shapes and not out, since push_back may reallocate out and invalidate the
        // iterators. The result is 8 plain names followed by the same 8 with the prefix.
        OptionList out = shapes;
        for (const std::string& s : shapes)
            out.push_back("fuzzy_" + s);
        return out;
    }
    if (verb == "tornado")
        return {"ef0", "ef1", "ef2", "ef3", "ef4", "ef5", "rope", "cone", "wedge", "multivortex", "rainwrapped", "landspout"};
    if (verb == "effect")
        return joined(kSelectorOptions,
                      {"clear", "cancer", "poison", "regen", "speed", "strength", "resistance", "levitation", "nutrition",
                       "maze_poison", "water_curse", "thunder_curse", "leaf_curse", "moon_curse", "sun_curse",
                       "shiny_curse", "dusk_curse", "dawn_curse", "ice_curse", "fire_curse", "foxfire"});
    if (verbIs(verb, {"kill", "heal", "clear", "tp"}))
        return kSelectorOptions;
    if (verb == "give")
        return joined(kSelectorOptions, itemNameOptions());
    if (verb == "fill")
        return itemNameOptions();
    if (verb == "attribute") {
        OptionList out = {"list", "reset", "yaw", "pitch", "rotation"};
        for (int i = 0; i < kAttributeCount; ++i)
            out.push_back(attributeDef(static_cast<AttributeId>(i)).name);
        return out;
    }
    return {};
}

// words[0] is the command itself, so words[1] is the first argument, which decides the choices for
// attribute and gamerule.
OptionList secondArgument(const std::string& verb, const std::vector<std::string>& words)
{
    const std::string first = words.size() >= 2 ? words[1] : std::string();
    if (verb == "attribute") {
        const std::string f = Commands::lowered(first);
        if (f == "list" || f == "reset")
            return {};
        return {"get", "set", "add", "reset"};
    }
    if (verb == "tornado")
        return {"rope", "cone", "wedge", "multivortex", "rainwrapped", "landspout"};
    if (verb == "meshedit")
        return {"x", "y", "z", "fuzz"};
    if (verb == "time")
        return {"day", "noon", "night", "midnight"};
    if (verb == "gamerule") {
        if (first == "creative_block_breaking_speed")
            return {"0", "4", "10", "20"};
        return {"true", "false"};
    }
    if (verb == "timespeed")
        return {"player", "world", "on", "off"};
    if (verbIs(verb, {"gamemode", "dimension", "tp", "xp"}))
        return kSelectorOptions;
    return {};
}

OptionList thirdArgument(const std::string& verb, const std::vector<std::string>& words)
{
    if (verb == "attribute") {
        if (words.size() < 3 || Commands::lowered(words[2]) != "set")
            return {};
        const AttributeId id = parseAttribute(Commands::lowered(words[1]));
        // COUNT marks a name that is no attribute; it has to be turned away before attributeDef is
        // asked for its entry.
        if (id == AttributeId::COUNT)
            return {};
        char text[32];
        // Offers the attribute's def value as the one option. %g drops trailing zeros, so 20.0
        // reads "20", and its six significant digits fit easily in the buffer.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(attributeDef(id).def));
        return {text};
    }
    if (verb == "meshedit")
        return {"on", "off", "0.5", "1.0", "1.5", "2.0"};
    return {};
}

OptionList argOptions(const std::string& verb, int position, const std::vector<std::string>& words)
{
    switch (position) {
    case 1:
        return firstArgument(verb);
    case 2:
        return secondArgument(verb, words);
    case 3:
        return thirdArgument(verb, words);
    default:
        return {};
    }
}

} // namespace

namespace Commands {

Suggestion suggest(const std::string& line, int cursor)
{
    Suggestion out;
    const int len = static_cast<int>(line.size());
    cursor = std::clamp(cursor, 0, len);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '/')
        return out;
    // Widens from the cursor to the blanks on both sides, so text right of the cursor belongs to
    // the word too. With the cursor between blanks, start equals end and the word is empty, which
    // matches every option.
    int start = cursor;
    while (start > 0 && !isBlankChar(line[static_cast<size_t>(start - 1)]))
        --start;
    int end = cursor;
    while (end < len && !isBlankChar(line[static_cast<size_t>(end)]))
        ++end;
    out.tokenStart = start;
    out.tokenLen = end - start;
    // Only the typed text is lowered, so an option has to be stored in lower case to match.
    std::string partial = lowered(line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    // Counts the words that end before start. In "/time set d" with the cursor at the end, start
    // is 10, "/time" and "set" are counted, and position 2 offers "day".
    int position = 0;
    for (int i = 0; i < start;) {
        while (i < start && isBlankChar(line[static_cast<size_t>(i)]))
            ++i;
        if (i >= start)
            break;
        while (i < len && !isBlankChar(line[static_cast<size_t>(i)]))
            ++i;
        if (i <= start)
            ++position;
    }
    if (position == 0) {
        // Names are compared without the slash, which is put back on each option because the
        // reported span includes it.
        if (!partial.empty() && partial[0] == '/')
            partial.erase(0, 1);
        for (const std::string& verb : commandNames())
            if (verb.compare(0, partial.size(), partial) == 0)
                out.options.push_back("/" + verb);
        return out;
    }
    const std::vector<std::string> words = tokenize(line);
    std::string typed = words.empty() ? std::string() : lowered(words[0]);
    if (!typed.empty() && typed[0] == '/')
        typed.erase(0, 1);
    // The tables are keyed by what verbOf returns, not by the text as typed.
    const std::string verb = verbOf(typed);
    for (const std::string& option : argOptions(verb, position, words)) {
        if (option.compare(0, partial.size(), partial) != 0)
            continue;
        out.options.push_back(option);
        // Tested after the push, so the list stops at exactly 60. For give with nothing typed yet,
        // the four selectors come first and take up part of that room.
        if (out.options.size() >= kMaxArgumentOptions)
            break;
    }
    return out;
}

} // namespace Commands

} // namespace tevak2
