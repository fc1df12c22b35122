#pragma once

// Key numbers as the windowing layer reports them, for code that reads keys
// without including it.

namespace tevak2 {

inline constexpr int kKeySpace = 32;
inline constexpr int kKey1 = 49;
inline constexpr int kKeyA = 65;
inline constexpr int kKeyC = 67;
inline constexpr int kKeyE = 69;
inline constexpr int kKeyF = 70;
inline constexpr int kKeyG = 71;
inline constexpr int kKeyQ = 81;
inline constexpr int kKeyR = 82;
inline constexpr int kKeyV = 86;
inline constexpr int kKeyX = 88;
// The last key that types a character of its own (a second non-US key).
inline constexpr int kKeyWorld2 = 162;
inline constexpr int kKeyEscape = 256;
inline constexpr int kKeyEnter = 257;
inline constexpr int kKeyTab = 258;
inline constexpr int kKeyBackspace = 259;
inline constexpr int kKeyDelete = 261;
inline constexpr int kKeyRight = 262;
inline constexpr int kKeyLeft = 263;
inline constexpr int kKeyDown = 264;
inline constexpr int kKeyUp = 265;
inline constexpr int kKeyPageUp = 266;
inline constexpr int kKeyPageDown = 267;
inline constexpr int kKeyHome = 268;
inline constexpr int kKeyEnd = 269;
inline constexpr int kKeypadMinus = 333;
inline constexpr int kKeypadPlus = 334;
inline constexpr int kKeyPad0 = 320;
inline constexpr int kKeyPadEnter = 335;
inline constexpr int kKeyPadEqual = 336;
inline constexpr int kKeypadEnter = 335;
inline constexpr int kKeyLeftShift = 340;
inline constexpr int kKeyLeftControl = 341;
inline constexpr int kKeyLeftAlt = 342;
inline constexpr int kKeyRightShift = 344;
inline constexpr int kKeyRightControl = 345;
inline constexpr int kKeyRightAlt = 346;

// Gamepad buttons as the windowing layer numbers them.
inline constexpr int kPadA = 0;
inline constexpr int kPadB = 1;
inline constexpr int kPadX = 2;
inline constexpr int kPadY = 3;
inline constexpr int kPadLeftBumper = 4;
inline constexpr int kPadRightBumper = 5;
inline constexpr int kPadBack = 6;
inline constexpr int kPadStart = 7;
inline constexpr int kPadGuide = 8;
inline constexpr int kPadLeftStick = 9;
inline constexpr int kPadRightStick = 10;
inline constexpr int kPadUp = 11;
inline constexpr int kPadRight = 12;
inline constexpr int kPadDown = 13;
inline constexpr int kPadLeft = 14;

} // namespace tevak2
