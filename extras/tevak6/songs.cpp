/*
 * Turns a song's tempo, seed and bar patterns into a chart of timed notes, and looks up names and
 * colours. chart_generate walks the beats in time order, and generate_beat offers the notes of
 * each beat to Placer, which accepts or drops them. One random state, seeded from song and
 * difficulty, is carried through the whole chart, so equal arguments give equal notes and
 * checksums. Adding or reordering draws changes the notes that follow.
 */
#include "songs.h"

#include "save_header.h"
#include "text.h"

#include <string.h>

namespace {

const char* const WEEKS[WEEK_COUNT] = {"WEEK 1 - DREAM DUEL", "WEEK 2 - NEON NIGHT", "WEEK 3 - RED SIGNAL"};

// Zero would stay zero, while a nonzero state never becomes zero. The seeds in SONGS remain
// nonzero after the difficulty is mixed in.
uint32_t xorshift(uint32_t h)
{
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    return h;
}

// Notes go in through one test: a lane keeps 0.105 s between note starts and
// never starts a note under a tail that is still playing.
struct Placer {
    Chart* chart;
    float last_start[2][LANE_COUNT];
    float busy_until[2][LANE_COUNT];
    bool full;  // a note found no slot: the chart is unusable

    // Notes for one performer and lane must arrive in time order. One that comes too soon is
    // dropped silently, while a bad lane or a full array sets full. At 174 BPM the quarter steps
    // of HARD are 0.086 s apart, so neighbours cannot share a lane. A note may start up to 0.025 s
    // before a tail ends.
    void place(int performer, int lane, float t, float sustain)
    {
        if (lane < 0 || lane >= LANE_COUNT || chart->count > CHART_CAPACITY - 1) {
            full = true;
            return;
        }
        if (t - last_start[performer][lane] < 0.105f || busy_until[performer][lane] - 0.025f > t) {
            return;
        }
        ChartNote& n = chart->notes[chart->count++];
        n.time = t;
        n.sustain = sustain;
        n.lane = (uint8_t)lane;
        n.performer = (uint8_t)performer;
        last_start[performer][lane] = t;
        busy_until[performer][lane] = t + sustain;
    }
};

void put_u32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

// Values go in low byte first whatever the machine's byte order, and times go in as raw float
// bits.
uint32_t chart_checksum(const Chart& c, int song, int difficulty)
{
    uint8_t b[10];
    uint32_t h = SAVE_FNV_BASIS;
    put_u32(b, (uint32_t)song);
    h = save_fnv1a_from(h, b, 4);
    put_u32(b, (uint32_t)difficulty);
    h = save_fnv1a_from(h, b, 4);
    put_u32(b, (uint32_t)c.count);
    h = save_fnv1a_from(h, b, 4);
    for (int i = 0; i < c.count; ++i) {
        uint32_t t;
        uint32_t s;
        memcpy(&t, &c.notes[i].time, 4);
        memcpy(&s, &c.notes[i].sustain, 4);
        put_u32(b, t);
        put_u32(b + 4, s);
        b[8] = c.notes[i].lane;
        b[9] = c.notes[i].performer;
        h = save_fnv1a_from(h, b, 10);
    }
    return h;
}

// The notes of one beat: two or four steps, each with a main note and perhaps a
// chord note and an answer from the other performer.
void generate_beat(Placer* p, const SongDef& def, int song, int difficulty, int i, uint32_t* h)
{
    const float spb = 60.0f / def.bpm;
    const int steps = difficulty == DIFFICULTY_HARD ? 4 : 2;
    const int bar = i / 4;
    // Each bar moves 7 rows on; as 7 and 12 share no factor, all 12 rows come up before one
    // repeats.
    const uint32_t row = (def.seed + 3u * (uint32_t)difficulty + 7u * (uint32_t)bar) % PATTERN_ROWS;
    int performer;
    if (song == 0) {
        performer = i < 12 ? PERFORMER_OPPONENT : PERFORMER_PLAYER;
    } else {
        performer = bar % 2 ? PERFORMER_PLAYER : PERFORMER_OPPONENT;
    }
    const int answer_every = song <= 6 ? 5 : 3;
    const bool answer_bar = song >= 3 && bar % answer_every == 2;
    const uint32_t chord_chance = difficulty == DIFFICULTY_HARD ? 13 : difficulty == DIFFICULTY_NORMAL ? 6 : 0;

    for (int j = 0; j < steps; ++j) {
        *h = xorshift(*h);
        const uint32_t r = *h;
        // A beat spans two columns at either step count: on HARD steps 0 and 1 share one, and 2
        // and 3 the other. With two steps, beat 6 and j = 1 give 2 * 2 + 1 = 5.
        const int column = (i % 4) * 2 + j / (steps / 2);
        const int value = PATTERNS[row][column];
        const float t = spb * ((float)i + (float)j / (float)steps);
        if (difficulty == DIFFICULTY_HARD && j % 2 == 1) {
            if (r % 100 < 34u + 3u * (uint32_t)song) {
                // A rest can still yield a note here: value -1 gives lanes 0 to 2. Otherwise the
                // shift of 1 to 3 avoids the pattern's own lane.
                p->place(performer, (value + 1 + (int)((r >> 9) % 3)) % 4, t, 0.0f);
            }
            continue;
        }
        if (value < 0 || (difficulty == DIFFICULTY_EASY && j % 2 == 1 && r % 100 < 58)) {
            continue;
        }
        const int lane = value;
        float sustain = 0.0f;
        if (j == 0 && r % (difficulty == DIFFICULTY_EASY ? 13u : 10u) == 0) {
            sustain = spb * (float)(1 + ((r >> 15) & 1));
        }
        p->place(performer, lane, t, sustain);
        if ((r >> 17) % 100 < chord_chance) {
            // The | 2 makes the shift 2 or 3 modulo 4, so a chord never lands on the main lane:
            // lane 1 with 5 | 2 = 7 gives lane 0.
            p->place(performer, (lane + (int)((r >> 25) | 2)) % 4, t, 0.0f);
        }
        if (answer_bar && (i + j) % 2 == 0) {
            p->place(1 - performer, 3 - lane, t + spb / 4.0f, 0.0f);
        }
    }
}

}  // namespace

