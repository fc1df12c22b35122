#pragma once

// Achievements. Declared with no effect until progression lands.

namespace tevak2 {

inline void unlockAchievement(int id) {}

} // namespace tevak2
