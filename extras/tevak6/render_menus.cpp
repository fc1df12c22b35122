// The menu-type screens and the week pictures; the gameplay screen is the playfield.
#include "draw.h"
#include "figures.h"
#include "game.h"
#include "render.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

using namespace palette;

// Resting height of the hands in render_gameover, which sway 22 pixels around it, from 690 to 734.
// A smaller value lifts them towards the exit line.
const int GAMEOVER_HAND_BASE = 712;

// Indexed directly by menu_cursor, so the order here is the order of the cursor values.
const char* const MENU_LABELS[MENU_ITEMS] = {"STORY MODE", "FREEPLAY", "HOW TO PLAY", "OPTIONS", "CREDITS", "QUIT"};
// The row number also picks the value in render_options' switch, so moving a label means
// renumbering its case.
const char* const OPTION_LABELS[OPTION_ITEMS] = {"NOTE SPEED", "SCROLL DIRECTION", "GHOST TAPPING", "AUTOPLAY",
                                                  "VOLUME",     "RESET SCORES",     "BACK"};
const char* const SPEED_NAMES[NOTE_SPEED_COUNT] = {"RELAXED", "STANDARD", "FAST", "EXTREME"};
// Indexed by rating, like the counts in render_results. render_tutorial repeats the same five
// colours as literals, so a change here has to be made there too.
const uint32_t RATING_COLOURS[RATING_COUNT] = {colour_rgba(75, 238, 255), colour_rgba(87, 255, 138),
                                               colour_rgba(255, 222, 73), colour_rgba(255, 114, 73),
                                               colour_rgba(255, 66, 102)};

void footer(SDL_Renderer* r, int x, int y, const char* s)
{
    text(r, x, y, s, HINT, 1);
}

void render_title(SDL_Renderer* r, const Game* g)
{
    const float t = g->clock;
    menu_background(r, 0, t);
    for (int i = 0; i < 22; ++i) {
        const int x = 40 + 57 * i;
        // The height swings between 0 and 115, with 0.71 radians between neighbours so that a wave
        // runs along the row. The 18 added to the height keeps the bottom of the bars at y 660.
        const int hb = (int)(115.0f * (0.5f + 0.5f * sinf(4.0f * t + 0.71f * (float)i)));
        fill(r, x, 642 - hb, 34, hb + 18, i % 2 == 0 ? colour_rgba(255, 65, 151, 60) : colour_rgba(65, 229, 255, 60));
    }
    // There is no song to follow here, so a sine of the clock, scaled to run from 0 to 1, stands
    // in for the beat and drives the figures, the speaker and the underline.
    const float p = 0.5f + 0.5f * sinf(3.2f * t);
    draw_speaker(r, 527, 333, 226, 275, p * 0.7f);
    // Lane -1 with a pose time of 0 asks for no singing pose.
    draw_echo(r, 338, 330, -1, p, 0.0f);
    draw_hero(r, 946, 330, -1, p, 0.0f);
    draw_companion(r, 360, p);
    // Darkens the top of the picture, so it has to come after the figures and before the title.
    fill(r, 0, 0, 1280, 265, colour_rgba(9, 9, 20, 40));
    // The title is three offset copies: black lowest, pink above it and the light one last, so the
    // first two show only as edges.
    text_plain(r, 387, 91, "TEVAK 6", colour_rgba(0, 0, 0), 12);
    text_plain(r, 401, 77, "TEVAK 6", colour_rgba(255, 67, 148), 12);
    text_plain(r, 394, 82, "TEVAK 6", colour_rgba(245, 246, 239), 12);
    // Half the underline's width: it breathes from 250 to 266 pixels to each side.
    const int w = (int)(250.0f + 16.0f * p);
    pen(r, colour_rgba(54, 228, 255));
    for (int k = 0; k < 9; ++k) {
        SDL_RenderDrawLine(r, 640 - w, 173 + k, 640 + w, 164 + k);
    }
    pen(r, colour_rgba(255, 65, 151));
    for (int k = 0; k < 5; ++k) {
        SDL_RenderDrawLine(r, 650 - w, 183 + k, 595 + w, 181 + k);
    }
    text(r, 462, 207, "DREAMS HAVE A RHYTHM", colour_rgba(255, 226, 83), 3);
    // Shown for half a second, then hidden for half a second.
    if ((int)(2.0f * t) % 2 == 0) {
        text(r, 438, 643, "PRESS ENTER / (A)", colour_rgba(248, 247, 239), 4);
    }
    footer(r, 479, 688, "ARROWS OR WASD / D-PAD   ESC/(B) QUIT   F11 FULLSCREEN");
}

