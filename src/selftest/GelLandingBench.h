#pragma once

namespace tevak2 {

// "--gelbench": gel landing on a test chamber for 600 headless frames, written
// cell by cell and then batched, with the edit, light and mesh times of each.
// Makes no checks; always 0.
int runGelBench();

} // namespace tevak2
