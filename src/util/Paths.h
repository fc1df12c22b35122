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

// The per-user folder of worlds, account and keys by the rule of saveDirFrom,
// created on every call; returned even when creation failed. The folder and its
// rule are logged whenever the folder differs from the one before. On Linux the
// folder an earlier build kept under "~/Library/Application Support/Tevak2" is
// moved there the first time (or, when it cannot be moved, used where it is).
std::string saveDir();

// The per-user folder of the settings: on Linux the desktop's configuration
// folder (XDG_CONFIG_HOME, else HOME + "/.config") + "/Tevak2", created; on
// macOS the save folder. A settings file an earlier build kept in the save
// folder is moved here the first time.
std::string configDir();

// The save folder's rule. macOS: home (HOME) when not empty, else the account's
// home folder from the password database, each + "/Library/Application Support/Tevak2";
// else XDG_DATA_HOME + "/Tevak2"; else the program's folder +
// "/Library/Application Support/Tevak2". Linux: userFolderFrom with
// XDG_DATA_HOME and ".local/share". rule names the one taken.
std::string saveDirFrom(const std::string& home, const std::string& accountHome, const std::string& dataHome,
                        const std::string& exe, std::string& rule);

// The desktop's rule for one kind of per-user folder: xdg + "/Tevak2" when it is
// an absolute path, else home (when not empty), the account's home folder (when
// absolute) or the program's folder, + "/" + homeRelative + "/Tevak2".
std::string userFolderFrom(const std::string& home, const std::string& accountHome, const std::string& xdg,
                           const std::string& exe, const char* xdgName, const char* homeRelative, std::string& rule);

// Creates the directory and any missing parents; logs and returns false on failure.
bool ensureDir(const std::string& path);

// saveDir + "/saves/" + folder, created.
std::string worldDir(const std::string& folder);

// A world's display name made into a file-system-safe folder name (at most 64 bytes).
std::string safeWorldFolderName(const std::string& name);

// A new folder under saveDir + "/saves" named after the display name, with "-2",
// "-3", ... appended while the name is taken; created. A folder equal to vacant
// counts as free (the world behind the title, which is nobody's world).
std::string uniqueWorldDir(const std::string& name, const std::string& vacant = {});

} // namespace tevak2::paths
