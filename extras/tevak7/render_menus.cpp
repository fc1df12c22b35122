// The menu screens of tevak7 and the switch that draws the current one.
#include "background.h"
#include "character.h"
#include "draw.h"
#include "game.h"
#include "render.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

// Adjacent literals join into one string, so the space at the end of the first piece is what keeps
// "IS" and "LOADED" apart. The extras screen hands the note to text_block with 40 columns and 8
// rows, the space an edited text has to fit.
const char* const PRODUCTION_NOTE =
    "ALL ART, WRITING, CHARACTERS AND AUDIO IN TEVAK 7 ARE ORIGINAL WORK MADE FOR THIS MINISERIES. NOTHING IS "
    "LOADED FROM DISK. EVERY FRAME IS DRAWN FROM SHAPES AND EVERY SOUND IS SYNTHESIZED AS IT PLAYS.";

// The screens that call this share one title position and size. It draws straight onto the
// picture, so menu_backdrop has to come first, which render_game sees to.
void heading(SDL_Renderer* r, const char* text)
{
    text_shadowed(r, 84, 52, text, COL_WHITE, 6);
}

// Key hints start at the same left edge, x 84, as the heading. Screens with panels reaching down
// this far place their own hints instead.
void footer(SDL_Renderer* r, const char* text)
{
    text_shadowed(r, 84, 640, text, COL_HINT, 2);
}

// A flag counts once whatever nonzero value it holds, because the comparison gives 0 or 1: flags
// 0, 1, 5 give 2. The caller must pass an n no larger than the array.
int count_flags(const uint8_t* flags, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        count += flags[i] != 0;
    }
    return count;
}

// render_game returns straight after this call without drawing menu_backdrop, so the title has to
// fill the whole frame itself. The two fills cover rows 0 to 471 and 472 to 719, and everything is
// painted back to front.
void render_title(SDL_Renderer* r, const Game* g)
{
    float t = g->clock;
    bg_blank_room(r, t);
    // The dimming fill and the band below overlap only on rows where nothing is
    // drawn between them: there one fill with their combined colour and alpha
    // gives the same picture at half the cost on a software renderer.
    fill_rect(r, 0, 0, 1280, 472, colour_rgba(10, 12, 22, 176));
    // A slow pulse between -10 and 10 pixels, one cycle per 5.2 or so of clock. The halo and the
    // dark core both add the same b, so they swell together and the rim between them keeps its
    // width.
    int b = (int)(10.0 * sin(1.2 * t));
    // Six translucent discs are stacked from large to small. The radius goes from 120 + b down to
    // 80 + b while alpha climbs from 40 to 150, so the glow brightens towards the core, which
    // starts 10 pixels further in.
    for (int u = 0; u <= 5; ++u) {
        disc(r, 640, 250, 120 + b - 8 * u, colour_rgba((uint32_t)(90 + 22 * u), 240, 150, (uint32_t)(40 + 22 * u)));
    }
    disc(r, 640, 250, 70 + b, colour_rgba(10, 30, 20, 230));
    draw_character(r, 6, 452, 470, SMUG, 1, 0.0f, t);
    draw_character(r, 1, 828, 470, NEUTRAL, -1, 0.0f, t);
    // Alpha 245 is the two layers combined: they let through 79/255 and 31/255 of what is behind,
    // about 10/255 together. The band comes after the figures and reaches from row 472 to the
    // bottom edge.
    fill_rect(r, 0, 472, 1280, 248, colour_rgba(8, 10, 18, 245));  // (10, 12, 22, 176) then (8, 10, 18, 224)
    // Three rows centred on 472 draw a thick line over the seam between the two fills.
    for (int y = 471; y <= 473; ++y) {
        hline(r, 0, 1280, y, colour_rgba(104, 236, 150, 180));
    }
    text_shadowed(r, 394, 486, "TEVAK 7", COL_WHITE, 12);
    text_shadowed(r, 433, 578, "MAREN AND TEVAK", COL_CYAN, 5);
    text_shadowed(r, 491, 624, "A FIVE EPISODE MINISERIES", COL_HINT, 2);
    // The prompt blinks, shown for 0.9 of each 1.4 of clock. At t = 3.0 the remainder is 0.2 and
    // it shows; at t = 2.5 it is 1.1 and it is hidden.
    if (fmodf(t, 1.4f) < 0.9f) {
        text_shadowed(r, 525, 664, "PRESS ANY KEY", COL_YELLOW, 3);
    }
    text_shadowed(r, 494, 698, "ENTER/(A) START    ESC/(B) QUIT    F11 FULLSCREEN", COL_HINT, 1);
}

