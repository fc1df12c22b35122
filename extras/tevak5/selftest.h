// The built-in self-tests of tevak5: "--selftest" runs both and exits 1 on a failure.
#pragma once

// World generation, inventory, crafting and the world file; no window.
int game_selftest();
// The gamepad bridge driven by synthetic controller events through SDL's queue.
int pad_selftest();
// Both in order, with SDL started and stopped around the gamepad part.
int run_selftests();