void render_menu(SDL_Renderer* r, const Game* g)
{
    const float t = g->clock;
    menu_background(r, 0, t);
    text(r, 48, 35, "TEVAK 6", WHITE, 5);
    text(r, 52, 82, "SOMNIVOX", colour_rgba(255, 74, 159), 2);
    for (int q = 0; q < MENU_ITEMS; ++q) {
        // Rows are 78 pixels apart, and the highlight box, the marker and the underline repeat
        // that step with their own starts. Row 2 has its text at y 318 and its box at 301; a new
        // spacing must be changed in all of them.
        const int y = 162 + 78 * q;
        if (q == g->menu_cursor) {
            fill(r, 60, 145 + 78 * q, 505, 61, colour_rgba(5, 7, 15, 205));
            triangle(r, 60, 145 + 78 * q, 42, 175 + 78 * q, 60, 206 + 78 * q, colour_rgba(54, 228, 255));
            pen(r, colour_rgba(54, 228, 255));
            for (int k = 0; k < 5; ++k) {
                SDL_RenderDrawLine(r, 60, 204 + 78 * q + k, 555, 197 + 78 * q + k);
            }
            text(r, 96, y, MENU_LABELS[q], WHITE, 5);
        } else {
            text(r, 68, y, MENU_LABELS[q], HINT, 4);
        }
    }
    draw_menu_record(r, 927, 336, 390, colour_rgba(255, 69, 151), 18.0f * t);
    disc(r, 927, 254, 164, colour_rgba(37, 218, 255));
    text(r, 889, 311, "T6", INK, 7);
    text(r, 892, 374, "SIDE A", INK, 2);
    panel(r, 765, 558, 330, 93, colour_rgba(255, 68, 152, 220), 210);
    text(r, 823, 577, "NINE SONG CAMPAIGN", WHITE, 2);
    text(r, 811, 608, "ORIGINAL AUDIO + ART", CYAN, 2);
    footer(r, 494, 691, "UP DOWN SELECT   ENTER/(A) CONFIRM   ESC/(B) BACK");
}

void render_story(SDL_Renderer* r, const Game* g)
{
    // Cast to unsigned, a negative cursor becomes huge and fails the same test as one that is too
    // large, so both fall back to week 0. The difficulty falls back to normal in the same way.
    const int cursor = (unsigned)g->week_cursor < WEEK_COUNT ? g->week_cursor : 0;
    const int difficulty = (unsigned)g->difficulty < DIFFICULTY_COUNT ? g->difficulty : DIFFICULTY_NORMAL;
    menu_background(r, cursor, g->clock);
    text(r, 463, 34, "STORY MODE", WHITE, 6);
    text(r, 461, 91, "THREE WEEKS   THREE SONGS EACH", HINT, 2);
    static const uint32_t ACCENTS[WEEK_COUNT] = {colour_rgba(101, 225, 255), colour_rgba(255, 70, 214),
                                                 colour_rgba(255, 57, 82)};
    for (int m = 0; m < WEEK_COUNT; ++m) {
        const int x = 28 + 418 * m;
        const bool selected = m == cursor;
        // The other cards sit 26 pixels lower. The contents all add dy, which keeps the picture 12
        // pixels below the panel's top in both cases: 154 - 142 and 180 - 168.
        const int dy = selected ? 0 : 26;
        if (selected) {
            panel(r, x, 142, 388, 430, ACCENTS[m], 240);
        } else {
            panel(r, x, 168, 388, 384, ACCENTS[m], 175);
        }
        draw_week_art(r, m, x + 12, 154 + dy, 364, 218, g->clock);
        text_centered(r, x + 194, 389 + dy, week_name(m), selected ? WHITE : HINT, 2);
        for (int s = 0; s < 3; ++s) {
            // Campaign songs are numbered from 1, three to a week, so the second song of the
            // second week (m = 1, s = 1) is 3 + 1 + 1 = 5.
            const SongDef* def = song_def(3 * m + s + 1);
            text_centered(r, x + 194, 430 + 32 * s + dy, def->title, colour_of(def->color, selected ? 255 : 155), 2);
        }
        // Looks up the difficulty now selected, so the stamp can come and go as the player changes
        // it.
        if (g->progress.cleared[m][difficulty]) {
            outline(r, x + 256, 166 + dy, 108, 44, colour_rgba(255, 225, 70));
            text(r, x + 269, 180 + dy, "CLEARED", colour_rgba(255, 225, 70), 2);
        }
    }
    text_centered(r, 640, 611, difficulty_name(difficulty), colour_rgba(255, 226, 79), 5);
    text(r, 323, 665, "LEFT RIGHT DIFFICULTY   UP DOWN WEEK   ENTER/(A) PLAY", HINT, 2);
    footer(r, 605, 694, "ESC/(B) BACK");
}

