// The built-in self-tests of tevak6: "--selftest" runs both and exits 1 on a failure.
#pragma once

// Songs, charts, judging, autoplay, option toggles, progress file and synthesiser.
int game_selftest();
// The gamepad bridge with synthetic controller events; needs SDL's event subsystem.
int pad_selftest();