// Row count and labels come from the menu item functions, but the panel height is fixed. A
// highlight spans y - 16 to y + 34, so a fifth row ends at 560 and still fits the panel's lower
// edge at 596; a sixth would end at 626.
void render_main_menu(SDL_Renderer* r, const Game* g)
{
    float t = g->clock;
    text_shadowed(r, 92, 74, "TEVAK 7", COL_WHITE, 8);
    text_shadowed(r, 96, 154, "MAREN AND TEVAK", COL_CYAN, 3);
    panel(r, 84, 216, 520, 380, COL_GREEN_PANEL, 220);
    for (int k = 0; k < menu_item_count(); ++k) {
        int y = 262 + 66 * k;
        bool selected = k == g->menu_cursor;
        if (selected) {
            fill_rect(r, 108, y - 16, 472, 50, COL_ROW_HIGHLIGHT);
            text_shadowed(r, 126, y - 4, ">", COL_YELLOW, 4);
        }
        text_shadowed(r, 176, y - 4, menu_item_label(k), selected ? COL_CREAM : COL_GREY, 4);
    }
    char line[64];
    snprintf(line, sizeof line, "EPISODES WATCHED: %d / %d", count_flags(g->progress.watched, EPISODE_COUNT),
             EPISODE_COUNT);
    text_shadowed(r, 108, 620, line, COL_HINT, 2);
    text_shadowed(r, 108, 656, "ENTER/(A) SELECT    ESC/(B) BACK", COL_HINT, 2);
    draw_character(r, 6, 800, 620, SMUG, 1, 0.0f, t);
    draw_character(r, 7, 960, 620, AFRAID, -1, 0.0f, t);
    draw_character(r, 1, 1130, 620, NEUTRAL, -1, 0.0f, t);
}

// The list on the left marks the cursor's episode and the large panel on the right describes it.
// Both read the same episode_cursor, so they agree without any further state.
void render_episodes(SDL_Renderer* r, const Game* g)
{
    heading(r, "EPISODES");
    for (int i = 0; i < EPISODE_COUNT; ++i) {
        const EpisodeDef* ep = episode_def(i);
        int y = 140 + 96 * i;
        bool selected = i == g->episode_cursor;
        panel(r, 84, y, 560, 82, selected ? COL_YELLOW : colour_rgba(70, 92, 108), selected ? 235 : 200);
        text_shadowed(r, 108, y + 16, ep->label, selected ? COL_CYAN : colour_rgba(120, 124, 140), 2);
        text_shadowed(r, 108, y + 44, ep->title, selected ? COL_CREAM : COL_SILVER, 2);
        // Watched is tested first and wins when both flags are set; "NEW" needs both to be zero.
        if (g->progress.watched[i]) {
            text_right(r, 622, y + 16, "WATCHED", COL_GREEN, 2);
        } else {
            text_right(r, 622, y + 16, g->progress.started[i] ? "STARTED" : "NEW", COL_HINT, 2);
        }
    }
    // episode_def clamps its index, so ep is valid even for a cursor outside the list, though then
    // no row on the left is highlighted.
    const EpisodeDef* ep = episode_def(g->episode_cursor);
    panel(r, 676, 140, 520, 470, COL_GREEN_PANEL, 226);
    text_shadowed(r, 706, 168, ep->label, COL_CYAN, 2);
    text_block(r, 706, 200, 26, 3, ep->title, COL_CREAM, 3, 34);
    for (int y = 305; y <= 307; ++y) {
        hline(r, 706, 1166, y, colour_rgba(70, 92, 108));
    }
    text_block(r, 706, 326, 40, 6, ep->synopsis, COL_LIGHT, 2, 26);
    char line[96];
    snprintf(line, sizeof line, "%d SCENES   %s", ep->scene_count, ep->running_time);
    text_shadowed(r, 706, 556, line, COL_HINT, 2);
    footer(r, "ENTER/(A) WATCH    ESC/(B) BACK");
}

