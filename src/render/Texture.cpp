/*
 * Keeps one device texture alive per object and replaces it whole: each create call and updateRGBA
 * drops the old handle before asking the device for a new one. A zero handle id means there is
 * nothing to free, and destroy, the moves and updateRGBA all rest on that mark. The device pointer
 * and size outlast the handle, so they alone do not prove that a texture exists.
 */
#include "render/Texture.h"

namespace tevak2 {

Texture::~Texture()
{
    destroy();
}

Texture::Texture(Texture&& other) noexcept
    : device(other.device), handle(other.handle), width(other.width), height(other.height)
{
    // Clearing the source handle leaves one owner; otherwise both destructors would destroy the
    // same texture.
    other.handle = {};
}

Texture& Texture::operator=(Texture&& other) noexcept
{
    if (this == &other)
        return *this;
    // The old texture goes first, while device still names the one that made it.
    destroy();
    device = other.device;
    handle = other.handle;
    width = other.width;
    height = other.height;
    other.handle = {};
    return *this;
}

void Texture::destroy()
{
    if (device != nullptr && handle.id != 0)
        device->destroyTexture(handle);
    // Makes a second destroy a no-op.
    handle = {};
}

void Texture::create2D(rhi::Device& dev, int32_t w, int32_t h, const uint8_t* rgba, bool nearest)
{
    destroy();
    device = &dev;
    width = w;
    height = h;
    rhi::TextureDesc desc;
    desc.kind = rhi::TextureKind::Texture2D;
    desc.format = rhi::TextureFormat::RGBA8;
    desc.width = w;
    desc.height = h;
    desc.layers = 1;
    desc.filter = nearest ? rhi::Filter::Nearest : rhi::Filter::Linear;
    desc.wrap = rhi::Wrap::ClampToEdge;
    desc.mipmaps = false;
    desc.data = rgba;
    handle = dev.createTexture(desc);
}

void Texture::create2DArray(rhi::Device& dev, int32_t w, int32_t h, int32_t layers, const uint8_t* rgba,
                            bool mipmaps, bool nearest)
{
    destroy();
    device = &dev;
    width = w;
    height = h;
    rhi::TextureDesc desc;
    desc.kind = rhi::TextureKind::Texture2DArray;
    desc.format = rhi::TextureFormat::RGBA8;
    desc.width = w;
    desc.height = h;
    desc.layers = layers;
    desc.filter = nearest ? rhi::Filter::Nearest : rhi::Filter::Linear;
    desc.wrap = rhi::Wrap::Repeat;
    desc.mipmaps = mipmaps;
    desc.data = rgba;
    handle = dev.createTexture(desc);
}

void Texture::updateRGBA(const uint8_t* rgba, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (device == nullptr || rgba == nullptr || handle.id == 0)
        return;
    if (w < 0)
        w = width;
    if (h < 0)
        h = height;
    // After the defaults, (0, 0, -1, -1) on a 64x64 texture passes, while (0, 0, 32, 64) returns
    // with nothing changed.
    if (x != 0 || y != 0 || w != width || h != height)
        return;
    // A new texture rather than an overwrite: frames in flight keep the old image.
    device->destroyTexture(handle);
    handle = {};
    rhi::TextureDesc desc;
    desc.kind = rhi::TextureKind::Texture2D;
    desc.format = rhi::TextureFormat::RGBA8;
    desc.width = width;
    desc.height = height;
    desc.layers = 1;
    desc.filter = rhi::Filter::Nearest;
    desc.wrap = rhi::Wrap::ClampToEdge;
    desc.mipmaps = false;
    desc.data = rgba;
    handle = device->createTexture(desc);
}

} // namespace tevak2
