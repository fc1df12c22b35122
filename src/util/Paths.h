#pragma once

#include <string>

namespace tevak2::paths {

// Folder of the running executable; "." when the system cannot tell.
std::string exeDir();

// The folder holding "shaders" and "assets": exeDir when it has a "shaders"
// entry, else the source tree the program was built from. Decided once.
std::string baseDir();

// baseDir + "/shaders/" + name; the file need not exist.
std::string shaderPath(const std::string& name);

// baseDir + "/assets/" + relative; the file need not exist.
std::string assetPath(const std::string& relative);

// The per-user save folder ($HOME, else exeDir, + "/Library/Application Support/Tevak2"),
// created on every call; returned even when creation failed.
std::string saveDir();

// Creates the directory and any missing parents; logs and returns false on failure.
bool ensureDir(const std::string& path);

// saveDir + "/saves/" + folder, created.
std::string worldDir(const std::string& folder);

// A world's display name made into a file-system-safe folder name (at most 64 bytes).
std::string safeWorldFolderName(const std::string& name);

// A new folder under saveDir + "/saves" named after the display name, with "-2",
// "-3", ... appended while the name is taken; created.
std::string uniqueWorldDir(const std::string& name);

} // namespace tevak2::paths