// The scene below is drawn afresh by render_play in each paused frame, not kept as a picture.
// Changes to the play screen therefore show up here too.
void render_pause(SDL_Renderer* r, const Game* g)
{
    render_play(r, g);
    // Alpha 200 leaves roughly a fifth of the scene's brightness, and has to be laid down before
    // the panels so that they are not dimmed as well.
    fill_rect(r, 0, 0, 1280, 720, colour_rgba(4, 4, 10, 200));
    // Nearly opaque, as the help's panel below: the dialogue box under the dimmed
    // scene would show through behind "AUTO ADVANCE: OFF".
    panel(r, 400, 160, 480, 400, colour_rgba(236, 226, 128, 230), 250);
    text_shadowed(r, 553, 196, "PAUSED", COL_WHITE, 5);
    for (int k = 0; k < pause_item_count(); ++k) {
        // Rows are 54 apart and 44 high, so a fifth ends at 522, just above the auto advance line
        // at 528. A sixth would run into that line.
        int y = 262 + 54 * k;
        bool selected = k == g->pause_cursor;
        if (selected) {
            fill_rect(r, 424, y, 432, 44, colour_rgba(70, 64, 30, 220));
        }
        text_centered(r, 640, y + 10, pause_item_label(k), selected ? COL_CREAM : COL_GREY, 3);
    }
    text_centered(r, 640, 528, g->progress.auto_advance ? "AUTO ADVANCE: ON" : "AUTO ADVANCE: OFF", COL_HINT, 2);
    // The help sits on a panel of its own, so the dialogue box under the dimmed scene
    // does not show through it.
    panel(r, 208, 574, 864, 82, colour_rgba(236, 226, 128, 230), 250);
    text_centered(r, 640, 592, "ENTER/(A) NEXT LINE    BACKSPACE/(X) PREVIOUS    TAB/(Y) SKIP SCENE", COL_LIGHT, 2);
    text_centered(r, 640, 624, "HOLD SHIFT/(RB) FAST FORWARD    ESC/(B) RESUME", COL_LIGHT, 2);
}

// Lists one entry per choice slot of the given episode. The saved number says which option was
// taken, and choice_def_for searches the episode's beats for the matching texts.
void recap_choices(SDL_Renderer* r, const Game* g, int episode)
{
    panel(r, 84, 190, 620, 300, COL_GREEN_PANEL, 224);
    text_shadowed(r, 112, 214, "WHAT YOU CHOSE", COL_CYAN, 2);
    for (int slot = 0; slot < CHOICE_SLOTS; ++slot) {
        int y = 252 + 66 * slot;
        char number[16];
        snprintf(number, sizeof number, "%d.", slot + 1);
        text_shadowed(r, 112, y, number, COL_FAINT, 2);
        int stored = g->progress.choice[episode][slot];
        const ChoiceDef* c = choice_def_for(episode, slot);
        // Zero means that no choice was stored. A slot that no beat of the episode uses gives a
        // null definition, which must be caught here because c is dereferenced below.
        if (stored == 0 || !c) {
            text_shadowed(r, 148, y, "NOT REACHED", COL_FAINT, 2);
            continue;
        }
        // Stored numbers count from 1, so 1 picks options[0] and 3 picks options[2]. The remainder
        // keeps a larger number within the three-element array: 4 comes back to options[0].
        const ChoiceOption& o = c->options[(stored - 1) % 3];
        text_shadowed(r, 148, y, o.label, COL_YELLOW, 2);
        char bond[64];
        snprintf(bond, sizeof bond, "+%d %s", o.bond_delta, character_def(o.bond_character)->name);
        text_shadowed(r, 148, y + 26, bond, character_colour(o.bond_character), 2);
    }
}

