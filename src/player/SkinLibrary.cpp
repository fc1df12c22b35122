#include "player/PlayerSkin.h"

#include "util/Paths.h"

#include <stb_image_write.h>

#include <filesystem>
#include <system_error>

namespace tevak2 {

namespace {

std::filesystem::path skinLibraryFolder()
{
    return std::filesystem::path(paths::saveDir()) / "skins";
}

} // namespace

std::string PlayerSkin::libraryPath(const std::string& name)
{
    return (skinLibraryFolder() / std::filesystem::path(name).filename()).string();
}

bool PlayerSkin::saveToLibrary(std::string& outName, std::string* error) const
{
    namespace fs = std::filesystem;
    const std::string name = hashHex() + ".png";
    const fs::path folder = skinLibraryFolder();
    const fs::path file = folder / name;
    auto fail = [error](const char* why) {
        if (error)
            *error = why;
        return false;
    };
    if (!paths::ensureDir(folder.string()))
        return fail("Could not create the skin library");

    std::error_code ec;
    // Content-addressed: a file of this name already holds this skin.
    if (fs::status(file, ec).type() == fs::file_type::not_found) {
        const fs::path tmp = folder / (name + ".tmp");
        if (stbi_write_png(tmp.string().c_str(), kSize, kSize, 4, pixels.data(), kSize * 4) == 0)
            return fail("Could not write the imported skin");
        fs::rename(tmp, file, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(file, ignored);
            ec.clear();
            fs::rename(tmp, file, ec);
            if (ec) {
                fs::remove(tmp, ignored);
                return fail("Could not finish saving the skin");
            }
        }
    }
    outName = name;
    if (error)
        error->clear();
    return true;
}

} // namespace tevak2
