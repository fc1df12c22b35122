/*
 * Holds the fixed tables of game modes, effects and player attributes, and looks rows up by enum
 * value. Every lookup checks its index, so an unknown value gives a fallback and not a read past
 * the table. PlayerAttributes takes its limits and defaults from the same attribute table, so a
 * changed row affects setting, resetting and the default test together.
 */
#include "entity/Player.h"

#include <cmath>

namespace tevak2 {

namespace {

struct GameModeRow {
    const char* name;
    const char* word;
};

// A row's place is its mode's numeric value, so rows must keep the enum's order. The second text
// is one lower-case word without spaces, as in "daloquorrin".
const GameModeRow kGameModes[kGameModeCount] = {
    {"SURVIVAL",     "survival"},
    {"CREATIVE",     "creative"},
    {"ADVENTURE",    "adventure"},
    {"SPECTATOR",    "spectator"},
    {"SCARE",        "scare"},
    {"DALO QUORRIN", "daloquorrin"},
    {"SOL",          "sol"},
    {"SOL QUORRIN",  "solquorrin"},
    {"ULTRA",        "ultra"},
    {"TERRA",        "terra"},
};

// Also ordered by enum value. If kEffectTypeCount grew without a new name, the last entries would
// be null pointers.
const char* const kEffectNames[kEffectTypeCount] = {
    "CANCER",        "POISON",      "REGEN",       "SPEED",       "STRENGTH",      "RESISTANCE",
    "LEVITATION",    "NUTRITION",   "MAZE POISON", "WATER CURSE", "THUNDER CURSE", "LEAF CURSE",
    "MOON CURSE",    "SUN CURSE",   "SHINY CURSE", "DUSK CURSE",  "DAWN CURSE",    "ICE CURSE",
    "FIRE CURSE",    "FOXFIRE",     "RABBIT CURSE",
};

const AttributeDef kAttributes[kAttributeCount] = {
    {"scale",                1.0f,  0.0625f, 16.0f,   "uniform body scale"},
    {"width",                1.0f,  0.0625f, 16.0f,   "body width multiplier"},
    {"height",               1.0f,  0.0625f, 16.0f,   "body and eye height multiplier"},
    {"block_reach",          1.0f,  0.0f,    64.0f,   "block reach multiplier"},
    {"entity_reach",         1.0f,  0.0f,    64.0f,   "entity reach multiplier"},
    {"gravity",              1.0f,  -8.0f,   8.0f,    "gravity multiplier"},
    {"movement_speed",       1.0f,  0.0f,    32.0f,   "movement speed multiplier"},
    {"jump_strength",        1.0f,  0.0f,    32.0f,   "jump velocity multiplier"},
    {"step_height",          1.0f,  0.0f,    32.0f,   "auto-step height multiplier"},
    {"max_health",           20.0f, 1.0f,    1024.0f, "base max health"},
    {"fall_damage",          1.0f,  0.0f,    100.0f,  "fall damage multiplier"},
    {"knockback_resistance", 0.0f,  0.0f,    1.0f,    "0 full knockback .. 1 immune"},
    {"break_speed",          1.0f,  0.0f,    100.0f,  "block break and chisel carve speed"},
    {"place_speed",          1.0f,  0.0f,    100.0f,  "block place and chisel add speed"},
};

} // namespace

const char* gmName(GameMode mode)
{
    // As an unsigned number a negative value becomes huge, so the single comparison below covers
    // both ends.
    const auto i = static_cast<uint32_t>(mode);
    return i < kGameModeCount ? kGameModes[i].name : "UNKNOWN";
}

const char* gmCommandWord(GameMode mode)
{
    const auto i = static_cast<uint32_t>(mode);
    return i < kGameModeCount ? kGameModes[i].word : "";
}

const char* effectName(EffectType type)
{
    const auto i = static_cast<uint8_t>(type);
    return i < kEffectTypeCount ? kEffectNames[i] : "";
}

const AttributeDef& attributeDef(AttributeId id)
{
    const auto i = static_cast<uint8_t>(id);
    // An unknown id yields row 0, "scale", so the returned reference is valid for any input.
    return kAttributes[i < kAttributeCount ? i : 0];
}

bool PlayerAttributes::set(AttributeId id, float value)
{
    const auto i = static_cast<uint8_t>(id);
    // NaN must be refused here: both comparisons in the clamp are false for it, so it would be
    // stored as it is.
    if (i >= kAttributeCount || !std::isfinite(value))
        return false;
    const AttributeDef& d = kAttributes[i];
    // A value out of range is clamped and still counts as success. Setting gravity to 20 stores 8
    // and returns true.
    v[i] = value < d.min ? d.min : (value > d.max ? d.max : value);
    return true;
}

bool PlayerAttributes::isDefault() const
{
    for (int i = 0; i < kAttributeCount; ++i) {
        // Exact comparison works because reset copies these very values.
        if (v[static_cast<size_t>(i)] != kAttributes[i].def)
            return false;
    }
    return true;
}

void PlayerAttributes::reset()
{
    for (int i = 0; i < kAttributeCount; ++i)
        v[static_cast<size_t>(i)] = kAttributes[i].def;
}

} // namespace tevak2