void render_freeplay(SDL_Renderer* r, const Game* g)
{
    const int cursor = g->freeplay_song;
    const SongDef* current = song_def(cursor);
    // Guards the two score tables below, which are indexed by song number directly; an invalid
    // cursor reads row 0.
    const int song_index = (unsigned)cursor < SONG_COUNT ? cursor : 0;
    const int difficulty = (unsigned)g->difficulty < DIFFICULTY_COUNT ? g->difficulty : DIFFICULTY_NORMAL;
    menu_background(r, current->theme, g->clock);
    text(r, 44, 32, "FREEPLAY", WHITE, 6);
    text(r, 49, 90, "PICK A TRACK", HINT, 2);
    char line_text[96];
    for (int i = 0; i < 9; ++i) {
        const int y = 112 + 58 * i;
        // Centres the list on the cursor and wraps it over songs 1 to 9; row 4 gives the cursor
        // itself. C++ keeps the sign in a remainder, hence the added 9: with the cursor at 1, row
        // 0 has -4 % 9 = -4, then 5, which is song 6.
        const int song = 1 + (((cursor + i - 5) % 9) + 9) % 9;
        snprintf(line_text, sizeof line_text, "%02d  %s", song, song_def(song)->title);
        if (i == 4) {
            fill(r, 41, y - 18, 579, 53, colour_rgba(8, 10, 21, 220));
            fill(r, 41, y - 18, 10, 53, colour_of(song_def(song)->color));
            text(r, 76, y, line_text, WHITE, 4);
        } else {
            // Distance from the centre row, 1 to 4. It fades the text from alpha 130 next to the
            // selection to 70 at the ends.
            const int d = i < 4 ? 4 - i : i - 4;
            text(r, 61, y, line_text, with_alpha(HINT, (uint32_t)(150 - 20 * d)), 3);
        }
    }
    const uint32_t accent = colour_of(current->color);
    panel(r, 700, 123, 517, 477, accent, 225);
    // Uses the same picture as the story cards in a larger box, 485 by 262 instead of 364 by 218.
    draw_week_art(r, current->week, 716, 139, 485, 262, g->clock);
    text_centered(r, 958, 426, current->title, accent, 4);
    snprintf(line_text, sizeof line_text, "%s   %.0f BPM", current->opponent, (double)current->bpm);
    text_centered(r, 958, 469, line_text, WHITE, 2);
    snprintf(line_text, sizeof line_text, "HIGH SCORE %d", g->progress.high_score[song_index][difficulty]);
    text_centered(r, 958, 516, line_text, WHITE, 2);
    // The accuracy is stored in hundredths of a percent, so 9876 prints as 98.76%.
    snprintf(line_text, sizeof line_text, "BEST ACC %.2f%%", g->progress.best_accuracy[song_index][difficulty] / 100.0);
    text_centered(r, 958, 548, line_text, HINT, 2);
    text_centered(r, 958, 624, difficulty_name(difficulty), GOLD, 5);
    footer(r, 437, 685, "UP DOWN SONG   LEFT RIGHT DIFFICULTY   ENTER/(A) PLAY   ESC/(B) BACK");
}

