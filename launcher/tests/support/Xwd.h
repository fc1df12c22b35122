#pragma once
// Screenshots from the X server: runs xwd on the root window and writes the
// top-left width x height pixels as a PNG.
#include <filesystem>
#include <string>

namespace tevak2::launcher::test {

// Empty on success, else what went wrong.
std::string screenshotPng(const std::filesystem::path& png, int width, int height);

}  // namespace tevak2::launcher::test
