// Row builders for the episode tables: one beat per line, read like a script.
#pragma once

#include "script.h"

#include <iterator>

namespace script_rows {

// The order is part of the data: these values go straight into the rows as speaker numbers, so a
// name added in the middle renumbers all that follow it.
enum Cast : uint8_t { NOBODY, TEVAK, IDONY, TAMSIN, HERO, FENWICK, MAREN, ZURUVE, SOMETHING };

constexpr Beat say(uint8_t who, uint8_t emotion, const char* text)
{
    return Beat{BEAT_LINE, who, emotion, 0, 0, 0, 0, text, nullptr};
}
constexpr Beat narrate(uint8_t emotion, const char* text)
{
    return Beat{BEAT_NARRATION, NARRATOR, emotion, 0, 0, 0, 0, text, nullptr};
}
constexpr Beat stage(const char* direction)
{
    return Beat{BEAT_STAGE, 0, 0, 0, 0, 0, 0, direction, nullptr};
}
constexpr Beat card(const char* label_and_title)
{
    return Beat{BEAT_CARD, 0, 0, 0, 0, 0, 0, label_and_title, nullptr};
}
constexpr Beat effect(uint8_t id)
{
    return Beat{BEAT_EFFECT, 0, 0, id, 0, 0, 0, nullptr, nullptr};
}
constexpr Beat music(uint8_t track)
{
    return Beat{BEAT_MUSIC, 0, 0, track, 0, 0, 0, nullptr, nullptr};
}
constexpr Beat ask(const ChoiceDef& c)
{
    // Keeps just the address, so the ChoiceDef must outlive the beat. A namespace-scope const
    // does; a temporary would not.
    return Beat{BEAT_CHOICE, 0, 0, 0, 0, 0, 0, nullptr, &c};
}
// A beat shown only on the way to one ending (0 to 2).
constexpr Beat only_for(int ending, Beat b)
{
    // Shifted up by one so that ending 0 differs from a field left at zero: 0 is stored as 1, and
    // 2 as 3.
    b.cond_ending = (uint8_t)(ending + 1);
    return b;
}
constexpr ChoiceOption option(const char* label, uint8_t bond_character, int8_t bond_delta, uint8_t reply_by,
                              uint8_t reply_emotion, const char* reply)
{
    return ChoiceOption{label, bond_character, bond_delta, reply_by, reply_emotion, reply};
}

// N is deduced from the array, so an added beat updates the count by itself.
template <size_t N>
constexpr SceneDef scene(const char* title, const Beat (&beats)[N])
{
    return SceneDef{title, beats, (int32_t)N};
}

}  // namespace script_rows