void render_tutorial(SDL_Renderer* r, const Game* g)
{
    menu_background(r, 0, g->clock);
    text(r, 445, 35, "HOW TO PLAY", WHITE, 6);
    text(r, 435, 96, "LISTEN   WATCH   ANSWER", colour_rgba(73, 230, 255), 3);
    panel(r, 58, 151, 1164, 410, colour_rgba(255, 72, 156, 230), 220);
    static const char* const KEYS[LANE_COUNT] = {"LEFT / A", "DOWN / S", "UP / W", "RIGHT / D"};
    static const char* const PADS[LANE_COUNT] = {"(X)/LT", "(A)/LB", "(Y)/RB", "(B)/RT"};
    for (int l = 0; l < LANE_COUNT; ++l) {
        const int cx = 208 + 122 * l;
        // The same layers as a waiting note in the playfield: shadow, dark edge, lane colour.
        // Sizes 77, 73 and 65 are those of the note, 61, 57 and 49, plus 16.
        draw_arrow_shape(r, l, colour_rgba(0, 0, 0, 210), (float)(cx + 3), 256.0f, 77.0f);
        draw_arrow_shape(r, l, colour_rgba(15, 18, 28), (float)cx, 252.0f, 73.0f);
        draw_arrow_shape(r, l, lane_color(l), (float)cx, 252.0f, 65.0f);
        text_centered(r, cx, 321, KEYS[l], WHITE, 2);
        text_centered(r, cx, 348, PADS[l], PALE_HINT, 2);
    }
    fill(r, 90, 376, 591, 5, colour_rgba(72, 224, 255));
    text(r, 94, 400, "1. HIT WHEN A NOTE REACHES THE TARGET.", WHITE, 2);
    text(r, 94, 435, "2. HOLD THE KEY THROUGH LONG NOTE TAILS.", WHITE, 2);
    text(r, 94, 470, "3. ACCURATE HITS PUSH THE HEALTH BAR BLUE.", WHITE, 2);
    text(r, 94, 505, "4. SURVIVE TO THE END OF THE SONG.", WHITE, 2);
    // The timings are fixed text here, not read from the game's rules, so a change to the hit
    // windows has to be copied into these lines.
    text(r, 826, 227, "SICK  45 MS", colour_rgba(75, 238, 255), 3);
    text(r, 826, 276, "GOOD  90 MS", colour_rgba(87, 255, 138), 3);
    text(r, 826, 325, "BAD  135 MS", colour_rgba(255, 222, 73), 3);
    text(r, 826, 374, "POOR  180 MS", colour_rgba(255, 114, 73), 3);
    text(r, 826, 423, "MISS", colour_rgba(255, 66, 102), 3);
    text(r, 228, 608, "PRESS ENTER / (A) FOR THE INTERACTIVE TUTORIAL", GOLD, 3);
    text(r, 569, 662, "ESC/(B) BACK", PALE_HINT, 2);
}

void render_options(SDL_Renderer* r, const Game* g)
{
    const Progress& pr = g->progress;
    menu_background(r, 1, g->clock);
    text(r, 517, 36, "OPTIONS", WHITE, 6);
    panel(r, 218, 122, 844, 486, colour_rgba(67, 229, 255, 230), 225);
    char value[64];
    for (int k = 0; k < OPTION_ITEMS; ++k) {
        const int y = 149 + 62 * k;
        const bool selected = k == g->options_cursor;
        if (selected) {
            fill(r, 244, 131 + 62 * k, 792, 52, colour_rgba(43, 73, 98, 220));
            text(r, 276, y, OPTION_LABELS[k], WHITE, 3);
        } else {
            text(r, 262, y, OPTION_LABELS[k], HINT, 3);
        }
        // Cleared for every row, because the last two have no value of their own and would
        // otherwise repeat the volume.
        value[0] = 0;
        switch (k) {
        // The remainder keeps the index inside the four names whatever the stored byte is: 5 shows
        // as STANDARD.
        case 0: snprintf(value, sizeof value, "< %s >", SPEED_NAMES[pr.note_speed % NOTE_SPEED_COUNT]); break;
        case 1: snprintf(value, sizeof value, "%s", pr.downscroll ? "DOWNSCROLL" : "UPSCROLL"); break;
        case 2: snprintf(value, sizeof value, "%s", pr.ghost_tapping ? "ON" : "OFF"); break;
        // Reads the running game's flag, as the pause menu and the playfield do, not the copy in
        // the progress record.
        case 3: snprintf(value, sizeof value, "%s", g->autoplay ? "ON" : "OFF"); break;
        case 4: snprintf(value, sizeof value, "< %u / 10 >", (unsigned)pr.volume); break;
        default: break;
        }
        if (value[0]) {
            // Sets the right edge by hand, at 18 pixels for each character. ON starts at 1009 - 36
            // = 973 and UPSCROLL at 1009 - 144 = 865, so another text size needs another factor.
            text(r, 1009 - 18 * (int)strlen(value), y, value, selected ? GOLD : HINT, 3);
        }
    }
    // The message is shown only while its timer is above zero; the text itself is not checked.
    if (g->notice_timer > 0.0f) {
        text_centered(r, 640, 627, g->notice, GOLD, 2);
    }
    footer(r, 437, 678, "UP DOWN OPTION   LEFT RIGHT CHANGE   ENTER/(A) SELECT   ESC/(B) BACK");
}