// Seven rows for character ids 1 to 7. The bond array is indexed by character id, not by row,
// hence ch = m + 1.
void recap_bonds(SDL_Renderer* r, const Game* g)
{
    panel(r, 736, 190, 460, 300, COL_SLATE_PANEL, 220);
    text_shadowed(r, 764, 214, "WHO YOU STOOD NEXT TO", COL_CYAN, 2);
    for (int m = 0; m < 7; ++m) {
        int ch = m + 1;
        int y = 248 + 32 * m;
        uint32_t c = character_colour(ch);
        text_shadowed(r, 764, y + 2, character_def(ch)->name, c, 2);
        fill_rect(r, 954, y, 220, 16, colour_rgba(30, 34, 44));
        int w = g->progress.bond[ch] * 12;
        // Twelve pixels per bond point, held to the 220 pixel track: 5 points give 60, 18 give
        // 216, and 19 would give 228 and is cut to 220. A negative bond leaves the track empty.
        w = w < 0 ? 0 : w > 220 ? 220 : w;
        if (w > 0) {
            fill_rect(r, 954, y, w, 16, c);
        }
    }
}

// The episode comes from the playback state, not from the episode list's cursor, so g->play must
// still describe the finished episode while this screen is up.
void render_recap(SDL_Renderer* r, const Game* g)
{
    int episode = g->play.episode;
    const EpisodeDef* ep = episode_def(episode);
    text_shadowed(r, 84, 48, ep->label, COL_CYAN, 3);
    text_shadowed(r, 84, 92, ep->title, COL_WHITE, 5);
    text_shadowed(r, 84, 152, "END OF EPISODE", COL_HINT, 2);
    recap_choices(r, g, episode);
    recap_bonds(r, g);
    for (int k = 0; k < recap_item_count(); ++k) {
        int y = 518 + 46 * k;
        bool selected = k == g->recap_cursor;
        if (selected) {
            fill_rect(r, 84, y, 620, 38, COL_ROW_HIGHLIGHT);
        }
        text_shadowed(r, 112, y + 10, recap_item_label(k), selected ? COL_CREAM : COL_GREY, 3);
    }
    // A negative ending means that none is set. It has to be tested here, because ending_def
    // answers an id out of range with entry 0 and would show that ending as the player's.
    if (episode == EPISODE_COUNT - 1 && g->play.ending >= 0) {
        const EndingDef* e = ending_def(g->play.ending);
        panel(r, 736, 512, 460, 148, colour_rgba(236, 226, 128, 230), 232);
        text_shadowed(r, 764, 534, "YOUR ENDING", COL_HINT, 2);
        text_shadowed(r, 764, 566, e->title, COL_LEMON, 3);
        // 35 columns end at x 1181, inside the accent line; at 40 a full line runs past the box.
        text_block(r, 764, 606, 35, 2, e->summary, COL_LIGHT, 2, 24);
    }
}

// The totals on the right are worked out anew in each frame: the beat and line counts walk the
// script tables, so they follow the script without a number to maintain here.
void render_extras(SDL_Renderer* r, const Game* g)
{
    heading(r, "EXTRAS");
    panel(r, 84, 150, 520, 340, COL_GREEN_PANEL, 224);
    for (int k = 0; k < extras_item_count(); ++k) {
        int y = 178 + 72 * k;
        bool selected = k == g->extras_cursor;
        if (selected) {
            fill_rect(r, 108, y, 472, 50, COL_ROW_HIGHLIGHT);
        }
        text_shadowed(r, 128, y + 12, extras_item_label(k), selected ? COL_CREAM : COL_GREY, 3);
    }
    panel(r, 660, 150, 536, 460, COL_SLATE_PANEL, 216);
    text_shadowed(r, 690, 176, "PRODUCTION NOTES", COL_CYAN, 2);
    char line[96];
    snprintf(line, sizeof line, "%d EPISODES   %d BEATS   %d LINES", EPISODE_COUNT, script_total_beats(),
             script_total_lines());
    text_shadowed(r, 690, 212, line, COL_LIGHT, 2);
    snprintf(line, sizeof line, "ENDINGS FOUND: %d / %d   SCENES UNLOCKED: %d",
             count_flags(g->progress.ending_found, ENDING_COUNT), ENDING_COUNT, unlocked_scene_count(g));
    text_shadowed(r, 690, 244, line, COL_LIGHT, 2);
    text_block(r, 690, 292, 40, 8, PRODUCTION_NOTE, COL_HINT, 2, 26);
    footer(r, "ENTER/(A) SELECT    ESC/(B) BACK");
}

