/*
 * Turns SDL events and polled device state into the FrameInput of one step, and applies some
 * effects to the Game at once: pausing, hotbar steps and pack clicks. After input_init, each frame
 * passes its events to input_event, which records single presses, and then calls input_sample for
 * held keys and aim. The mouse aim is written first and the stick may overwrite it, with
 * stick_aiming telling which of them is in charge. After input_init the press flags are only ever
 * set here, so clearing them between frames falls to the caller.
 */
#include "frame_input.h"
#include "video.h"

#include <math.h>
#include <string.h>

namespace {

void step_hotbar(Game* g, int step)
{
    // In C++ the remainder keeps the sign, so the count is added and reduced again: from slot 0,
    // step -1 gives -1, then 9.
    g->miner.active_slot = ((g->miner.active_slot + step) % HOTBAR_SLOTS + HOTBAR_SLOTS) % HOTBAR_SLOTS;
}

void mouse_button(InputState* s, Game* g, const SDL_MouseButtonEvent& b)
{
    s->stick_aiming = false;
    if (b.button == SDL_BUTTON_LEFT && g->screen == SCREEN_PACK) {
        const int mx = b.x - 48;
        if (mx >= 0 && mx <= 339 && b.y >= 76 && b.y <= 235) {
            // The pack grid has cells of 34 x 40 pixels, ten to a row, from (48, 76). A click at
            // (150, 120) gives row 1, column 3, so slot 13. The limits above keep the result
            // within 0 to 39.
            g->pack_cursor = ((b.y - 76) / 40) * 10 + mx / 34;
            inventory_activate(&g->miner, g->pack_cursor);
        }
    } else if (b.button == SDL_BUTTON_RIGHT) {
        s->frame.place_pressed = 1;
    }
}

// The stick aims and the triggers mine and place while the play screen shows.
void stick_aim(InputState* s, Game* g, float rx, float ry, float lt, float rt, float dt)
{
    const bool was_pulled = s->left_trigger_pulled;
    // A pull counts above 0.5 and lasts until 0.3, so a trigger held near one threshold does not
    // flicker and place again.
    s->left_trigger_pulled = was_pulled ? lt > 0.3f : lt > 0.5f;
    if (!s->stick_aiming && (s->left_trigger_pulled || rt > 0.5f || rx != 0.0f || ry != 0.0f)) {
        s->stick_aiming = true;
        // The first aim starts 24 pixels ahead of the player; later ones resume from the offset
        // left by the last.
        if (s->offset_x == 0.0f && s->offset_y == 0.0f) {
            s->offset_x = (float)g->miner.facing * 24.0f;
        }
    }
    if (!s->stick_aiming) {
        return;
    }
    s->offset_x += rx * 250.0f * dt;
    s->offset_y += ry * 250.0f * dt;
    const float length = sqrtf(s->offset_x * s->offset_x + s->offset_y * s->offset_y);
    // Keeps the aim within 92 pixels of the player's centre without turning it: (120, 50) has
    // length 130 and shrinks to about (85, 35).
    if (length > 92.0f) {
        s->offset_x *= 92.0f / length;
        s->offset_y *= 92.0f / length;
    }
    FrameInput& f = s->frame;
    // From the player's centre in world pixels to view pixels. floorf rounds down on both sides of
    // zero, where a bare cast would round towards it.
    f.aim_x = (int)floorf(g->miner.x + 6.0f + s->offset_x - g->camera_x);
    f.aim_y = (int)floorf(g->miner.y + 13.0f + s->offset_y - g->camera_y);
    f.stick_aim = 1;
    // Lower than the 0.5 that starts stick aiming, so a light pull mines only once the stick
    // already has the aim.
    if (rt > 0.35f) {
        f.mine_held = 1;
    }
    if (s->left_trigger_pulled && !was_pulled) {
        f.place_pressed = 1;
        s->place_wait = 0.32f;
    } else if (s->left_trigger_pulled) {
        // A held trigger places again after 0.32 s, then every 0.16 s. Adding to the timer instead
        // of resetting it carries the overshoot of a frame over, which keeps the rate steady.
        s->place_wait -= dt;
        if (s->place_wait <= 0.0f) {
            f.place_pressed = 1;
            s->place_wait += 0.16f;
        }
    }
}

}  // namespace

