/*
 * Supplies the random numbers, the starting state of a bean and the lookup of the followed one.
 * The generator's whole state is the caller's uint64_t, so equal seeds replay equal draws.
 */
#include "game.h"

#include <stdio.h>
#include <string.h>

namespace {

const char* const NAMES[MAX_BEANS] = {
    "WOBBLER", "TUMBLES", "NOODLE", "SPUD",     "WAFFLE", "MOCHI",  "PEBBLE", "ZIGGY",
    "BEANSY",  "CRUMPET", "PICKLE", "DOT",      "SCRAMBLE", "FUZZ", "JELLY",  "BOBBIN",
    "SKIPPY",  "PLONKO",  "WIBBLE", "CHOMP",    "TUFT",   "SPROUT", "MUZZLE", "QUILL",
};

const Col SKINS[18] = {
    {255, 99, 140}, {64, 200, 220},  {150, 220, 70},  {255, 150, 60},  {170, 110, 230}, {255, 210, 70},
    {235, 80, 80},  {60, 170, 170},  {90, 140, 240},  {220, 80, 200},  {80, 190, 110},  {240, 130, 120},
    {120, 180, 250}, {90, 220, 160}, {190, 90, 150},  {110, 110, 125}, {250, 130, 90},  {140, 200, 255},
};

void rng_step(uint64_t& s)
{
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
}

}  // namespace

void rng_seed(uint64_t& s, uint64_t seed)
{
    // Zero would stay zero through every shift and xor of rng_step, so it is swapped for a fixed
    // non-zero state.
    s = seed != 0 ? seed : 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 4; ++i) {
        rng_step(s);
    }
}

float rng_draw(uint64_t& s)
{
    rng_step(s);
    // The top 24 bits of the product fit a float exactly, so the result runs from 0 to
    // 16777215/16777216 and never reaches 1.
    return (float)((s * 0x2545F4914F6CDD1Dull) >> 40) * (1.0f / 16777216.0f);
}

float rng_uniform(uint64_t& s, float a, float b)
{
    float r = rng_draw(s);
    return a + r * (b - a);
}

uint8_t rng_channel(uint64_t& s, int lo, int n)
{
    // Yields lo to lo + n - 1: with lo 100 and n 50, a draw of 0.5 gives 125.
    return (uint8_t)(lo + (int)(rng_draw(s) * (float)n));
}

Bean bean_make(int id, bool autoplay)
{
    Bean b;
    memset(&b, 0, sizeof b);
    b.id = id;
    if (id == 0) {
        snprintf(b.name, sizeof b.name, "%s", "YOU");
    } else {
        // Id 1 takes the first name, as id 0 is YOU.
        snprintf(b.name, sizeof b.name, "%s", NAMES[(id - 1) % MAX_BEANS]);
    }
    b.col = SKINS[id % 18];
    b.isPlayer = id == 0 && !autoplay;
    b.active = true;
    b.qualPlace = -1;
    b.celebrateSlot = -1;
    return b;
}

Bean* game_followed(Game& g)
{
    if (g.playerIdx < 0 || g.playerIdx >= (int)g.beans.size()) {
        return nullptr;
    }
    return &g.beans[g.playerIdx];
}

const Bean* game_followed(const Game& g)
{
    return game_followed(const_cast<Game&>(g));
}