// Browses the eight cast members, one to a page. The name, the rules of the layout and the bond
// line take their colour and data from the one id derived from the cursor.
void render_gallery(SDL_Renderer* r, const Game* g)
{
    int cursor = g->gallery_cursor < 0 ? 0 : g->gallery_cursor;
    // Cursor positions 0 to 7 stand for character ids 1 to 8. A negative cursor counts as 0 and
    // one above 7 stays on character 8, so ch is in range for the tables and for the bond array.
    int ch = (cursor < 7 ? cursor : 7) + 1;
    uint32_t c = character_colour(ch);
    const CharacterDef* def = character_def(ch);
    heading(r, "CHARACTERS");
    panel(r, 84, 148, 420, 470, c, 226);
    draw_character(r, ch, 294, 560, NEUTRAL, 1, 0.0f, g->clock);
    panel(r, 540, 148, 656, 470, COL_SLATE_PANEL, 220);
    text_shadowed(r, 572, 180, def->name, c, 6);
    text_shadowed(r, 572, 250, def->side, COL_HINT, 2);
    for (int y = 283; y <= 285; ++y) {
        hline(r, 572, 1164, y, colour_rgba(70, 92, 108));
    }
    text_block(r, 572, 306, 46, 8, def->bio, COL_PALE, 2, 28);
    char line[32];
    snprintf(line, sizeof line, "BOND: %d", g->progress.bond[ch]);
    text_shadowed(r, 572, 560, line, c, 3);
    snprintf(line, sizeof line, "%d / %d", cursor + 1, 8);
    text_right(r, 1164, 566, line, COL_HINT, 2);
    footer(r, "UP DOWN BROWSE    ESC/(B) BACK");
}

// Shows an 11-row window onto the list of unlocked scenes, scrolled so that the cursor stays in
// view. Positions are list indexes, which scene_at_index turns into an episode and a scene.
void render_scene_select(SDL_Renderer* r, const Game* g)
{
    heading(r, "SCENE SELECT");
    int n = unlocked_scene_count(g);
    // With nothing to select, the message replaces the list and the hint leaves out the key for
    // playing.
    if (n == 0) {
        panel(r, 84, 150, 1112, 200, COL_SLATE_PANEL, 220);
        text_shadowed(r, 444, 232, "NO SCENES UNLOCKED YET", COL_SILVER, 3);
        text_shadowed(r, 419, 276, "WATCH AN EPISODE TO UNLOCK ITS SCENES", COL_HINT, 2);
        footer(r, "ESC/(B) BACK");
        return;
    }
    int cursor = g->scene_cursor;
    panel(r, 84, 140, 1112, 470, COL_GREEN_PANEL, 224);
    // The cursor stays on the sixth row while there is list on both sides. With n = 25, cursor 3
    // gives first 0 and cursor 10 gives 5; cursor 23 gives 18, which the next test pulls back to
    // 14 so that the last page is full.
    int first = cursor < 6 ? 0 : cursor - 5;
    if (first > n - 11) {
        first = n - 11;
    }
    // Has to follow the upper limit, which goes negative for short lists: n = 4 gives -7, and this
    // brings it back to 0.
    if (first < 0) {
        first = 0;
    }
    for (int k = 0; k < 11; ++k) {
        int index = first + k;
        int episode = 0;
        int scene = 0;
        // A list shorter than the window ends here. The two results count from zero, so the label
        // below adds 1 to both.
        if (!scene_at_index(g, index, &episode, &scene)) {
            break;
        }
        int y = 170 + 38 * k;
        bool selected = index == cursor;
        if (selected) {
            fill_rect(r, 108, y - 8, 1064, 34, colour_rgba(40, 74, 56, 210));
        }
        const SceneDef* s = scene_def(episode, scene);
        char line[96];
        // scene_def can return null, and %s must not be given a null pointer, so an empty title
        // stands in.
        snprintf(line, sizeof line, "EP%d.%d  %s", episode + 1, scene + 1, s ? s->title : "");
        text_shadowed(r, 128, y - 2, line, selected ? COL_CREAM : COL_GREY, 2);
        text_right(r, 1160, y - 2, episode_def(episode)->title, selected ? COL_CYAN : COL_FAINT, 2);
    }
    footer(r, "ENTER/(A) PLAY SCENE    ESC/(B) BACK");
}

