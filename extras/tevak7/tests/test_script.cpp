// The shipped script against its scene table, conventions and text limits.
#include "game.h"
#include "script.h"
#include "text.h"

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Holds the shipped script to tables written out here: the beats of a scene by kind, the order of
// its effects and music, and the choices with their bonds and replies. Further tests cover the
// staging pattern, the glyphs, text lengths and wrapping, the stage direction parser and the
// lookups with bad indices. They read the script through scene_def, episode_def and
// choice_def_for, and for_each_beat serves the checks that span all of it. A script edit that
// changes a count, a choice or the order of effects needs the same change in the tables, and often
// in the totals 607 and 454.
struct SceneRow {
    const char* title;
    // beats is the sum of everything else in the row. For the first scene: 8 lines, 2 narrations,
    // 1 stage, 1 card, 3 effects and 1 track make 16.
    int beats, lines, narration, stage, cards;
    // Effects, music and slots are listed in script order, and the order is compared too.
    std::vector<int> effects;
    std::vector<int> music;
    // Choice slots asked in this scene. Over the scenes of an episode, slots 0, 1 and 2 come up
    // once each, though one scene may ask two of them.
    std::vector<int> slots;
};

// Indexed by episode, then scene, both from zero.
const SceneRow SCENES[5][5] = {
    {
        {"COLD OPEN: THE GARAGE", 16, 8, 2, 1, 1, {7, 1, 5}, {4}, {}},
        {"BLANK ROOM", 32, 26, 1, 1, 0, {6, 8}, {3}, {0}},
        {"THE DOOR", 29, 21, 1, 3, 0, {3, 3}, {7}, {1}},
        {"PICNIC", 36, 25, 3, 4, 0, {4, 5}, {7}, {2}},
        {"STINGER: SOMETHING", 14, 5, 2, 2, 0, {6, 9, 10, 5}, {8}, {}},
    },
    {
        {"COLD OPEN: THE SCHEMATIC", 18, 11, 1, 1, 1, {7, 1, 5}, {4}, {}},
        {"THE PITCH", 29, 22, 2, 2, 0, {6}, {7}, {0}},
        {"SIDEKICK SUMMIT", 25, 20, 2, 1, 0, {}, {7}, {1}},
        {"THE DISHES", 29, 22, 1, 1, 0, {8, 1, 5}, {6}, {2}},
        {"STINGER: DIAGNOSTIC", 12, 3, 4, 1, 0, {6, 10, 5}, {8}, {}},
    },
    {
        {"COLD OPEN: TRANSIT", 21, 12, 2, 2, 1, {3, 2, 5}, {4}, {}},
        {"THE SCRAPPER", 23, 15, 2, 2, 0, {6, 8}, {5}, {0}},
        {"THE SWING", 20, 15, 1, 1, 0, {4}, {5}, {1}},
        {"THE HILL", 25, 18, 2, 2, 0, {8}, {6}, {2}},
        {"STINGER: THE ALBUM", 15, 7, 3, 2, 0, {9, 5}, {8}, {}},
    },
    {
        {"COLD OPEN: THE EMPTY PAGES", 19, 11, 2, 1, 1, {10, 3, 5}, {6}, {}},
        {"THE FORGETTING", 22, 15, 2, 2, 0, {6}, {8}, {0}},
        {"THE DOOR WITH THE LIGHT UNDER IT", 20, 10, 2, 2, 0, {9, 8, 10}, {8}, {1, 2}},
        {"RULE ONE", 24, 17, 2, 2, 0, {3, 3}, {6}, {}},
        {"STINGER: FOUR HUNDRED DOORS", 16, 8, 3, 2, 0, {1, 5}, {7}, {}},
    },
    {
        {"COLD OPEN: THE MACHINE", 17, 12, 1, 1, 1, {}, {5}, {0}},
        {"STRUCTURAL", 32, 20, 3, 3, 0, {10, 4, 8, 3}, {8}, {1}},
        {"DARK ROOM", 47, 31, 5, 5, 0, {9, 4, 10, 10, 8}, {8}, {}},
        {"THE PHOTOGRAPH", 52, 33, 7, 4, 0, {1, 11, 3}, {6, 4, 7, 7}, {2}},
        {"STINGER: SIX DAYS", 14, 6, 5, 1, 0, {5}, {9}, {}},
    },
};