// Raw -32768 falls just below -1, hence the clamp. Rescaling lets the value grow from 0 at the
// edge of the dead zone instead of jumping to 0.18: half travel reads (0.5 - 0.18) / 0.82, about
// 0.39.
float stick_value(int raw)
{
    float v = (float)raw / 32767.0f;
    v = v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
    const float m = fabsf(v);
    if (m < 0.18f) {
        return 0.0f;
    }
    const float scaled = (m - 0.18f) / 0.82f;
    return v < 0.0f ? -scaled : scaled;
}

void input_init(InputState* s)
{
    memset(s, 0, sizeof *s);
    // The memset above would wipe the maps, and t2pad_init takes the menu map, so this order must
    // stay.
    pad_maps_build(&s->maps);
    t2pad_init(&s->pad, &s->maps.menu);
}

void input_event(InputState* s, Game* g, const SDL_Event& e, SDL_Window* window, bool frame_limit)
{
    t2pad_handle(&s->pad, &e);
    switch (e.type) {
    case SDL_QUIT: g->running = 0; break;
    case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F11 && !e.key.repeat) {
            t2pad_toggle_fullscreen(window);
            break;
        }
        key_down(g, k, e.key.repeat);
        // Only a fresh press counts; auto-repeat from a held key would otherwise ask for jump
        // after jump.
        if (!e.key.repeat && (k == SDLK_SPACE || k == SDLK_w || k == SDLK_UP)) {
            s->frame.jump_pressed = 1;
        }
        break;
    }
    case SDL_TEXTINPUT: type_text(g, e.text.text); break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !frame_limit && g->screen == SCREEN_PLAY) {
            g->screen = SCREEN_PAUSE;
            g->menu_cursor = 0;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (g->screen == SCREEN_PLAY || g->screen == SCREEN_PACK) {
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) step_hotbar(g, 1);
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER) step_hotbar(g, -1);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (g->screen == SCREEN_PLAY) {
            step_hotbar(g, e.wheel.y >= 1 ? -1 : 1);
        }
        break;
    case SDL_MOUSEBUTTONDOWN: mouse_button(s, g, e.button); break;
    // Moving the mouse takes the aim back from the stick; the stick's offset is kept.
    case SDL_MOUSEMOTION: s->stick_aiming = false; break;
    default: break;
    }
}

void input_sample(InputState* s, Game* g, SDL_Window* window, float dt)
{
    FrameInput& f = s->frame;
    const uint8_t* keys = t2pad_keys(&s->pad);
    f.left = keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT];
    f.right = keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT];
    f.jump_held = keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_SPACE] || keys[SDL_SCANCODE_UP];

    int mx = 0;
    int my = 0;
    const Uint32 buttons = SDL_GetMouseState(&mx, &my);
    int ww = VIEW_W;
    int wh = VIEW_H;
    if (window) {
        SDL_GetWindowSize(window, &ww, &wh);
    }
    // SDL_GetMouseState reports window pixels, so the scaling and the centred bars are undone by
    // hand. A 1280 x 800 window has scale 2 and bars of 40 above and below, so the mouse at (640,
    // 400) aims at (320, 180).
    float scale = (float)ww / (float)VIEW_W;
    if ((float)VIEW_H * scale > (float)wh) {
        scale = (float)wh / (float)VIEW_H;
    }
    // A window size of zero would otherwise divide by zero below.
    if (scale <= 0.0f) {
        scale = 1.0f;
    }
    f.aim_x = (int)(((float)mx - ((float)ww - (float)VIEW_W * scale) / 2.0f) / scale);
    f.aim_y = (int)(((float)my - ((float)wh - (float)VIEW_H * scale) / 2.0f) / scale);
    f.mine_held = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    f.stick_aim = 0;

    SDL_GameController* c = s->pad.controller;
    if (!c) {
        return;
    }
    const float rx = stick_value(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
    const float ry = stick_value(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    const float lt = stick_value(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    const float rt = stick_value(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    if (g->screen == SCREEN_PLAY) {
        stick_aim(s, g, rx, ry, lt, rt, dt);
    }
}
