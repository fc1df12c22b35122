// The compiled-in script: cast, emotions, stage pictures, five episodes of five
// scenes, choices and endings, with the stage-direction parser and the wrapper
// that fixes how much text the dialogue box holds.
#pragma once

#include <stdint.h>

enum {
    CHARACTER_COUNT = 10,
    CAST_FIRST = 1,
    CAST_LAST = 8,
    NARRATOR = 9,
    EMOTION_COUNT = 8,
    BACKGROUND_COUNT = 10,
    EPISODE_COUNT = 5,
    ENDING_COUNT = 3,
    CHOICE_SLOTS = 3,
    STAGE_SLOTS = 5,
    WRAP_COLUMNS = 52,
    WRAP_ROW_SIZE = 53,
    BOX_ROWS = 3,
    LABEL_COLUMNS = 45,
    SCENES_TRACKED = 16,  // scene-seen flags per episode in the progress file
};

enum Emotion : uint8_t { NEUTRAL, HAPPY, SAD, ANGRY, AFRAID, SMUG, SHOCK, TIRED };

enum BeatKind : uint8_t {
    BEAT_LINE = 0,
    BEAT_NARRATION = 1,
    BEAT_STAGE = 2,
    BEAT_CARD = 3,
    BEAT_EFFECT = 4,
    BEAT_MUSIC = 5,
    BEAT_CHOICE = 6,
};

enum BlipWave : uint32_t { WAVE_SQUARE = 0, WAVE_TRIANGLE = 1, WAVE_SAW = 2, WAVE_NOISE = 3 };

struct CharacterDef {
    const char* name;
    const char* side;
    const char* bio;
    uint8_t colour[4];  // r, g, b, 0
    float blip_pitch;
    uint32_t blip_wave;
};

struct ChoiceOption {
    const char* label;
    uint8_t bond_character;
    int8_t bond_delta;
    uint8_t reply_speaker;  // 0: the reply is narrated
    uint8_t reply_emotion;
    const char* reply;
};

struct ChoiceDef {
    uint8_t slot;
    const char* prompt;
    uint8_t option_count;
    ChoiceOption options[3];
};

struct Beat {
    uint8_t kind;
    uint8_t speaker;
    uint8_t emotion;
    uint8_t arg;          // effect id or music track
    uint8_t cond_slot;    // 0 none, 1-3 choice slot 0-2 of this episode
    uint8_t cond_option;  // option that must have been taken there
    uint8_t cond_ending;  // 0 none, 1-3 ending 0-2
    const char* text;
    const ChoiceDef* choice;
};

struct SceneDef {
    const char* title;
    const Beat* beats;
    int32_t beat_count;
};

struct EpisodeDef {
    const char* label;
    const char* title;
    const char* synopsis;
    const char* running_time;
    const SceneDef* scenes;
    int32_t scene_count;
};

struct EndingDef {
    const char* title;
    const char* summary;
};

struct BackgroundName {
    const char* keyword;
    uint8_t id;
};

struct StageActor {
    uint8_t character;
    uint8_t slot;  // 0 L2, 1 L, 2 C, 3 R, 4 R2
    uint8_t emotion;
    int8_t facing;  // +1 faces right, -1 left
};

struct Stage {
    uint8_t background;
    uint8_t count;
    StageActor actors[STAGE_SLOTS];
};

extern const CharacterDef CHARACTERS[CHARACTER_COUNT];
extern const char* const EMOTION_NAMES[EMOTION_COUNT];
extern const BackgroundName BACKGROUND_NAMES[BACKGROUND_COUNT];
extern const char* const BACKGROUND_TITLES[BACKGROUND_COUNT];
extern const EpisodeDef EPISODES[EPISODE_COUNT];
extern const EndingDef ENDINGS[ENDING_COUNT];

constexpr int32_t EP1_SCENE_COUNT = 5;
constexpr int32_t EP2_SCENE_COUNT = 5;
constexpr int32_t EP3_SCENE_COUNT = 5;
constexpr int32_t EP4_SCENE_COUNT = 5;
constexpr int32_t EP5_SCENE_COUNT = 5;
extern const SceneDef EP1_SCENES[EP1_SCENE_COUNT];
extern const SceneDef EP2_SCENES[EP2_SCENE_COUNT];
extern const SceneDef EP3_SCENES[EP3_SCENE_COUNT];
extern const SceneDef EP4_SCENES[EP4_SCENE_COUNT];
extern const SceneDef EP5_SCENES[EP5_SCENE_COUNT];

const CharacterDef* character_def(int id);
const char* emotion_name(int id);
const char* background_name(int id);
const EpisodeDef* episode_def(int index);
const SceneDef* scene_def(int episode, int scene);
const EndingDef* ending_def(int id);
const ChoiceDef* choice_def_for(int episode, int slot);
int script_total_beats();
int script_total_lines();

// 1 and the stage when the text is a valid stage direction ("kitchen: maren@L(smug), hero@R").
int stage_parse(const char* text, Stage* out);

// Rows of at most 52 characters needed for the text (0 for no words, -1 when it
// does not fit the row budget); rows, when given, receive the wrapped text.
int text_wrap(const char* text, char (*rows)[WRAP_ROW_SIZE], int row_budget);