// The choices of the table: label, bond character and delta, reply speaker and emotion.
struct OptionRow {
    const char* label;
    // bond is the index of the character whose bond changes by delta. reply_by is a separate index
    // and may name someone else: "Let MAREN answer it." moves bond 6, but character 2 replies.
    int bond, delta, reply_by, reply_emotion;
};

// Indexed by episode, slot and option, all from zero.
const OptionRow OPTIONS[5][3][3] = {
    {{{"Show him the light bulb.", 1, 1, 6, NEUTRAL}, {"Say nothing at all.", 6, 1, 6, SMUG}, {"Ask why he is really here.", 7, 1, 7, AFRAID}},
     {{"Open it.", 3, 1, 3, HAPPY}, {"Hide the strangers first.", 5, 1, 5, AFRAID}, {"Let MAREN answer it.", 6, 1, 2, ANGRY}},
     {{"Let him take the reading.", 6, 1, 6, NEUTRAL}, {"Take the scanner away.", 2, 1, 2, ANGRY}, {"Ask HERO what he thinks.", 4, 1, 4, NEUTRAL}}},
    {{{"Let him finish the pitch.", 6, 1, 6, SMUG}, {"Ask what it costs.", 4, 1, 4, NEUTRAL}, {"Unplug it.", 7, 1, 7, AFRAID}},
     {{"Say the true thing.", 3, 2, 3, SAD}, {"Make a joke instead.", 7, 1, 7, HAPPY}, {"Ask about TEVAK.", 1, 1, 3, SAD}},
     {{"Take the machine.", 6, 2, 6, NEUTRAL}, {"Refuse it.", 4, 2, 4, NEUTRAL}, {"Give it to ZURUVE.", 7, 2, 7, SHOCK}}},
    {{{"Haggle for the box.", 4, 1, 4, NEUTRAL}, {"Say it is not worth it.", 6, 1, 6, SMUG}, {"Let IDONY handle it.", 2, 2, 2, ANGRY}},
     {{"Swing.", 2, 2, 6, SMUG}, {"Put the bat down.", 4, 1, 2, ANGRY}, {"Let her hear him first.", 6, 1, 7, AFRAID}},
     {{"Ask him about the rabbit.", 2, 2, 6, TIRED}, {"Ask him about the flask.", 6, 2, 6, TIRED}, {"Say nothing and sit down.", 7, 2, 7, NEUTRAL}}},
    {{{"Hold it shut.", 5, 1, 5, AFRAID}, {"Open it.", 7, 1, 7, AFRAID}, {"Hand it to ZURUVE.", 7, 2, 7, SHOCK}},
     {{"Look at it.", 5, 2, 5, AFRAID}, {"Look away.", 7, 1, 7, NEUTRAL}, {"Take a photograph of it.", 5, 1, 5, NEUTRAL}},
     {{"Tell him about the mind wipes.", 7, 2, 5, SHOCK}, {"Hold his hand.", 5, 2, 5, SAD}, {"Say it is not his fault.", 5, 1, 5, SAD}}},
    {{{"Let MAREN run it.", 6, 3, 6, NEUTRAL}, {"Ask TEVAK first.", 1, 3, 1, NEUTRAL}, {"Get HERO.", 4, 2, 4, AFRAID}},
     {{"Pull the plug.", 7, 3, 7, SHOCK}, {"Stand next to TEVAK.", 1, 3, 1, SHOCK}, {"Get everyone out.", 2, 2, 2, ANGRY}},
     {{"Go with MAREN.", 6, 3, 6, NEUTRAL}, {"Stay for the picnic.", 3, 3, 3, HAPPY}, {"Ask him to come back.", 7, 3, 7, SHOCK}}},
};

