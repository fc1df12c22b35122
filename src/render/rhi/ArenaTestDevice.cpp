/*
 * Does the recording for the test device. Ids come from counters, and createBuffer remembers which
 * ones are index buffers so that updateBufferRange can tell whose bytes to keep.
 */
#include "render/rhi/ArenaTestDevice.h"

#include <cstring>

namespace tevak2::rhi {

namespace {

void copyFloats(std::vector<float>& out, const void* data, int32_t width, int32_t height)
{
    // Four floats per texel: 2 x 3 gives 24. A size below 1 gives 0, which empties out and never
    // touches data.
    size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
    out.resize(count);
    if (count > 0)
        std::memcpy(out.data(), data, count * sizeof(float));
}

} // namespace

BufferHandle ArenaTestDevice::createBuffer(BufferKind kind, BufferUsage, size_t, const void*)
{
    BufferHandle h{nextBuffer++};
    if (kind == BufferKind::Index)
        indexBuffers.insert(h.id);
    return h;
}

void ArenaTestDevice::updateBufferRange(BufferHandle buffer, const void* data, size_t, size_t size)
{
    if (hasBaseVertex || indexBuffers.count(buffer.id) == 0 || data == nullptr)
        return;
    // Size is in bytes, so 12 bytes give 3 indices. Each call replaces the previous record, and
    // the offset is not kept.
    lastIndices.resize(size / 4);
    if (!lastIndices.empty())
        std::memcpy(lastIndices.data(), data, lastIndices.size() * sizeof(uint32_t));
}

void ArenaTestDevice::destroyBuffer(BufferHandle buffer)
{
    // Handle 0 is no buffer and does not count.
    if (buffer.id != 0)
        ++destroyedBuffers;
}

TextureHandle ArenaTestDevice::createTexture(const TextureDesc& desc)
{
    ++createdTextures;
    // Other formats are skipped because copyFloats reads 16 bytes per texel, more than an RGBA8
    // image holds.
    if (desc.data != nullptr && desc.format == TextureFormat::RGBA32F)
        copyFloats(lastTexturePixels, desc.data, desc.width, desc.height);
    return {createdTextures};
}

void ArenaTestDevice::updateTexture(TextureHandle texture, const void* data, int32_t, int32_t, int32_t width,
                                    int32_t height, int32_t)
{
    updatedTextures.push_back(texture.id);
    if (data != nullptr)
        copyFloats(lastTexturePixels, data, width, height);
}

} // namespace tevak2::rhi
