// The race's headless self-test: camera maths, rasterizer, course, physics, whole
// bot-driven shows, phase flow, HUD, the gamepad bridge, the QA scenes and the music.
#pragma once

// Runs every group; prints failures and a summary line. Returns 1 when a check failed.
int selftest_run();
