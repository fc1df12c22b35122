#pragma once

// The screen state of the frame loop: a plain integer the frame state keeps. Values above
// PiracyJoke are handled like Paused.

#include <cstdint>

namespace tevak2 {

namespace GameState {
inline constexpr int32_t Title = 0;
inline constexpr int32_t MainMenu = 1;
inline constexpr int32_t WorldList = 2;
inline constexpr int32_t CreateWorld = 3;
inline constexpr int32_t OnlinePlay = 4;
inline constexpr int32_t Playing = 5;
inline constexpr int32_t Paused = 6;
inline constexpr int32_t SettingsMenu = 7;
inline constexpr int32_t Dead = 8;
inline constexpr int32_t Loading = 9;
inline constexpr int32_t PhotosensitivityWarning = 10;
inline constexpr int32_t SkinCreator = 11;
inline constexpr int32_t Account = 12;
inline constexpr int32_t ErrorsJoke = 13;
inline constexpr int32_t PiracyJoke = 14;
} // namespace GameState

} // namespace tevak2
