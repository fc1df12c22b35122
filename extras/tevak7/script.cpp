/*
 * Answers lookups in the constant script tables and turns two kinds of script text into data:
 * stage directions into a Stage, and dialogue into rows. Lookups by id or index mostly fall back
 * to an existing entry, while scene_def and choice_def_for return null when there is nothing to
 * give. stage_parse reads the background, then passes its position through parse_actor one figure
 * at a time. Nothing here changes shared state, so calls can come in any order.
 */
#include "script.h"

#include <string.h>

namespace {

struct NameId {
    const char* word;
    uint8_t id;
};

// The ids index CHARACTERS. parse_actor passes the length 8 as a plain number, so a new entry
// needs a change there too.
const NameId CAST_KEYWORDS[] = {
    {"tevak", 1}, {"idony", 2}, {"tamsin", 3}, {"hero", 4},
    {"fenwick", 5}, {"maren", 6}, {"zuruve", 7}, {"something", 8},
};

// Ids run from left to right across the stage, which the default facing in parse_actor relies on.
// The length 5 is repeated there as well.
const NameId SLOT_TOKENS[] = {{"L2", 0}, {"L", 1}, {"C", 2}, {"R", 3}, {"R2", 4}};

// The position in this list becomes the stored emotion, so the order must match the Emotion enum:
// "smug" is at 5, as SMUG is.
const char* const EMOTION_WORDS[EMOTION_COUNT] = {
    "neutral", "happy", "sad", "angry", "afraid", "smug", "shock", "tired",
};

// Goes to the nearest end: -1 gives 0 and 7 gives 4.
int clamp_episode(int index)
{
    return index < 0 ? 0 : index >= EPISODE_COUNT ? EPISODE_COUNT - 1 : index;
}

// The span is not terminated, so its length is compared as well. Without that, the slot "L" would
// match the first letter of "L2", which stands earlier in the table.
bool span_equals(const char* begin, size_t length, const char* word)
{
    return strlen(word) == length && strncmp(begin, word, length) == 0;
}

int lookup(const NameId* table, int count, const char* begin, size_t length)
{
    for (int i = 0; i < count; ++i) {
        if (span_equals(begin, length, table[i].word)) {
            return table[i].id;
        }
    }
    return -1;
}

const char* skip_spaces(const char* p)
{
    while (*p == ' ') {
        ++p;
    }
    return p;
}

// Spaces between the keyword and the colon are dropped, but a space before the keyword makes it
// unknown. *rest is written on success alone.
int parse_background(const char* text, const char** rest)
{
    const char* colon = strchr(text, ':');
    if (!colon) {
        return -1;
    }
    size_t length = (size_t)(colon - text);
    while (length > 0 && text[length - 1] == ' ') {
        --length;
    }
    for (const BackgroundName& b : BACKGROUND_NAMES) {
        if (span_equals(text, length, b.keyword)) {
            *rest = colon + 1;
            return b.id;
        }
    }
    return -1;
}

// One "name@slot(emotion)>" entry; returns the position after it or null.
const char* parse_actor(const char* p, const bool used[STAGE_SLOTS], StageActor* actor)
{
    const char* at = strchr(p, '@');
    if (!at) {
        return nullptr;
    }
    int character = lookup(CAST_KEYWORDS, 8, p, (size_t)(at - p));
    if (character < 0) {
        return nullptr;
    }
    const char* slot_begin = at + 1;
    const char* q = slot_begin;
    // The slot token ends at a space or at one of the marks that may follow it. A space before "("
    // ends the entry early, and stage_parse then rejects the "(" because it expects a comma.
    while (*q && !strchr(" (,<>", *q)) {
        ++q;
    }
    int slot = lookup(SLOT_TOKENS, 5, slot_begin, (size_t)(q - slot_begin));
    // Two figures cannot share a slot; a second one there fails the whole direction.
    if (slot < 0 || used[slot]) {
        return nullptr;
    }
    int emotion = NEUTRAL;
    if (*q == '(') {
        const char* close = strchr(q + 1, ')');
        if (!close) {
            return nullptr;
        }
        // Starts at -1 so that an unknown word in the parentheses is refused and not taken as
        // neutral.
        emotion = -1;
        for (int e = 0; e < EMOTION_COUNT; ++e) {
            if (span_equals(q + 1, (size_t)(close - q - 1), EMOTION_WORDS[e])) {
                emotion = e;
            }
        }
        if (emotion < 0) {
            return nullptr;
        }
        q = close + 1;
    }
    int facing = slot <= 2 ? 1 : -1;  // inward by default
    if (*q == '>') {
        facing = 1;
        ++q;
    } else if (*q == '<') {
        facing = -1;
        ++q;
    }
    *actor = StageActor{(uint8_t)character, (uint8_t)slot, (uint8_t)emotion, (int8_t)facing};
    return q;
}

}  // namespace

// An id out of range gives entry 0 and not null, so callers can read the result without a test.
const CharacterDef* character_def(int id)
{
    return &CHARACTERS[id >= 0 && id < CHARACTER_COUNT ? id : 0];
}

