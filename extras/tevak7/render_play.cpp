// The play screen: stage, figures, letterbox, dialogue or choice box, title card,
// screen effects, status line and notice.
#include "background.h"
#include "character.h"
#include "draw.h"
#include "game.h"
#include "render.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

// Draws the background and the figures inside a viewport that may be shaken. The viewport is put
// back at the end, so the box, card and status drawn later hold still.
void draw_stage(SDL_Renderer* r, const Game* g)
{
    const Playback& p = g->play;
    float t = g->clock;
    // The shake moves the stage only; offsets are relative to whatever viewport
    // the logical size set, so letterboxing in a resized window survives.
    SDL_Rect base;
    SDL_RenderGetViewport(r, &base);
    if (p.shake > 0.01f) {
        SDL_Rect moved = base;
        // At full strength the picture swings up to 14 pixels sideways and 9 up or down. The two
        // different frequencies keep it from moving along one fixed line.
        moved.x += (int)(14.0f * p.shake * sinf(62.0f * t));
        moved.y += (int)(9.0f * p.shake * cosf(71.0f * t));
        SDL_RenderSetViewport(r, &moved);
    }
    draw_background(r, p.background, t);
    for (int i = 0; i < p.stage.count && i < STAGE_SLOTS; ++i) {
        const StageActor& a = p.stage.actors[i];
        // e is how far a figure still is from its place. It stands up to 70 pixels behind its
        // facing direction and 26 lower: at presence 0.5, facing right, x is 35 less and y 13
        // more.
        float e = 1.0f - p.presence[i];
        int slot = a.slot > 4 ? 4 : a.slot;
        int x = SLOT_X[slot] + (int)(e * (float)a.facing * -70.0f);
        bool speaking = i == p.speaking_actor;
        // While text is up, figures that are not speaking stand 4 pixels lower, which sets the
        // speaker off slightly.
        int ground = speaking || !p.text ? 524 : 528;
        int y = (int)(e * 26.0f) + ground;
        draw_character(r, a.character, x, y, a.emotion, a.facing, speaking ? p.talk[i] : 0.0f, t);
    }
    SDL_RenderSetViewport(r, &base);
}

// Needs p.text to be set, which render_play checks before calling. The narrator gets a plain box;
// other speakers get a name tab and their own colour.
void draw_dialogue(SDL_Renderer* r, const Game* g)
{
    const Playback& p = g->play;
    uint32_t accent;
    uint32_t text_colour;
    if (p.speaker == NARRATOR) {
        panel(r, 60, 500, 1160, 186, COL_HINT, 214);
        accent = COL_HINT;
        text_colour = COL_PALE;
    } else {
        uint32_t c = character_colour(p.speaker);
        panel(r, 60, 500, 1160, 186, c, 232);
        const char* name = character_def(p.speaker)->name;
        int n = (int)strlen(name);
        // The tab grows by 18 pixels a character plus 41 of margin, so a five-letter name gives
        // 131.
        int w = n > 0 ? 18 * n + 41 : 44;
        fill_rect(r, 84, 466, w, 40, colour_rgba(10, 10, 16, 235));
        outline_rect(r, 84, 466, w, 40, c);
        text_shadowed(r, 106, 476, name, c, 3);
        accent = c;
        text_colour = colour_rgba(246, 246, 250);
    }
    char shown[512];
    // 511 characters leave room for the terminator. A negative count becomes 0, because printf
    // treats a negative precision as none given and would print the whole text.
    int k = p.shown < 511 ? p.shown : 511;
    snprintf(shown, sizeof shown, "%.*s", k < 0 ? 0 : k, p.text);
    char rows[BOX_ROWS][WRAP_ROW_SIZE];
    // text_wrap gives -1 when the text needs more than BOX_ROWS rows, and the loop then draws no
    // row, so script lines have to fit 3 rows of 52.
    int count = text_wrap(shown, rows, BOX_ROWS);
    for (int i = 0; i < count; ++i) {
        text_shadowed(r, 106, 534 + 44 * i, rows[i], text_colour, 3);
    }
    // The marker waits until the whole line is revealed, then blinks, on for 0.6 of each 1.0 of
    // clock.
    if (p.shown >= p.length && fmodf(g->clock, 1.0f) < 0.6f) {
        triangle(r, 1164, 646, 1188, 646, 1176, 664, accent);
    }
}

// Uses the same rectangle as the dialogue box and is drawn after it, so a pending choice covers
// the line. The caller has checked that p.choice is set.
void draw_choice(SDL_Renderer* r, const Game* g)
{
    const Playback& p = g->play;
    const ChoiceDef* c = p.choice;
    panel(r, 60, 500, 1160, 186, COL_YELLOW, 240);
    text_block(r, 100, 518, 84, 2, c->prompt, COL_PALE, 2, 24);
    for (int y = 569; y <= 571; ++y) {
        hline(r, 100, 1180, y, colour_rgba(70, 68, 44));
    }
    // The fixed 3 is the size of the options array and holds even if option_count is larger.
    for (int i = 0; i < c->option_count && i < 3; ++i) {
        int y = 587 + 34 * i;
        bool selected = i == p.choice_cursor;
        if (selected) {
            fill_rect(r, 90, y - 10, 1100, 32, colour_rgba(62, 58, 30, 200));
            text_shadowed(r, 100, y - 3, ">", COL_LEMON, 3);
        }
        text_shadowed(r, 130, y - 3, c->options[i].label, selected ? COL_LEMON : COL_SILVER, 3);
    }
}