void render_credits(SDL_Renderer* r, const Game* g)
{
    const float t = g->clock;
    menu_background(r, 0, t);
    text(r, 517, 37, "CREDITS", WHITE, 6);
    // The clock turns the record; the rest of this screen's text is fixed.
    draw_menu_record(r, 285, 359, 360, colour_rgba(64, 231, 255), 20.0f * t);
    panel(r, 536, 132, 650, 449, colour_rgba(255, 70, 155, 235), 225);
    text(r, 580, 171, "TEVAK 6", GOLD, 5);
    text(r, 580, 225, "AN ORIGINAL RHYTHM GAME", WHITE, 3);
    text(r, 580, 282, "DESIGN + PROGRAMMING", HINT, 2);
    text(r, 580, 369, "ART + ANIMATION", HINT, 2);
    text(r, 580, 398, "PROCEDURAL T6 ART SYSTEM", colour_rgba(255, 84, 166), 3);
    text(r, 580, 456, "MUSIC + CHARTS", HINT, 2);
    text(r, 580, 485, "ORIGINAL REAL-TIME SYNTH", colour_rgba(90, 255, 144), 3);
    text(r, 580, 535, "BUILT WITH SDL2", HINT, 2);
    text(r, 437, 648, "NO EXTERNAL GAME ART OR SONG FILES", WHITE, 2);
    footer(r, 566, 684, "ENTER/(A) OR ESC/(B) BACK");
}

void render_paused(SDL_Renderer* r, const Game* g)
{
    // The whole playfield is painted first and then dimmed by the translucent fill, so the song
    // stays faintly visible behind the panel. Drawing it later would cover the menu.
    render_playfield(r, g);
    fill(r, 0, 0, 1280, 720, colour_rgba(3, 4, 10, 190));
    panel(r, 392, 135, 496, 470, colour_rgba(67, 229, 255, 235), 235);
    text(r, 518, 163, "PAUSED", WHITE, 7);
    text_centered(r, 640, 226, song_def(g->play.song)->title, colour_rgba(255, 79, 161), 2);
    // Built on each call because the second label depends on the current autoplay flag. The order
    // must match pause_cursor.
    const char* items[PAUSE_ITEMS] = {"RESUME", g->autoplay ? "AUTOPLAY: ON" : "AUTOPLAY: OFF", "RESTART SONG",
                                      "EXIT TO MENU"};
    for (int w = 0; w < PAUSE_ITEMS; ++w) {
        const int y = 292 + 70 * w;
        if (w == g->pause_cursor) {
            fill(r, 429, y - 18, 422, 52, colour_rgba(42, 76, 96, 220));
            text_centered(r, 640, y, items[w], WHITE, 4);
        } else {
            text_centered(r, 640, y, items[w], HINT, 3);
        }
    }
    text(r, 443, 568, "ENTER/(A) SELECT   ESC/(B) RESUME", HINT, 2);
}

void render_results(SDL_Renderer* r, const Game* g)
{
    // Takes its figures from the play record of the song just finished, so that record must stay
    // unchanged while this screen is up.
    const SongPlay& p = g->play;
    const SongDef* def = song_def(p.song);
    menu_background(r, def->theme, g->clock);
    text(r, 409, 34, "SONG CLEARED!", WHITE, 6);
    text_centered(r, 640, 93, def->title, colour_of(def->color), 3);
    char line_text[64];
    panel(r, 107, 153, 411, 420, colour_rgba(64, 229, 255, 235), 230);
    text(r, 278, 185, "RANK", HINT, 3);
    text_centered(r, 312, 235, results_rank(&p), colour_rgba(255, 225, 69), 18);
    snprintf(line_text, sizeof line_text, "SCORE %d", p.score);
    text_centered(r, 312, 403, line_text, WHITE, 4);
    snprintf(line_text, sizeof line_text, "ACCURACY %.2f%%", (double)results_accuracy(&p));
    text_centered(r, 312, 454, line_text, colour_rgba(69, 229, 255), 3);
    snprintf(line_text, sizeof line_text, "MAX COMBO %d", p.max_combo);
    text_centered(r, 312, 500, line_text, WHITE, 3);
    panel(r, 560, 153, 613, 420, colour_rgba(255, 70, 155, 235), 230);
    // One index picks the name, the colour and the count, so the three must keep the same rating
    // order.
    for (int j = 0; j < RATING_COUNT; ++j) {
        const int y = 203 + 66 * j;
        text(r, 612, y, rating_name(j), RATING_COLOURS[j], 4);
        snprintf(line_text, sizeof line_text, "%d", p.counts[j]);
        text_right(r, 1118, y, line_text, WHITE, 4);
    }
    if (g->autoplay) {
        text(r, 485, 588, "AUTOPLAY - SCORE NOT SAVED", PINK, 2);
    }
    // A story week has songs 0, 1 and 2, so only after the first two is there a next song. The
    // third, and any song outside story mode, offers CONTINUE.
    const bool next = p.story && (p.week_song == 0 || p.week_song == 1);
    text_centered(r, 640, 624, next ? "ENTER/(A) - NEXT SONG" : "ENTER/(A) - CONTINUE", GOLD, 3);
    text(r, 569, 675, "ESC/(B) BACK", HINT, 2);
}

