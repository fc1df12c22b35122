/*
 * Moves pictures between the back buffer, PNG files and textures. Screenshots are read and written
 * on the calling thread. World thumbnails are read back there too, but scaled, encoded and saved
 * on a detached thread that owns its copy of the pixels and touches no device. An atomic counter
 * tracks those threads, and a mutex lets one at a time into the file step.
 */
#include "render/Screenshots.h"

#include "render/Texture.h"
#include "render/rhi/Rhi.h"
#include "util/Log.h"
#include "world/ByteIO.h"
#include "world/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tevak2 {

namespace {

// Raised before a thread starts and lowered when its work ends or the start fails, so a caller can
// poll for zero.
std::atomic<int> gThumbnailsInFlight{0};

// Serialises thumbnail files; created on first use.
std::mutex& thumbnailMutex()
{
    static std::mutex m;
    return m;
}

std::vector<uint8_t> readBack(rhi::Device& device, int width, int height)
{
    // Three bytes a pixel with no row padding; the PNG strides of width * 3 rely on this.
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    device.readbackBackbuffer(width, height, rgb.data());
    return rgb;
}

// Callback for stb_image_write, which may deliver the PNG in several pieces, so it appends.
void appendPngBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

void writeThumbnail(const std::string& folder, const std::vector<uint8_t>& rgb, int width, int height)
{
    int rows = 0;
    const std::vector<uint8_t> small = scaleToThumbnail(rgb, width, height, rows);
    // Encoded in memory first: a file write that fails (a full disk) is then
    // seen, and the old thumbnail stays in place.
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(appendPngBytes, &png, kThumbnailWidth, rows, 3, small.data(), kThumbnailWidth * 3) ||
        png.empty()) {
        logWarn("snapshot: could not encode the thumbnail of %s", folder.c_str());
        return;
    }
    // Taken only after scaling and encoding, so these can overlap between threads while the folder
    // check and the write cannot.
    std::lock_guard<std::mutex> lock(thumbnailMutex());
    // A world deleted meanwhile does not come back as a folder holding only its picture.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return;
    std::string why;
    const std::string target = folder + "/snapshot.png";
    if (!atomicFileWrite(target, png, {}, &why))
        logWarn("snapshot: %s not written (%s); the previous thumbnail stays", target.c_str(), why.c_str());
}

} // namespace

bool writeScreenshot(rhi::Device& device, const std::string& path, int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    const std::vector<uint8_t> rgb = readBack(device, width, height);
    // A capture goes into a folder that is there; the command line checks it first.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent path and goes to the current directory, so it skips the
    // check.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        return false;
    if (!writePngFile(path, width, height, 3, rgb.data(), width * 3))
        return false;
    logInfo("wrote screenshot %s (%dx%d)", path.c_str(), width, height);
    return true;
}

std::vector<uint8_t> scaleToThumbnail(const std::vector<uint8_t>& rgb, int width, int height, int& rows)
{
    // Width must be above zero, as it divides. 1920x1080 gives 1080 * 384 / 1920 = 216 rows; a
    // very flat picture still gets one.
    rows = std::max(1, static_cast<int>(static_cast<int64_t>(height) * kThumbnailWidth / width));
    std::vector<uint8_t> out(static_cast<size_t>(rows) * kThumbnailWidth * 3);
    for (int i = 0; i < rows; ++i) {
        // Rounding down keeps sy below height, and likewise sx below width: at width 1920 the last
        // column, 383, reads pixel 1915.
        const int sy = static_cast<int>(static_cast<int64_t>(height) * i / rows);
        for (int j = 0; j < kThumbnailWidth; ++j) {
            const int sx = static_cast<int>(static_cast<int64_t>(j) * width / kThumbnailWidth);
            const size_t from = (static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 3;
            const size_t to = (static_cast<size_t>(i) * kThumbnailWidth + static_cast<size_t>(j)) * 3;
            out[to] = rgb[from];
            out[to + 1] = rgb[from + 1];
            out[to + 2] = rgb[from + 2];
        }
    }
    return out;
}

void writeThumbnailDetached(std::string worldFolder, std::vector<uint8_t> rgb, int width, int height)
{
    gThumbnailsInFlight.fetch_add(1);
    try {
        std::thread([folder = std::move(worldFolder), pixels = std::move(rgb), width, height] {
            writeThumbnail(folder, pixels, width, height);
            gThumbnailsInFlight.fetch_sub(1);
        }).detach();
    } catch (const std::exception& e) {
        // std::thread throws if no thread can be started; the lambda then never runs, so its
        // decrement is made up for here.
        gThumbnailsInFlight.fetch_sub(1);
        logWarn("snapshot: could not start the thumbnail writer: %s", e.what());
    }
}

void captureWorldSnapshot(rhi::Device& device, const std::string& worldFolder, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // The readback finishes before the thread starts, so later frames cannot change the picture.
    writeThumbnailDetached(worldFolder, readBack(device, width, height), width, height);
}

int thumbnailWritesInFlight()
{
    return gThumbnailsInFlight.load();
}

bool loadImageTexture(rhi::Device& device, Texture& texture, const std::string& path, bool nearest, int maxSize)
{
    if (maxSize > 0) {
        int w = 0, h = 0, channels = 0;
        // stbi_info reads the size without decoding the pixels, so an oversized picture is turned
        // away cheaply.
        if (!stbi_info(path.c_str(), &w, &h, &channels) || w > maxSize || h > maxSize)
            return false;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; channels still reports the
    // file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        logWarn("failed to load image %s", path.c_str());
        return false;
    }
    texture.create2D(device, w, h, pixels, nearest);
    stbi_image_free(pixels);
    return true;
}

} // namespace tevak2
