#pragma once

// Frames to PNG files, the world thumbnail and picture files to textures.

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

namespace rhi {
class Device;
}
class Texture;

// Reads the back buffer and writes it as a PNG; logs the size on success only
// and says whether the file was written.
bool writeScreenshot(rhi::Device& device, const std::string& path, int width, int height);

// Reads the back buffer now and writes "snapshot.png" (384 pixels wide) into the
// world folder on a detached thread; returns at once. Writes follow one another.
void captureWorldSnapshot(rhi::Device& device, const std::string& worldFolder, int width, int height);

// Decodes a picture file into a 2D texture; maxSize > 0 refuses larger pictures
// without a message.
bool loadImageTexture(rhi::Device& device, Texture& texture, const std::string& path, bool nearest, int maxSize);

constexpr int kThumbnailWidth = 384;

// Nearest-sampled to kThumbnailWidth; rows = height * 384 / width, at least 1.
std::vector<uint8_t> scaleToThumbnail(const std::vector<uint8_t>& rgb, int width, int height, int& rows);
// The thread part of captureWorldSnapshot: takes the pixels and returns at once.
void writeThumbnailDetached(std::string worldFolder, std::vector<uint8_t> rgb, int width, int height);
// Thumbnail writes started and not yet finished.
int thumbnailWritesInFlight();

} // namespace tevak2
