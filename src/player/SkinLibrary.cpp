/*
 * Stores skins as PNG files named after their content hash, in the "skins" folder under the save
 * directory. saveToLibrary creates the folder, clears out left-over temporaries, then writes the
 * image unless a non-empty file of that name is already there. libraryPath turns a stored name
 * back into a path in the same folder.
 */
#include "player/PlayerSkin.h"

#include "util/Log.h"
#include "util/Paths.h"
#include "world/ByteIO.h"

#include <stb_image_write.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace tevak2 {

namespace {

std::filesystem::path skinLibraryFolder()
{
    return std::filesystem::path(paths::saveDir()) / "skins";
}

// 32 lower-case hexadecimal digits, then ".png.tmp": the temporary of a library write.
bool isLibraryTemporary(const std::string& name)
{
    constexpr size_t kHexDigits = 32;
    if (name.size() != kHexDigits + 8 || name.compare(kHexDigits, 8, ".png.tmp") != 0)
        return false;
    // isxdigit also accepts A to F, so upper case is refused separately. The casts matter because
    // a negative char is undefined input for these functions.
    for (size_t i = 0; i < kHexDigits; ++i)
        if (std::isxdigit(static_cast<unsigned char>(name[i])) == 0 || std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

int PlayerSkin::removeLeftTemporaries()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code, a missing or unreadable folder throws nothing: the loop does not run and
    // the result is 0.
    fs::directory_iterator it(skinLibraryFolder(), ec);
    int removed = 0;
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code kind;
        // symlink_status does not follow links, so a link with a matching name is left alone.
        if (!isLibraryTemporary(path.filename().string()) || !fs::is_regular_file(it->symlink_status(kind)))
            continue;
        std::error_code gone;
        if (fs::remove(path, gone))
            ++removed;
    }
    if (removed > 0)
        logInfo("skin: removed %d temporary files left by unfinished saves", removed);
    return removed;
}

std::string PlayerSkin::libraryPath(const std::string& name)
{
    // filename() drops leading folders, so "a/../b.png" becomes "b.png".
    const std::filesystem::path last = std::filesystem::path(name).filename();
    // A name ending in a folder step names no file; it must not lead out of the library.
    if (last == "." || last == "..")
        return skinLibraryFolder().string();
    return (skinLibraryFolder() / last).string();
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
    // Runs before this save opens its own stream, so it cannot delete a temporary that this call
    // is writing.
    removeLeftTemporaries();

    // Content-addressed: a file of this name already holds this skin, unless a
    // write that never finished left it empty.
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    // file_size reports failure as the largest possible value, which would pass the > 0 test, so
    // ec has to be checked after it.
    const bool whole = fs::is_regular_file(st) && fs::file_size(file, ec) > 0 && !ec;
    if (!whole) {
        std::vector<uint8_t> png;
        // Appends to what is already there, so the result is right however stb splits its output.
        auto append = [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(ctx);
            const auto* bytes = static_cast<const uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        };
        if (stbi_write_png_to_func(append, &png, kSize, kSize, 4, pixels.data(), kSize * 4) == 0 || png.empty())
            return fail("Could not write the imported skin");
        // A name that cannot be replaced (a stale entry in the way) is removed
        // and the save tried once more.
        for (int attempt = 0;; ++attempt) {
            // The stream is made anew for each attempt, so the retry writes the full image again.
            AtomicFileStream out(file.string());
            if (!out.write(png.data(), png.size())) {
                logWarn("skin: %s not written: %s", file.string().c_str(), out.why().c_str());
                return fail("Could not write the imported skin");
            }
            if (out.commit())
                break;
            logWarn("skin: %s not saved: %s", file.string().c_str(), out.why().c_str());
            if (attempt > 0)
                return fail("Could not finish saving the skin");
            std::error_code gone;
            fs::remove(file, gone);
        }
    }
    outName = name;
    if (error)
        error->clear();
    return true;
}

} // namespace tevak2