void draw_card(SDL_Renderer* r, const Game* g)
{
    const Playback& p = g->play;
    float c = p.card_time;
    // The backdrop darkens over the first 0.4 of card time: 0.2 gives alpha 110, and it stays at
    // 220 afterwards.
    int a = c < 0.4f ? (int)(c / 0.4f * 220.0f) : 220;
    fill_rect(r, 0, 0, 1280, 720, colour_rgba(4, 4, 8, (uint32_t)a));
    // The kicker comes in from the left and the title from the right, 110 pixels off at time 0, 55
    // at 0.25 and centred from 0.5 on.
    int slide = (int)(fmaxf(0.5f - c, 0.0f) * 220.0f);
    text_centered(r, 640 - slide, 268, p.card_kicker, COL_CYAN, 4);
    text_centered(r, 640 + slide, 322, p.card_title, COL_WHITE, 7);
    for (int y = 399; y <= 401; ++y) {
        hline(r, 380, 900, y, colour_rgba(236, 226, 128, 200));
    }
    text_shadowed(r, 503, 424, "TEVAK 7: MAREN AND TEVAK", COL_HINT, 2);
}

// The layers are ordered so that the fade comes last and darkens the other effects too. Strengths
// near zero are skipped, which saves blending a full screen for nothing.
void draw_effects(SDL_Renderer* r, const Game* g)
{
    const Playback& p = g->play;
    float t = g->clock;
    if (p.glitch > 0.01f) {
        for (uint32_t i = 0; i < 14; ++i) {
            // The seed changes 60 times per unit of clock, so the bands hold still in between and
            // then jump.
            uint32_t h = 977u * i + (uint32_t)(int)(60.0f * t);
            h = scatter_hash(h, nullptr);
            uint32_t c = i % 2 == 0 ? colour_rgba(240, 90, 140) : colour_rgba(120, 240, 180);
            // Bands start up to 21 pixels left of the edge or 20 right of it and are 3 to 18 high.
            // The colour's top byte is replaced by an alpha that follows the glitch strength.
            fill_rect(r, (int)((h >> 14) % 42) - 21, (int)(h % 720), 1280, (int)((h >> 9) % 16) + 3,
                      (c & 0x00FFFFFFu) | (uint32_t)(int)(70.0f * p.glitch) << 24);
        }
    }
    if (p.portal > 0.01f) {
        // The ring opens as the portal value falls: radius 40 at 1.0, 170 at 0.5, nearly 300 close
        // to 0, while its alpha fades.
        int e = (int)((1.0f - p.portal) * 260.0f) + 40;
        for (int u = 0; u <= 3; ++u) {
            disc(r, 300, 320, e - 9 * u,
                 colour_rgba((uint32_t)(120 + 20 * u), 240, 150, (uint32_t)(int)(150.0f * p.portal)));
        }
        // The dark inside is 40 pixels smaller than the ring; at e = 40 its radius would be 0, so
        // it is left out.
        if (e > 40) {
            disc(r, 300, 320, e - 40, colour_rgba(14, 40, 24, (uint32_t)(int)(190.0f * p.portal)));
        }
    }
    if (p.red_flash > 0.01f) {
        fill_rect(r, 0, 0, 1280, 720, colour_rgba(140, 10, 26, (uint32_t)(int)(70.0f * p.red_flash)));
    }
    if (p.white_flash > 0.01f) {
        fill_rect(r, 0, 0, 1280, 720, colour_rgba(255, 255, 255, (uint32_t)(int)(220.0f * p.white_flash)));
    }
    if (p.fade > 0.005f) {
        fill_rect(r, 0, 0, 1280, 720, colour_rgba(0, 0, 0, (uint32_t)(int)(255.0f * p.fade)));
    }
}

// Comes after the effects, so the status line and notice stay readable through a full fade.
void draw_status(SDL_Renderer* r, const Game* g)
{
    const Playback& p = g->play;
    const SceneDef* scene = scene_def(p.episode, p.scene);
    char status[160];
    snprintf(status, sizeof status, "%s / %s", episode_def(p.episode)->title, scene ? scene->title : "");
    text_shadowed(r, 24, 34, status, colour_rgba(160, 162, 176, 190), 2, colour_rgba(0, 0, 0, 142));
    if (g->fast_forward) {
        text_shadowed(r, 1114, 34, "FAST FORWARD", colour_rgba(236, 226, 128, 220), 2, colour_rgba(0, 0, 0, 165));
    }
    if (g->notice_timer > 0.0f) {
        text_centered(r, 640, 62, g->notice, colour_rgba(236, 226, 128, 230), 2, colour_rgba(0, 0, 0, 172));
    }
}

}  // namespace

// The calls run back to front. The bars cover the stage but come before the box, which ends at
// 686, above the lower bar at 694. The card covers box and choice, and the effects lie over the
// card.
void render_play(SDL_Renderer* r, const Game* g)
{
    const Playback& p = g->play;
    draw_stage(r, g);
    if (g->progress.letterbox) {
        fill_rect(r, 0, 0, 1280, 26, COL_BLACK);
        fill_rect(r, 0, 694, 1280, 26, COL_BLACK);
    }
    if (p.text) {
        draw_dialogue(r, g);
    }
    if (p.choice_pending && p.choice) {
        draw_choice(r, g);
    }
    if (p.card_up) {
        draw_card(r, g);
    }
    draw_effects(r, g);
    draw_status(r, g);
}