// Visits the beats in script order with their episode, scene and beat index. The loops take their
// bounds from the definitions, so scene_def is not asked for a scene past the end, for which it
// returns null.
void for_each_beat(const std::function<void(int, int, int, const Beat&)>& visit)
{
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        for (int s = 0; s < episode_def(e)->scene_count; ++s) {
            const SceneDef* scene = scene_def(e, s);
            for (int b = 0; b < scene->beat_count; ++b) {
                visit(e, s, b, scene->beats[b]);
            }
        }
    }
}

TEST(Script, EveryScenMatchesItsRowOfTheSceneTable)
{
    for (int e = 0; e < 5; ++e) {
        // Fatal on purpose: the loop below uses five scenes without a null check.
        ASSERT_EQ(episode_def(e)->scene_count, 5);
        for (int s = 0; s < 5; ++s) {
            const SceneRow& row = SCENES[e][s];
            const SceneDef* scene = scene_def(e, s);
            SCOPED_TRACE(row.title);
            EXPECT_STREQ(scene->title, row.title);
            EXPECT_EQ(scene->beat_count, row.beats);
            // One counter for each beat kind, indexed by the value of the kind. A kind numbered 7
            // or higher would write past the end, so the array has to grow with the kinds.
            int kinds[7] = {};
            std::vector<int> effects, music, slots;
            for (int b = 0; b < scene->beat_count; ++b) {
                const Beat& beat = scene->beats[b];
                kinds[beat.kind]++;
                if (beat.kind == BEAT_EFFECT) effects.push_back(beat.arg);
                if (beat.kind == BEAT_MUSIC) music.push_back(beat.arg);
                if (beat.kind == BEAT_CHOICE) slots.push_back(beat.choice->slot);
            }
            EXPECT_EQ(kinds[BEAT_LINE], row.lines);
            EXPECT_EQ(kinds[BEAT_NARRATION], row.narration);
            EXPECT_EQ(kinds[BEAT_STAGE], row.stage);
            EXPECT_EQ(kinds[BEAT_CARD], row.cards);
            EXPECT_EQ(effects, row.effects);
            EXPECT_EQ(music, row.music);
            EXPECT_EQ(slots, row.slots);
        }
    }
    // The totals come from the script's own counting functions, so this also ties those to the
    // table, whose rows add up to the same numbers.
    EXPECT_EQ(script_total_beats(), 607);
    EXPECT_EQ(script_total_lines(), 454);
}

TEST(Script, ChoicesMatchTheChoiceTable)
{
    for (int e = 0; e < 5; ++e) {
        for (int slot = 0; slot < 3; ++slot) {
            const ChoiceDef* c = choice_def_for(e, slot);
            // Must stop the test here, since the next lines read through the pointer.
            ASSERT_NE(c, nullptr);
            ASSERT_EQ(c->option_count, 3);
            size_t prompt = strlen(c->prompt);
            EXPECT_GE(prompt, 50u) << c->prompt;
            EXPECT_LE(prompt, 96u) << c->prompt;
            for (int o = 0; o < 3; ++o) {
                const OptionRow& row = OPTIONS[e][slot][o];
                const ChoiceOption& opt = c->options[o];
                SCOPED_TRACE(row.label);
                EXPECT_STREQ(opt.label, row.label);
                EXPECT_EQ(opt.bond_character, row.bond);
                EXPECT_EQ(opt.bond_delta, row.delta);
                EXPECT_EQ(opt.reply_speaker, row.reply_by);
                EXPECT_EQ(opt.reply_emotion, row.reply_emotion);
            }
        }
    }
}

