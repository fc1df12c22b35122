/*
 * Turns pad buttons into key codes through two maps, and keys and the left stick into the tick's
 * InputState. Movement is overwritten on each call, while jump and dive are only set here and stay
 * set until other code clears them.
 */
#include "input.h"

#include <string.h>

void input_maps_build(T2PadMap& menu, T2PadMap& race)
{
    memset(&menu, 0, sizeof menu);
    menu.key[SDL_CONTROLLER_BUTTON_A] = SDLK_RETURN;
    menu.key[SDL_CONTROLLER_BUTTON_BACK] = SDLK_ESCAPE;
    menu.key[SDL_CONTROLLER_BUTTON_START] = SDLK_RETURN;

    // The sticks have no keys: in the race the left stick is read as an axis.
    memset(&race, 0, sizeof race);
    race.key[SDL_CONTROLLER_BUTTON_A] = SDLK_SPACE;
    race.key[SDL_CONTROLLER_BUTTON_B] = SDLK_LSHIFT;
    race.key[SDL_CONTROLLER_BUTTON_X] = SDLK_LSHIFT;
    race.key[SDL_CONTROLLER_BUTTON_BACK] = SDLK_ESCAPE;
    race.key[SDL_CONTROLLER_BUTTON_START] = SDLK_p;
    race.key[SDL_CONTROLLER_BUTTON_DPAD_UP] = SDLK_UP;
    race.key[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = SDLK_DOWN;
    race.key[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = SDLK_LEFT;
    race.key[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = SDLK_RIGHT;
    race.key[T2PAD_REPRESS] = 1;
}

const T2PadMap& input_map_for(Phase phase, const T2PadMap& menu, const T2PadMap& race)
{
    return phase == Phase::Intro || phase == Phase::Race ? race : menu;
}

float input_stick(int value)
{
    // -32768 divides to slightly below -1, hence the clamp.
    float v = clampf((float)value / 32767.0f, -1, 1);
    if (fabsf(v) < 0.18f) {
        return 0;
    }
    // Stretches the range beyond the dead zone so that motion starts from 0 instead of jumping to
    // 0.18: 0.5 gives 0.32 / 0.82, about 0.39, and 1 still gives 1.
    return (v - 0.18f * (v > 0 ? 1.0f : -1.0f)) / 0.82f;
}

void input_movement(const uint8_t* keys, SDL_GameController* controller, InputState& in)
{
    auto held = [keys](SDL_Scancode a, SDL_Scancode b) { return keys[a] || keys[b] ? 1.0f : 0.0f; };
    float x = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
    float z = held(SDL_SCANCODE_W, SDL_SCANCODE_UP) - held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
    if (controller) {
        x += input_stick(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
        // SDL's stick y grows downwards while moveZ is positive forward, so it is subtracted.
        z -= input_stick(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    }
    in.moveX = clampf(x, -1, 1);
    in.moveZ = clampf(z, -1, 1);
}

void input_key(Game& g, SDL_Keycode key)
{
    switch (key) {
    case SDLK_SPACE:
        // Ignored while paused, so that no jump is left waiting for the resume.
        if (!g.paused) g.in.jump = true;
        break;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        if (!g.paused) g.in.dive = true;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (g.phase == Phase::Title || g.phase == Phase::Result || g.phase == Phase::Winner) game_advance_phase(g);
        break;
    case SDLK_r:
        if (g.phase != Phase::Title) game_start_show(g);
        break;
    default: break;
    }
}