void render_gameover(SDL_Renderer* r, const Game* g)
{
    const float t = g->clock;
    menu_background(r, 2, t);
    // The hands rise from the bottom edge: at their highest a large hand's fingertips stay
    // below the exit line, which ends at y 628.
    for (int c = 0; c < 8; ++c) {
        // The same sine sets the hand's height and its last argument, so both change in step;
        // adding c gives each hand its own phase.
        const float s = sinf(1.7f * t + (float)c);
        draw_red_hand(r, 80 + 165 * c, GAMEOVER_HAND_BASE + (int)(22.0f * s), c % 3 == 0 ? 2 : 1, s);
    }
    const int b = (int)(8.0f * (0.5f + 0.5f * sinf(3.0f * t)));
    // As the disc grows by 2 * b it moves up by b, which keeps it level with the one in front: 180
    // + 284 / 2 and 210 + 224 / 2 are both 322.
    disc(r, 640, 180 - b, 284 + 2 * b, colour_rgba(30, 0, 8));
    disc(r, 640, 210, 224, colour_rgba(3, 3, 7));
    disc(r, 598, 279, 34, colour_rgba(240, 237, 232));
    disc(r, 682, 279, 34, colour_rgba(240, 237, 232));
    disc(r, 598, 290, 14, colour_rgba(255, 46, 79));
    disc(r, 682, 290, 14, colour_rgba(255, 46, 79));
    fill(r, 591, 361, 100, 9, colour_rgba(255, 46, 79));
    text(r, 375, 54, "DREAM OVER", colour_rgba(255, 46, 79), 9);
    char line_text[48];
    snprintf(line_text, sizeof line_text, "SCORE %d", g->play.score);
    text_centered(r, 640, 486, line_text, colour_rgba(240, 237, 232), 3);
    text(r, 438, 552, "ENTER/(A) - RETRY", GOLD, 4);
    text(r, 516, 604, "ESC/(B) - EXIT", colour_rgba(161, 169, 187), 3);
}

// Declared early because draw_week_art calls it, while the body comes further down where the
// unnamed namespace is opened again.
void draw_week_picture(SDL_Renderer* r, int week, int x, int y, int w, int h, float t);

}  // namespace

void draw_week_art(SDL_Renderer* r, int week, int x, int y, int w, int h, float t)
{
    // Besides skipping an empty box, this protects draw_week_picture, which takes remainders by w
    // and would divide by zero.
    if (w <= 0 || h <= 0) {
        return;
    }
    // The picture keeps to its box: the hands' arms and the outer buildings would
    // reach past it, over the week's title and the card's edge.
    SDL_Rect before;
    // The rectangle alone cannot say whether clipping was on, since SDL reports an empty one when
    // it is off. The flag is kept so that the last call can restore the old rectangle or switch
    // clipping off with null.
    const bool clipped = SDL_RenderIsClipEnabled(r) == SDL_TRUE;
    SDL_RenderGetClipRect(r, &before);
    const SDL_Rect box = {x, y, w, h};
    SDL_RenderSetClipRect(r, &box);
    draw_week_picture(r, week, x, y, w, h, t);
    SDL_RenderSetClipRect(r, clipped ? &before : nullptr);
}