TEST(Script, ScenesFollowTheStagingConventions)
{
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        for (int s = 0; s < 5; ++s) {
            const SceneDef* scene = scene_def(e, s);
            SCOPED_TRACE(scene->title);
            // Music and stage come before anything is said, so a scene does not open on what the
            // previous one left behind.
            EXPECT_EQ(scene->beats[0].kind, BEAT_MUSIC);
            EXPECT_EQ(scene->beats[1].kind, BEAT_STAGE);
            if (s == 0) {
                const EpisodeDef* ep = episode_def(e);
                ASSERT_EQ(scene->beats[2].kind, BEAT_CARD);
                // The card repeats label and title joined by a bar, so renaming an episode means
                // editing its card text as well.
                EXPECT_EQ(std::string(scene->beats[2].text), std::string(ep->label) + "|" + ep->title);
            }
        }
    }
    // The finale: the last choice as beat 9, the portal, the ending settled, then three blocks.
    const SceneDef* finale = scene_def(4, 3);
    EXPECT_EQ(finale->beats[9].kind, BEAT_CHOICE);
    EXPECT_EQ(finale->beats[9].choice->slot, 2);
    EXPECT_EQ(finale->beats[10].kind, BEAT_EFFECT);
    EXPECT_EQ(finale->beats[10].arg, 1);
    EXPECT_EQ(finale->beats[11].arg, 11);
    // The kinds of one ending's block. Three blocks of 13 from beat 12, plus one extra effect,
    // give 12 + 39 + 1 = 52 beats.
    const uint8_t block[13] = {BEAT_NARRATION, BEAT_STAGE, BEAT_MUSIC, BEAT_LINE, BEAT_LINE, BEAT_LINE, BEAT_LINE,
                               BEAT_LINE, BEAT_LINE, BEAT_LINE, BEAT_LINE, BEAT_LINE, BEAT_NARRATION};
    int b = 12;
    for (int ending = 0; ending < 3; ++ending) {
        for (int i = 0; i < 13; ++i, ++b) {
            // The third block runs from beat 38, so its narration would be beat 50. The flash sits
            // there instead and the narration moves to 51; the extra step of b keeps the rest in
            // line. The flash carries no condition of its own.
            if (ending == 2 && i == 12) {
                EXPECT_EQ(finale->beats[b].kind, BEAT_EFFECT) << "the flash before the last narration";
                EXPECT_EQ(finale->beats[b].arg, 3);
                EXPECT_EQ(finale->beats[b].cond_ending, 0);
                ++b;
            }
            EXPECT_EQ(finale->beats[b].kind, block[i]) << "beat " << b;
            // cond_ending counts from one, because 0 stands for a beat without a condition.
            EXPECT_EQ(finale->beats[b].cond_ending, ending + 1) << "beat " << b;
        }
    }
    // The finale ends with the third block; a beat added after it fails here.
    EXPECT_EQ(b, finale->beat_count);
    int conditioned = 0;
    for_each_beat([&](int, int, int, const Beat& beat) { conditioned += beat.cond_ending != 0 || beat.cond_slot != 0; });
    // 3 blocks of 13. As the finale already accounts for all 39, no other beat in the script may
    // depend on an ending or a slot.
    EXPECT_EQ(conditioned, 39);
}

// Every text the game draws must have glyphs, or it prints as blanks.
TEST(Script, EveryTextUsesOnlyCharactersTheFontHas)
{
    std::string covered;
    for (const FontGlyph& g : FONT) {
        covered += g.ch;
    }
    // Lower case is looked up as upper case. A space is looked up like the rest, so the font needs
    // an entry for it. A null text passes, since the loop ends at once.
    auto drawable = [&](const char* text) {
        for (const char* p = text; p && *p; ++p) {
            char c = *p >= 'a' && *p <= 'z' ? (char)(*p - 'a' + 'A') : *p;
            if (covered.find(c) == std::string::npos) {
                return false;
            }
        }
        return true;
    };
    std::vector<const char*> texts;
    // Stage and card beats are left out: a stage text is an instruction for stage_parse, and the
    // two halves of a card are checked below as the episode's label and title.
    for_each_beat([&](int, int, int, const Beat& b) {
        if (b.kind == BEAT_LINE || b.kind == BEAT_NARRATION) texts.push_back(b.text);
    });
    for (int e = 0; e < EPISODE_COUNT; ++e) {
        const EpisodeDef* ep = episode_def(e);
        texts.insert(texts.end(), {ep->label, ep->title, ep->synopsis, ep->running_time});
        for (int s = 0; s < ep->scene_count; ++s) texts.push_back(ep->scenes[s].title);
        for (int slot = 0; slot < 3; ++slot) {
            const ChoiceDef* c = choice_def_for(e, slot);
            texts.push_back(c->prompt);
            for (const ChoiceOption& o : c->options) texts.insert(texts.end(), {o.label, o.reply});
        }
    }
    for (int c = 0; c < CHARACTER_COUNT; ++c) texts.insert(texts.end(), {CHARACTERS[c].name, CHARACTERS[c].side, CHARACTERS[c].bio});
    for (const EndingDef& end : ENDINGS) texts.insert(texts.end(), {end.title, end.summary});
    for (const char* t : BACKGROUND_TITLES) texts.push_back(t);
    for (int i = 0; i < 6; ++i) {
        texts.insert(texts.end(), {menu_item_label(i), extras_item_label(i), option_item_label(i), pause_item_label(i),
                                   recap_item_label(i)});
    }
    for (const char* t : texts) {
        EXPECT_TRUE(drawable(t)) << t;
    }
}

