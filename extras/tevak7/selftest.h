// Built-in self-tests; each prints its FAIL lines and summary and returns 1 on any failure.
#pragma once

// The game: script, parser, wrapper, playback, progress file, menus, music, cast. No window or audio device.
int game_selftest();
// The gamepad bridge with synthetic controller events; needs SDL's event subsystem.
int pad_selftest();