// Labels come from option_item_label and values from the local array, matched by position alone. A
// new or moved option needs its value at the same index, and the item count must not exceed the
// six entries.
void render_options(SDL_Renderer* r, const Game* g)
{
    const Progress& p = g->progress;
    heading(r, "OPTIONS");
    panel(r, 84, 150, 1112, 450, COL_GREEN_PANEL, 224);
    char volume[8];
    snprintf(volume, sizeof volume, "%d", p.volume);
    // A text_speed of 4 or more shows entry 1 instead of reading further along the table. The null
    // in the last place marks a row without a value, which the loop tests before drawing.
    const char* values[6] = {
        SPEED_NAMES[p.text_speed < 4 ? p.text_speed : 1], p.auto_advance ? "ON" : "OFF", p.letterbox ? "ON" : "OFF",
        volume, "ENTER TO CLEAR", nullptr,
    };
    for (int j = 0; j < option_item_count(); ++j) {
        int y = 184 + 66 * j;
        bool selected = j == g->options_cursor;
        if (selected) {
            fill_rect(r, 108, y, 1064, 50, COL_ROW_HIGHLIGHT);
        }
        text_shadowed(r, 132, y + 12, option_item_label(j), selected ? COL_CREAM : COL_GREY, 3);
        if (values[j]) {
            text_right(r, 1160, y + 12, values[j], COL_CYAN, 3);
        }
    }
    // The notice takes the place of the key hints while its timer runs, since both use the strip
    // under the panel.
    if (g->notice_timer > 0.0f) {
        text_centered(r, 640, 620, g->notice, colour_rgba(236, 226, 128, 235), 2, colour_rgba(0, 0, 0, 176));
    } else {
        footer(r, "LEFT RIGHT CHANGE    ESC/(B) BACK");
    }
}

// Ending rows of the credits; returns the y below the last one.
int credits_endings(SDL_Renderer* r, const Game* g, int o)
{
    int h = o;
    for (int e = 0; e < ENDING_COUNT; ++e) {
        bool found = g->progress.ending_found[e] != 0;
        // An ending not yet found hides its title and leaves out its summary, so it takes less
        // height than a found one.
        text_centered(r, 640, o, found ? ending_def(e)->title : "? ? ?", found ? COL_GREEN : colour_rgba(96, 98, 112), 3);
        h = o + 40;
        if (found) {
            // text_block's result is added as the height of the summary, so a longer one pushes
            // down whatever follows.
            h += text_block(r, 300, o + 40, 46, 3, ending_def(e)->summary, COL_SILVER, 2, 26);
        }
        // The 34 pixel gap goes into o but not into h, so the returned value carries no gap after
        // the last row. With three hidden endings, o = 1552 gives h = 1592, 1666 and finally 1740.
        o = h + 34;
    }
    return h;
}

// The credits are one tall page, moved up by s pixels. The scroll is cut to a whole number once,
// so all lines move in step. This screen draws its own backdrop at a slower clock, as render_game
// does not do it for this case.
void render_credits(SDL_Renderer* r, const Game* g)
{
    int s = (int)g->credits_scroll;
    menu_backdrop(r, 0.4f * g->clock);
    text_centered(r, 640, 720 - s, "TEVAK 7", COL_WHITE, 9);
    text_centered(r, 640, 816 - s, "MAREN AND TEVAK", COL_CYAN, 4);
    text_centered(r, 640, 872 - s, "A FIVE EPISODE MINISERIES", COL_HINT, 2);
    // Five episodes at 100 pixels each put the last title at 1386, ahead of "ENDINGS" at 1496. A
    // sixth title would land at 1486 and collide with it.
    for (int i = 0; i < EPISODE_COUNT; ++i) {
        text_centered(r, 640, 956 + 100 * i - s, episode_def(i)->label, COL_HINT, 2);
        text_centered(r, 640, 986 + 100 * i - s, episode_def(i)->title, COL_YELLOW, 3);
    }
    text_centered(r, 640, 1496 - s, "ENDINGS", COL_CYAN, 3);
    // The scroll is already contained in h, so the lines below are placed from h alone;
    // subtracting s again would move them at double speed.
    int h = credits_endings(r, g, 1552 - s);
    text_centered(r, 640, h + 74, "CAST", COL_CYAN, 3);
    for (int k = 0; k < 8; ++k) {
        text_centered(r, 640, h + 130 + 46 * k, character_def(k + 1)->name, character_colour(k + 1), 3);
    }
    text_centered(r, 640, h + 558, "WRITTEN, DRAWN AND SYNTHESIZED IN CODE WITH SDL2", COL_HINT, 2);
    text_centered(r, 640, h + 598, "ORIGINAL PARODY. NO ASSETS ON DISK.", COL_HINT, 2);
    text_centered(r, 640, h + 688, "THANKS FOR WATCHING", COL_WHITE, 4);
    // The way back is offered once the closing line has risen above y 120, when the page has
    // cleared the place where the hint is drawn.
    if (h + 688 < 120) {
        text_shadowed(r, 539, 640, "ESC/(B) TO RETURN", COL_HINT, 2);
    }
}