TEST(Script, LongTextsKeepTheirLengthsAndFitTheirPanels)
{
    // Lines of up to max_chars that a word-wrapped panel needs for a text.
    auto panel_lines = [](const char* text, int max_chars) {
        int lines = 0;
        int used = 0;
        for (const char* p = text; *p;) {
            while (*p == ' ') ++p;
            // Trailing spaces end up here; without the break an empty word could be counted as one
            // more row.
            if (!*p) break;
            int n = 0;
            while (p[n] && p[n] != ' ') ++n;
            // The first word opens a row whatever its length. After that a word needs its own
            // length plus one space: in a panel of 44 with 40 used, a word of 3 letters fits
            // exactly and one of 4 opens a new row.
            if (lines == 0 || used + 1 + n > max_chars) {
                ++lines;
                used = n;
            } else {
                used += 1 + n;
            }
            p += n;
        }
        return lines;
    };
    struct Limit {
        const char* what;
        const char* text;
        // Both bounds are allowed lengths, in characters.
        size_t min, max;
        int chars, lines;  // the panel it is drawn in
    };
    std::vector<Limit> limits;
    for (int e = 0; e < EPISODE_COUNT; ++e) limits.push_back({"synopsis", episode_def(e)->synopsis, 199, 218, 44, 6});
    // Starts at 1 because entry 0 is the one character_def falls back to.
    for (int c = 1; c <= 8; ++c) limits.push_back({"biography", CHARACTERS[c].bio, 203, 225, 46, 8});
    // Ending texts overflow the credits' three lines on purpose: more than 138 characters.
    for (const EndingDef& end : ENDINGS) limits.push_back({"ending", end.summary, 195, 238, 46, 99});
    for (const Limit& l : limits) {
        SCOPED_TRACE(std::string(l.what) + ": " + l.text);
        EXPECT_GE(strlen(l.text), l.min);
        EXPECT_LE(strlen(l.text), l.max);
        EXPECT_LE(panel_lines(l.text, l.chars), l.lines);
    }
    // The limit of 99 rows above only keeps endings clear of the general panel check. Here the
    // opposite is required: an ending cut down to three rows fails.
    for (const EndingDef& end : ENDINGS) EXPECT_GT(panel_lines(end.summary, 46), 3) << end.title;
    // Measures length alone, over spoken lines and narration; how words break into rows is tested
    // with text_wrap.
    size_t longest = 0;
    for_each_beat([&](int, int, int, const Beat& b) {
        if (b.kind == BEAT_LINE || b.kind == BEAT_NARRATION) longest = std::max(longest, strlen(b.text));
    });
    EXPECT_LE(longest, 156u) << "three rows of 52";
}