const char* emotion_name(int id)
{
    return EMOTION_NAMES[id >= 0 && id < EMOTION_COUNT ? id : 0];
}

const char* background_name(int id)
{
    return BACKGROUND_TITLES[id >= 0 && id < BACKGROUND_COUNT ? id : 0];
}

// Unlike the id lookups, this clamps to the nearest episode, so 9 gives the last one.
const EpisodeDef* episode_def(int index)
{
    return &EPISODES[clamp_episode(index)];
}

// The episode is clamped but the scene is not: a scene outside the episode gives null, and callers
// must test for it.
const SceneDef* scene_def(int episode, int scene)
{
    const EpisodeDef* ep = episode_def(episode);
    if (scene < 0 || scene >= ep->scene_count) {
        return nullptr;
    }
    return &ep->scenes[scene];
}

const EndingDef* ending_def(int id)
{
    return &ENDINGS[id >= 0 && id < ENDING_COUNT ? id : 0];
}

// Searches in script order and returns the first match, so a slot should belong to one choice per
// episode.
const ChoiceDef* choice_def_for(int episode, int slot)
{
    const EpisodeDef* ep = episode_def(episode);
    for (int s = 0; s < ep->scene_count; ++s) {
        const SceneDef& scene = ep->scenes[s];
        for (int b = 0; b < scene.beat_count; ++b) {
            const ChoiceDef* c = scene.beats[b].choice;
            if (scene.beats[b].kind == BEAT_CHOICE && c && c->slot == slot) {
                return c;
            }
        }
    }
    return nullptr;
}

int script_total_beats()
{
    int total = 0;
    for (const EpisodeDef& ep : EPISODES) {
        for (int s = 0; s < ep.scene_count; ++s) {
            total += ep.scenes[s].beat_count;
        }
    }
    return total;
}

int script_total_lines()
{
    int total = 0;
    for (const EpisodeDef& ep : EPISODES) {
        for (int s = 0; s < ep.scene_count; ++s) {
            const SceneDef& scene = ep.scenes[s];
            for (int b = 0; b < scene.beat_count; ++b) {
                // The condition adds 0 or 1, counting spoken and narrated beats; replies to
                // choices are not included.
                total += scene.beats[b].kind == BEAT_LINE || scene.beats[b].kind == BEAT_NARRATION;
            }
        }
    }
    return total;
}

// Works on a local Stage and copies it at the very end, so *out is untouched when the result is 0.
int stage_parse(const char* text, Stage* out)
{
    if (!text || !out) {
        return 0;
    }
    const char* p = nullptr;
    int background = parse_background(text, &p);
    if (background < 0) {
        return 0;
    }
    p = skip_spaces(p);
    if (!*p) {
        return 0;  // an empty cast
    }
    Stage stage{};
    stage.background = (uint8_t)background;
    bool used[STAGE_SLOTS] = {};
    for (;;) {
        // Tested before parsing, so a sixth figure is refused before it could be written past the
        // actors array.
        if (stage.count == STAGE_SLOTS) {
            return 0;
        }
        StageActor actor;
        p = parse_actor(p, used, &actor);
        if (!p) {
            return 0;
        }
        used[actor.slot] = true;
        stage.actors[stage.count++] = actor;
        p = skip_spaces(p);
        if (!*p) {
            break;
        }
        if (*p != ',') {
            return 0;
        }
        p = skip_spaces(p + 1);
        if (!*p) {
            break;  // a trailing comma
        }
    }
    *out = stage;
    return 1;
}

// Fills rows greedily, word by word; runs of spaces shrink to one. With rows null the same path
// just counts, so measuring and drawing agree.
int text_wrap(const char* text, char (*rows)[WRAP_ROW_SIZE], int row_budget)
{
    if (!text || row_budget <= 0) {
        return 0;
    }
    if (rows) {
        rows[0][0] = 0;
    }
    int row = 0;
    int used = 0;
    bool any = false;
    const char* p = text;
    for (;;) {
        while (*p == ' ') {
            ++p;
        }
        if (!*p) {
            break;
        }
        const char* word = p;
        while (*p && *p != ' ') {
            ++p;
        }
        int length = (int)(p - word);
        // Words are not split, so one longer than 52 characters fails the whole text.
        if (length > WRAP_COLUMNS) {
            return -1;
        }
        bool space = used > 0;
        // The joining space counts too: with 48 used, a 3-letter word fills the row to exactly 52,
        // while a 4-letter word would need 53 and starts a new row.
        if (any && used + (space ? 1 : 0) + length > WRAP_COLUMNS) {
            if (++row >= row_budget) {
                return -1;
            }
            used = 0;
            space = false;
            if (rows) {
                rows[row][0] = 0;
            }
        }
        if (rows) {
            char* r = rows[row];
            if (space) {
                r[used] = ' ';
            }
            memcpy(r + used + (space ? 1 : 0), word, (size_t)length);
            // At 52 characters the terminator lands at index 52, the last byte of a row.
            r[used + (space ? 1 : 0) + length] = 0;
        }
        used += (space ? 1 : 0) + length;
        any = true;
    }
    return any ? row + 1 : 0;
}