const SongDef* song_def(int index)
{
    // The cast turns a negative index into a huge one, so a single comparison catches both ends.
    return &SONGS[(unsigned)index < SONG_COUNT ? index : 0];
}

const char* week_name(int index)
{
    return (unsigned)index < WEEK_COUNT ? WEEKS[index] : "TUTORIAL";
}

const char* difficulty_name(int index)
{
    static const char* const NAMES[DIFFICULTY_COUNT] = {"EASY", "NORMAL", "HARD"};
    return (unsigned)index < DIFFICULTY_COUNT ? NAMES[index] : "NORMAL";
}

const char* rating_name(int index)
{
    static const char* const NAMES[RATING_COUNT] = {"SICK!", "GOOD", "BAD", "POOR", "MISS"};
    return (unsigned)index < RATING_COUNT ? NAMES[index] : "MISS";
}

uint32_t lane_color(int lane)
{
    static const uint32_t COLORS[LANE_COUNT] = {
        colour_rgba(194, 93, 255), colour_rgba(82, 224, 255), colour_rgba(80, 255, 142), colour_rgba(255, 83, 126)};
    return COLORS[(unsigned)lane < LANE_COUNT ? lane : 0];
}

bool chart_generate(Chart* chart, int song, int difficulty)
{
    if (!chart || (unsigned)song >= SONG_COUNT || (unsigned)difficulty >= DIFFICULTY_COUNT) {
        return false;
    }
    memset(chart, 0, sizeof *chart);
    const SongDef& def = SONGS[song];
    Placer p;
    p.chart = chart;
    p.full = false;
    for (int who = 0; who < 2; ++who) {
        for (int lane = 0; lane < LANE_COUNT; ++lane) {
            p.last_start[who][lane] = -100.0f;
            p.busy_until[who][lane] = -100.0f;
        }
    }
    uint32_t h = def.seed ^ ((uint32_t)difficulty * 0x9E3779B9u);
    int i = 4;  // the first bar stays empty
    do {
        generate_beat(&p, def, song, difficulty, i, &h);
        // The chart then keeps its partial notes, with length and checksum still 0, so callers
        // must heed the result.
        if (p.full) {
            return false;
        }
        ++i;
    } while (i < def.beats);
    chart->length = 60.0f / def.bpm * (float)def.beats;
    chart->checksum = chart_checksum(*chart, song, difficulty);
    return chart->count >= 1 && chart->count <= CHART_CAPACITY - 1;
}