TEST(Script, StageDirectionGrammarEdges)
{
    Stage s{};
    // ok is what stage_parse must return. An actor is written as name, @ and slot, then an
    // optional emotion in parentheses, then an optional facing; spaces are accepted around the
    // colon and after a comma, but not inside an actor.
    const struct {
        const char* text;
        int ok;
    } rows[] = {
        {"kitchen : maren@L", 1},                // a space before the colon
        {"kitchen: maren@L, hero@R,", 1},        // a trailing comma
        {"kitchen: maren@L,   hero@R  ", 1},     // spaces after commas and at the end
        {" kitchen: maren@L", 0},                // a leading space
        {"kitchen: maren@L (smug)", 0},          // a space before the emotion
        {"kitchen: maren@L<(smug)", 0},          // the facing before the emotion
        {"kitchen: maren@L(smug", 0},            // no closing parenthesis
        {"kitchen: maren @L", 0},                // a space inside the name
        {"kitchen: maren@", 0},                  // an empty slot
        {"kitchen: maren@L hero@R", 0},          // no comma between actors
        {"kitchen: tevak@L2, idony@L, tamsin@C, hero@R, fenwick@R2, maren@L", 0},  // a sixth actor
        {"Kitchen: maren@L", 0},                 // case matters
        {nullptr, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(stage_parse(r.text, &s), r.ok) << (r.text ? r.text : "(null)");
    }
    // Both optional parts at once. Actors keep the order they are written in, > gives facing 1 and
    // < gives -1.
    EXPECT_EQ(stage_parse("kitchen: hero@R2>, maren@L2(tired)<", &s), 1);
    EXPECT_EQ(s.actors[0].facing, 1);
    EXPECT_EQ(s.actors[1].facing, -1);
    EXPECT_EQ(s.actors[1].emotion, TIRED);
    // A good text with nowhere to put the result still returns 0.
    EXPECT_EQ(stage_parse("kitchen: maren@L", nullptr), 0);
}

TEST(Script, LookupsClampOrFallBack)
{
    // A bad scene index gives null, while a bad episode index goes to the nearest end: -3 becomes
    // 0 and 7 becomes 4. Callers have to check the scene, not the episode.
    EXPECT_EQ(scene_def(0, 5), nullptr);
    EXPECT_EQ(scene_def(0, -1), nullptr);
    EXPECT_EQ(scene_def(-3, 0), scene_def(0, 0));
    EXPECT_EQ(episode_def(7), episode_def(4));
    EXPECT_EQ(episode_def(-1), episode_def(0));
    // These do not clamp: an index past the end falls back to entry 0 or its name, not to the last
    // entry.
    EXPECT_EQ(character_def(12), character_def(0));
    EXPECT_STREQ(emotion_name(8), "NEUTRAL");
    EXPECT_STREQ(background_name(10), "BLANK ROOM");
    EXPECT_EQ(ending_def(3), ending_def(0));
    // Slots are treated like scenes: null, not a fallback.
    EXPECT_EQ(choice_def_for(0, 3), nullptr);
}

}  // namespace

// A row takes words up to exactly 52 columns with their spaces; one column
// more moves the last word to the next row.
TEST(Script, WrapFillsARowToItsLastColumn)
{
    // 26 + 1 + 25 is exactly 52 columns, while 26 + 1 + 26 is 53.
    const std::string w26a(26, 'a');
    const std::string w25b(25, 'b');
    const std::string w26b(26, 'b');
    struct Case {
        std::string text;
        // -1 means the text cannot be wrapped: a single word of 53 letters has no space to break
        // at.
        int rows;
        std::string first;
    };
    const Case cases[] = {
        {w26a + " " + w25b, 1, w26a + " " + w25b},
        {w26a + " " + w26b, 2, w26a},
        {std::string(52, 'c'), 1, std::string(52, 'c')},
        {std::string(53, 'c'), -1, ""},
    };
    for (const Case& c : cases) {
        char rows[4][WRAP_ROW_SIZE] = {};
        EXPECT_EQ(text_wrap(c.text.c_str(), rows, 4), c.rows) << c.text;
        // After a failure the contents of the rows are not checked.
        if (c.rows > 0) {
            EXPECT_EQ(std::string(rows[0]), c.first) << c.text;
        }
    }
}