// A grid with four characters down and the emotions across. It borrows gallery_cursor to choose
// the page: 0 to 3 show characters 1 to 4, anything higher shows 5 to 8.
void render_sheet(SDL_Renderer* r, const Game* g)
{
    int page = (g->gallery_cursor < 0 ? 0 : g->gallery_cursor) / 4;
    page = page > 1 ? 1 : page;
    text_shadowed(r, 84, 34, "EXPRESSION SHEET", COL_WHITE, 4);
    char line[48];
    snprintf(line, sizeof line, "--SCREEN SHEET --EPISODE %d", page + 1);
    text_right(r, 1196, 44, line, COL_HINT, 2);
    for (int i = 0; i < EMOTION_COUNT; ++i) {
        text_centered(r, 196 + 138 * i, 98, emotion_name(i), COL_CYAN, 2);
    }
    // Figures are drawn under an extra scale on top of whatever scale the logical size set.
    float sx = 1.0f;
    float sy = 1.0f;
    // The current scale is read so that the figures' factor can be multiplied onto it and the same
    // values put back afterwards.
    SDL_RenderGetScale(r, &sx, &sy);
    for (int row = 0; row < 4; ++row) {
        int ch = 4 * page + row + 1;
        if (ch > 8) {
            break;
        }
        fill_rect(r, 60, 124 + 148 * row, 1160, 2, colour_rgba(70, 92, 108, 160));
        text_shadowed(r, 68, 132 + 148 * row, character_def(ch)->name, character_colour(ch), 2);
        // Character 8 gets a smaller factor than the other figures.
        float z = ch == 8 ? 0.32f : 0.52f;
        for (int k = 0; k < EMOTION_COUNT; ++k) {
            SDL_RenderSetScale(r, sx * z, sy * z);
            // The renderer multiplies coordinates by z as well, so the position is divided by it
            // first: 196 / 0.52 gives 376, which lands at about 195.5 again.
            draw_character(r, ch, (int)((196 + 138 * k) / z), (int)((252 + 148 * row) / z), k, 1, 0.0f, g->clock);
            // Without putting the scale back, the next row's line and name would shrink too, and
            // so would later frames.
            SDL_RenderSetScale(r, sx, sy);
        }
    }
}

}  // namespace

// The first switch holds the screens that paint their own background and return. The others get
// menu_backdrop and then their content from the second switch. A new screen belongs in one of the
// two; a valid id with no case would show the bare backdrop.
void render_game(SDL_Renderer* r, const Game* g)
{
    // The null tests come first because the range tests read through g.
    if (!r || !g || g->screen < 0 || g->screen >= SCREEN_COUNT) {
        return;
    }
    switch (g->screen) {
    case SCREEN_TITLE: render_title(r, g); return;
    case SCREEN_PLAY: render_play(r, g); return;
    case SCREEN_PAUSE: render_pause(r, g); return;
    case SCREEN_CREDITS: render_credits(r, g); return;
    default: break;
    }
    menu_backdrop(r, g->clock);
    switch (g->screen) {
    case SCREEN_MENU: render_main_menu(r, g); break;
    case SCREEN_EPISODES: render_episodes(r, g); break;
    case SCREEN_RECAP: render_recap(r, g); break;
    case SCREEN_EXTRAS: render_extras(r, g); break;
    case SCREEN_BIOS: render_gallery(r, g); break;
    case SCREEN_SCENES: render_scene_select(r, g); break;
    case SCREEN_OPTIONS: render_options(r, g); break;
    case SCREEN_SHEET: render_sheet(r, g); break;
    default: break;
    }
}
