#pragma once

// Key numbers as the window reports them, for tests that press keys by number.

namespace tevak2::test {

inline constexpr int kEnter = 257;
inline constexpr int kTab = 258;
inline constexpr int kRight = 262;
inline constexpr int kLeft = 263;
inline constexpr int kDown = 264;
inline constexpr int kUp = 265;
inline constexpr int kPageUp = 266;
inline constexpr int kPageDown = 267;
inline constexpr int kHome = 268;
inline constexpr int kShift = 340;
inline constexpr int kLeftAlt = 342;

} // namespace tevak2::test