namespace {

// Places most shapes at fixed distances from the box's corner, with only some tied to w and h. It
// sets no clip itself, so it should be reached through draw_week_art. Only the last picture moves
// with t.
void draw_week_picture(SDL_Renderer* r, int week, int x, int y, int w, int h, float t)
{
    const uint32_t ground = week == 0 ? colour_rgba(66, 45, 105) : week == 1 ? colour_rgba(25, 19, 68)
                                                                         : colour_rgba(24, 2, 10);
    fill(r, x, y, w, h, ground);
    if (week == 0) {
        disc(r, x + w - 74, y + 20, 84, colour_rgba(255, 221, 157));
        for (int i = 0; i < 7; ++i) {
            // Heights run from 40 to 131 and are measured up from the bottom edge. Building 3 is
            // 93 % 92 + 40 = 41 high.
            const int th = (31 * i) % 92 + 40;
            // The first building starts 20 pixels left of the box and, in the 364-pixel story
            // card, the last one ends at 396; the clip trims both.
            fill(r, x + 61 * i - 20, y + h - th, 50, th, colour_rgba(28, 24, 50));
        }
        disc(r, x + 92, y + 61, 104, colour_rgba(57, 42, 89));
        disc(r, x + 238, y + 61, 104, colour_rgba(22, 23, 37));
        fill(r, x + 65, y + 104, 54, 102, colour_rgba(126, 83, 229));
        fill(r, x + 211, y + 104, 54, 102, colour_rgba(228, 232, 238));
    } else if (week == 1) {
        for (int k = 0; k < 13; ++k) {
            const uint32_t c = k % 2 == 0 ? colour_rgba(255, 55, 213, 150) : colour_rgba(41, 230, 255, 150);
            thick_line(r, x + (67 * k) % w, y, x + (93 * k) % w, y + h, 3, c);
        }
        fill(r, x + 69, y + 70, 92, 76, colour_rgba(8, 9, 17));
        outline(r, x + 69, y + 70, 92, 76, colour_rgba(54, 238, 255));
        fill(r, x + 83, y + 95, 25, 9, colour_rgba(255, 53, 210));
        fill(r, x + 122, y + 95, 25, 9, colour_rgba(48, 235, 255));
        disc(r, x + 257, y + 62, 98, colour_rgba(20, 23, 34));
        triangle(r, x + 221, y + 92, x + 252, y + 39, x + 273, y + 97, colour_rgba(58, 220, 255));
    } else {
        // The hands come before the head and face, which are painted over them where they meet.
        for (int k = 0; k < 5; ++k) {
            const float s = sinf(1.5f * t + (float)k);
            draw_red_hand(r, x + 40 + 72 * k, y + h - 24 + (int)(10.0f * s), 1, s);
        }
        disc(r, x + w / 2, y + 22, 140, colour_rgba(1, 1, 4));
        disc(r, x + w / 2 - 24, y + 78, 18, colour_rgba(245, 239, 231));
        disc(r, x + w / 2 + 24, y + 78, 18, colour_rgba(245, 239, 231));
        fill(r, x + w / 2 - 29, y + 126, 60, 5, colour_rgba(210, 22, 48));
    }
}

}  // namespace

// Draws one screen for the current state and only reads the game record. It doesn't present the
// frame, so that is left to the caller.
void render_game(SDL_Renderer* r, const Game* g)
{
    // SDL ignores alpha in fills and lines unless blending is on. Without this, the shadows, the
    // dim layers and the pause overlay would come out solid.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    switch (g->screen) {
    case SCREEN_TITLE: render_title(r, g); break;
    case SCREEN_MENU: render_menu(r, g); break;
    case SCREEN_STORY: render_story(r, g); break;
    case SCREEN_FREEPLAY: render_freeplay(r, g); break;
    case SCREEN_TUTORIAL: render_tutorial(r, g); break;
    case SCREEN_OPTIONS: render_options(r, g); break;
    case SCREEN_CREDITS: render_credits(r, g); break;
    case SCREEN_GAMEPLAY: render_playfield(r, g); break;
    case SCREEN_PAUSED: render_paused(r, g); break;
    case SCREEN_RESULTS: render_results(r, g); break;
    case SCREEN_GAMEOVER: render_gameover(r, g); break;
    // An unknown screen value gives a black frame, so nothing from an earlier picture is left
    // showing.
    default: fill(r, 0, 0, 1280, 720, colour_rgba(0, 0, 0)); break;
    }
}
