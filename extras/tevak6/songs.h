// The ten songs, their tables and the chart generator. Nothing is loaded from
// files: every chart is generated from its song's row, bit for bit the same each time.
#pragma once

#include <stdint.h>

enum {
    SONG_COUNT = 10,
    WEEK_COUNT = 3,
    DIFFICULTY_COUNT = 3,
    LANE_COUNT = 4,
    RATING_COUNT = 5,
    CHART_CAPACITY = 4096,
    PATTERN_ROWS = 12,
    PATTERN_COLUMNS = 8,
};

enum Lane { LANE_LEFT = 0, LANE_DOWN = 1, LANE_UP = 2, LANE_RIGHT = 3 };
enum Difficulty { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL = 1, DIFFICULTY_HARD = 2 };
enum Rating { RATING_SICK = 0, RATING_GOOD = 1, RATING_BAD = 2, RATING_POOR = 3, RATING_MISS = 4 };
enum Performer { PERFORMER_OPPONENT = 0, PERFORMER_PLAYER = 1 };
enum NoteState { NOTE_PENDING = 0, NOTE_HIT = 1, NOTE_MISSED = 2, NOTE_SUNG = 3 };

struct SongDef {
    const char* title;
    const char* opponent;
    const char* stage;
    int32_t week;   // -1 for the tutorial song
    int32_t theme;  // stage, palette and opponent figure
    float bpm;
    int32_t beats;
    uint32_t seed;
    uint8_t color[4];  // red, green, blue, 0
};

struct ChartNote {
    float time;     // seconds from the song's first sample
    float sustain;  // hold tail in seconds, 0 for a tap
    uint8_t lane;
    uint8_t performer;
    uint8_t state;        // NoteState, written during play
    uint8_t hold_broken;  // the player let go of the tail too early
};

// Owned by the song play record or by whoever generates it.
struct Chart {
    ChartNote notes[CHART_CAPACITY];
    int32_t count;  // in time order
    float length;   // seconds
    uint32_t checksum;
};

extern const SongDef SONGS[SONG_COUNT];
extern const int8_t PATTERNS[PATTERN_ROWS][PATTERN_COLUMNS];

const SongDef* song_def(int index);
const char* week_name(int index);
const char* difficulty_name(int index);
const char* rating_name(int index);
// Packed colour word: red in the low byte, then green, blue, alpha.
uint32_t lane_color(int lane);

// Fills the chart; true when it holds 1 to 4095 notes.
bool chart_generate(Chart* chart, int song, int difficulty);
