/*
 * Turns engine draw, resource and timing calls into OpenGL calls. Handles are one-based slot
 * numbers into the device's record vectors, so id 0 means no resource, and the encoder resolves
 * them through the device when it binds. A frame runs from beginFrame through passes to endFrame;
 * within a pass, a pipeline is bound first, since vertex layout, uniforms and draws all work on
 * the current pipeline. Fences queued by endFrame tell callers how far the GPU has come, which the
 * unsynchronized buffer writes depend on. Calls need the GL context current on the calling thread.
 */
#include "render/rhi/gl/GlDevice.h"

#include "render/rhi/Mipmaps.h"
#include "util/Log.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace tevak2::rhi::gl {

namespace {

GLenum bufferTarget(BufferKind kind)
{
    switch (kind) {
    case BufferKind::Index:
        return GL_ELEMENT_ARRAY_BUFFER;
    case BufferKind::Uniform:
        return GL_UNIFORM_BUFFER;
    default:
        return GL_ARRAY_BUFFER;
    }
}

GLenum bufferUsage(BufferUsage usage)
{
    return usage == BufferUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}

// The three values glTexImage needs together: how the GPU stores texels, and how the channels and
// element type of the supplied pixels are laid out.
struct PixelFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

PixelFormat pixelFormat(TextureFormat f)
{
    switch (f) {
    case TextureFormat::RGB8:
        return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    case TextureFormat::RGBA32F:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case TextureFormat::Depth:
        // The float type describes the client side of the transfer; createTexture passes no pixels
        // for depth, so it merely has to be a legal pairing with the depth format.
        return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT};
    default:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    }
}

GLint magFilter(Filter f)
{
    return f == Filter::Linear ? GL_LINEAR : GL_NEAREST;
}

// A mipmap filter on a texture that has only level 0 can make it incomplete and unusable for
// sampling, so the mipmap variants are chosen only on request. With them, Nearest still blends
// between two levels but picks single texels within each.
GLint minFilter(Filter f, bool mipmaps)
{
    if (mipmaps)
        return f == Filter::Linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return f == Filter::Linear ? GL_LINEAR : GL_NEAREST;
}

GLint wrapMode(Wrap w)
{
    return w == Wrap::ClampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

GLenum primitiveMode(Primitive p)
{
    switch (p) {
    case Primitive::Lines:
        return GL_LINES;
    case Primitive::Points:
        return GL_POINTS;
    default:
        return GL_TRIANGLES;
    }
}

GLenum attribType(AttribFormat f)
{
    switch (f) {
    case AttribFormat::UInt32:
        return GL_UNSIGNED_INT;
    case AttribFormat::UInt16:
        return GL_UNSIGNED_SHORT;
    case AttribFormat::UInt8:
        return GL_UNSIGNED_BYTE;
    default:
        return GL_FLOAT;
    }
}

// Uploads go through the copy-write target so that creating or rewriting a buffer
// never disturbs the vertex-array object or the index buffer bound for drawing.
void bindForUpload(GLuint name)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
}

} // namespace

// Applies the whole fixed-function state a pipeline carries, so that little leaks from the
// pipeline bound before. An unknown handle, or a destroyed pipeline whose vao is 0, returns early
// and leaves the previous pipeline current, so later draws still use that one.
void GLCommandEncoder::bindPipeline(PipelineHandle h)
{
    GLDevice::GLPipeline* p = device.pipeline(h);
    if (p == nullptr || p->vao == 0)
        return;
    glUseProgram(p->shader.program);
    glBindVertexArray(p->vao);

    switch (p->blend) {
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Multiply:
        glEnable(GL_BLEND);
        // The result is source times destination: a source of 0.5 over a destination of 0.8 gives
        // 0.4, and a white source leaves the target unchanged.
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        break;
    default:
        glDisable(GL_BLEND);
        break;
    }
    switch (p->depth) {
    case DepthMode::TestWrite:
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        break;
    case DepthMode::TestNoWrite:
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_FALSE);
        break;
    case DepthMode::Off:
        glDisable(GL_DEPTH_TEST);
        // The depth mask also governs glClear, and it stays off after this pipeline. That is why
        // beginPass turns it on again before clearing depth.
        glDepthMask(GL_FALSE);
        break;
    default:
        break;
    }
    if (p->cull == CullMode::Back) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (p->depthBias) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(p->biasFactor, p->biasUnits);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (p->mode == GL_POINTS)
        glEnable(GL_PROGRAM_POINT_SIZE);

    // Set last, once the GL state is in place. Uniform setters, vertex and index binding and the
    // draw calls all look at these two fields.
    current = h;
    mode = p->mode;
}

// Needs a pipeline bound first, because the attribute layout comes from it and is stored in its
// vertex-array object. The layout is set up again only when the buffer name differs from the one
// that object already refers to.
void GLCommandEncoder::bindVertexBuffer(BufferHandle h)
{
    GLDevice::GLPipeline* p = device.pipeline(current);
    GLDevice::BufferRecord* b = device.buffer(h);
    if (p == nullptr || b == nullptr)
        return;
    glBindVertexArray(p->vao);
    // Rewriting a buffer's contents keeps its GL name, so the stored attribute pointers remain
    // valid and the setup below can be skipped.
    if (b->name == p->boundVertexBuffer)
        return;
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the time of
    // the call, so this bind has to come before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, b->name);
    for (const VertexAttrib& a : p->attributes) {
        GLenum type = attribType(a.format);
        const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset));
        glEnableVertexAttribArray(a.location);
        if (a.format == AttribFormat::Float || a.normalized)
            glVertexAttribPointer(a.location, a.components, type, a.normalized ? GL_TRUE : GL_FALSE,
                                  static_cast<GLsizei>(p->stride), offset);
        else
            glVertexAttribIPointer(a.location, a.components, type, static_cast<GLsizei>(p->stride), offset);
    }
    p->boundVertexBuffer = b->name;
}

void GLCommandEncoder::bindIndexBuffer(BufferHandle h, IndexType)
{
    GLDevice::GLPipeline* p = device.pipeline(current);
    GLDevice::BufferRecord* b = device.buffer(h);
    if (p == nullptr || b == nullptr)
        return;
    // The element buffer binding is part of the vertex-array object, so the pipeline's object must
    // be bound first or the index buffer would be attached to a different one.
    glBindVertexArray(p->vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->name);
}

// Covers texture units 0 to 3; a higher slot or an unknown texture leaves the bindings as they
// were. The unit chosen here stays active afterwards, so a later createTexture or updateTexture
// binds on that same unit and leaves its target unbound.
void GLCommandEncoder::bindTexture(uint32_t slot, TextureHandle t, SamplerHandle s)
{
    GLDevice::TextureRecord* tex = device.texture(t);
    if (tex == nullptr || slot > 3)
        return;
    glActiveTexture(GL_TEXTURE0 + slot);
    glBindTexture(tex->target, tex->name);
    // A sampler object overrides the filter and wrap settings stored in the texture. An unknown
    // sampler handle yields 0, which unbinds any sampler from the unit so that the texture's own
    // settings apply.
    glBindSampler(slot, device.sampler(s));
}

// Returns a pointer into the device's pipeline vector, so it must not be kept across
// createPipeline, which may move the elements. The uniform setters fetch it afresh on each call
// and do nothing when no pipeline is current.
Shader* GLCommandEncoder::currentShader()
{
    GLDevice::GLPipeline* p = device.pipeline(current);
    return p != nullptr ? &p->shader : nullptr;
}

void GLCommandEncoder::setUniformInt(const char* name, int32_t value)
{
    if (Shader* s = currentShader())
        s->setInt(name, value);
}

void GLCommandEncoder::setUniformFloat(const char* name, float value)
{
    if (Shader* s = currentShader())
        s->setFloat(name, value);
}

void GLCommandEncoder::setUniformVec2(const char* name, const glm::vec2& value)
{
    if (Shader* s = currentShader())
        s->setVec2(name, value);
}

void GLCommandEncoder::setUniformVec3(const char* name, const glm::vec3& value)
{
    if (Shader* s = currentShader())
        s->setVec3(name, value);
}

void GLCommandEncoder::setUniformVec4(const char* name, const glm::vec4& value)
{
    if (Shader* s = currentShader())
        s->setVec4(name, value);
}

void GLCommandEncoder::setUniformMat4(const char* name, const glm::mat4& value)
{
    if (Shader* s = currentShader())
        s->setMat4(name, value);
}

void GLCommandEncoder::draw(uint32_t vertexCount, uint32_t firstVertex)
{
    // Zero means no pipeline has been bound or the current one was destroyed, so there is no
    // program or vertex layout to draw with.
    if (current.id == 0)
        return;
    glDrawArrays(mode, static_cast<GLint>(firstVertex), static_cast<GLsizei>(vertexCount));
}

void GLCommandEncoder::drawIndexed(uint32_t indexCount, uint32_t firstIndex)
{
    if (current.id == 0)
        return;
    // With an element buffer bound, the pointer argument is read as a byte offset into it. Indices
    // are counted as four bytes each, so a firstIndex of 6 becomes offset 24.
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * 4u);
    glDrawElements(mode, static_cast<GLsizei>(indexCount), indexType, offset);
}

// baseVertex is added to each index after it is fetched, so several meshes can share one vertex
// buffer while each keeps indices that start at 0.
void GLCommandEncoder::drawIndexedBaseVertex(uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex)
{
    if (current.id == 0)
        return;
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * 4u);
    glDrawElementsBaseVertex(mode, static_cast<GLsizei>(indexCount), indexType, const_cast<void*>(offset),
                             baseVertex);
}

// Draws several index ranges with one GL call, all with the same baseVertex. The counts and firsts
// arrays must each hold rangeCount entries. The scratch vectors are members, so their capacity is
// reused from call to call.
void GLCommandEncoder::drawIndexedRanges(const uint32_t* counts, const uint32_t* firsts, uint32_t rangeCount,
                                         int32_t baseVertex)
{
    if (current.id == 0 || rangeCount == 0)
        return;
    rangeCounts.resize(rangeCount);
    rangeOffsets.resize(rangeCount);
    rangeBases.assign(rangeCount, baseVertex);
    for (uint32_t i = 0; i < rangeCount; ++i) {
        rangeCounts[i] = static_cast<int32_t>(counts[i]);
        rangeOffsets[i] = reinterpret_cast<const void*>(static_cast<uintptr_t>(firsts[i]) * 4u);
    }
    // The scratch vectors hold int32_t and are reinterpreted as GL types below; this stops the
    // build on a platform where the sizes differ.
    static_assert(sizeof(GLsizei) == sizeof(int32_t) && sizeof(GLint) == sizeof(int32_t));
    glMultiDrawElementsBaseVertex(mode, reinterpret_cast<const GLsizei*>(rangeCounts.data()), indexType,
                                  rangeOffsets.data(), static_cast<GLsizei>(rangeCount),
                                  reinterpret_cast<const GLint*>(rangeBases.data()));
}

// Pushes queued commands to the GPU without waiting for them. takeTargetReadback merely polls its
// fence and does not flush, so a caller polling without any other flush needs this for the fence
// to make progress.
void GLDevice::flush()
{
    glFlush();
}

GLDevice::GLDevice() : encoder(*this) {}

// Must run while the GL context is still current. Names of 0 are skipped in the vectors because
// destroyed resources leave their slots behind.
GLDevice::~GLDevice()
{
    for (Fence& f : fences)
        glDeleteSync(static_cast<GLsync>(f.sync));
    fences.clear();
    for (BufferRecord& b : buffers)
        if (b.name != 0)
            glDeleteBuffers(1, &b.name);
    for (TextureRecord& t : textures)
        if (t.name != 0)
            glDeleteTextures(1, &t.name);
    for (GLuint s : samplers)
        if (s != 0)
            glDeleteSamplers(1, &s);
    for (GLPipeline& p : pipelines)
        if (p.vao != 0)
            glDeleteVertexArrays(1, &p.vao);
    pipelines.clear(); // deletes the programs
    for (GLRenderTarget& rt : renderTargets) {
        if (rt.framebuffer != 0)
            glDeleteFramebuffers(1, &rt.framebuffer);
        if (rt.readFence != nullptr)
            glDeleteSync(static_cast<GLsync>(rt.readFence));
        if (rt.readBuffer != 0)
            glDeleteBuffers(1, &rt.readBuffer);
    }
    if (timerQueries[0] != 0)
        glDeleteQueries(kTimerSlots, timerQueries);
    if (passQuery != 0)
        glDeleteQueries(1, &passQuery);
}

// Turns a handle into its record: handle 1 is element 0. Destroyed slots have name 0 and give
// null. The pointer goes into a vector, so it must not be held across a createBuffer call that may
// grow it.
GLDevice::BufferRecord* GLDevice::buffer(BufferHandle h)
{
    if (h.id == 0 || h.id > buffers.size())
        return nullptr;
    BufferRecord& b = buffers[h.id - 1];
    return b.name != 0 ? &b : nullptr;
}

GLDevice::TextureRecord* GLDevice::texture(TextureHandle h)
{
    if (h.id == 0 || h.id > textures.size())
        return nullptr;
    TextureRecord& t = textures[h.id - 1];
    return t.name != 0 ? &t : nullptr;
}

// Unlike the buffer and texture lookups, this also returns destroyed pipelines, so callers that
// need a live one check vao as bindPipeline does.
GLDevice::GLPipeline* GLDevice::pipeline(PipelineHandle h)
{
    if (h.id == 0 || h.id > pipelines.size())
        return nullptr;
    return &pipelines[h.id - 1];
}

GLuintT GLDevice::sampler(SamplerHandle h) const
{
    if (h.id == 0 || h.id > samplers.size())
        return 0;
    return samplers[h.id - 1];
}

// Null data reserves storage with undefined contents, to be filled later. Slots freed by
// destroyBuffer are reused before the vector grows, so after destroying handle 3 the next buffer
// gets id 3 again; callers must drop a handle once its buffer is destroyed.
BufferHandle GLDevice::createBuffer(BufferKind kind, BufferUsage usage, size_t size, const void* data)
{
    BufferRecord rec;
    glGenBuffers(1, &rec.name);
    rec.target = bufferTarget(kind);
    rec.usage = usage;
    bindForUpload(rec.name);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), data, bufferUsage(usage));
    if (!freeBuffers.empty()) {
        uint32_t slot = freeBuffers.back();
        freeBuffers.pop_back();
        buffers[slot] = rec;
        return {slot + 1};
    }
    buffers.push_back(rec);
    return {static_cast<uint32_t>(buffers.size())};
}

// Replaces the whole buffer, and its size becomes the given size. The usage hint chosen at
// creation is kept.
void GLDevice::updateBuffer(BufferHandle h, const void* data, size_t size)
{
    BufferRecord* b = buffer(h);
    if (b == nullptr)
        return;
    // Fresh storage on every call: draws already issued keep the old contents.
    bindForUpload(b->name);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), data, bufferUsage(b->usage));
}

// Overwrites part of a buffer without waiting for the GPU. The caller must pick a range that lies
// inside the buffer and that no unfinished draw still reads, for instance by comparing the frame
// that last used it with completedFrameIndex.
void GLDevice::updateBufferRange(BufferHandle h, const void* data, size_t offset, size_t size)
{
    BufferRecord* b = buffer(h);
    if (b == nullptr || data == nullptr || size == 0)
        return;
    bindForUpload(b->name);
    void* dst = glMapBufferRange(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                                 GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (dst != nullptr) {
        std::memcpy(dst, data, size);
        glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    } else {
        // If mapping fails, this slower path writes the same bytes and leaves synchronization to
        // the driver.
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    }
}

void GLDevice::destroyBuffer(BufferHandle h)
{
    BufferRecord* b = buffer(h);
    if (b == nullptr)
        return;
    // A new buffer may receive the same GL name; its layout must be set up afresh.
    for (GLPipeline& p : pipelines)
        if (p.boundVertexBuffer == b->name)
            p.boundVertexBuffer = 0;
    glDeleteBuffers(1, &b->name);
    b->name = 0;
    freeBuffers.push_back(h.id - 1);
}

TextureHandle GLDevice::createTexture(const TextureDesc& d)
{
    TextureRecord rec;
    glGenTextures(1, &rec.name);
    rec.target = d.kind == TextureKind::Texture2DArray ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
    glBindTexture(rec.target, rec.name);
    // Rows are supplied tightly packed. An RGB8 row three texels wide is 9 bytes, while the
    // default alignment of 4 would make GL step 12 bytes and shear the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    PixelFormat pf = pixelFormat(d.format);
    const void* data = d.format == TextureFormat::Depth ? nullptr : d.data;
    // Negative sizes are raised to 0, which GL accepts as an empty image, and an array has at
    // least one layer.
    GLsizei w = std::max(d.width, 0);
    GLsizei h = std::max(d.height, 0);
    const GLsizei layers = std::max(d.layers, 1);
    if (rec.target == GL_TEXTURE_2D_ARRAY)
        glTexImage3D(rec.target, 0, pf.internal, w, h, layers, 0, pf.format, pf.type, data);
    else
        glTexImage2D(rec.target, 0, pf.internal, w, h, 0, pf.format, pf.type, data);
    // For RGBA8 with pixels at hand, the smaller levels are built on the CPU and uploaded one by
    // one. Other formats, or textures without data, go to glGenerateMipmap instead.
    if (d.mipmaps && d.format == TextureFormat::RGBA8 && data != nullptr) {
        const std::vector<MipLevel> levels = buildMipChain(w, h, layers, static_cast<const uint8_t*>(data));
        for (size_t i = 0; i < levels.size(); ++i) {
            const MipLevel& m = levels[i];
            // The chain leaves out the base image, which is already level 0, so entry 0 is
            // uploaded as level 1.
            const GLint level = static_cast<GLint>(i + 1);
            if (rec.target == GL_TEXTURE_2D_ARRAY)
                glTexImage3D(rec.target, level, pf.internal, m.width, m.height, layers, 0, pf.format, pf.type,
                             m.rgba.data());
            else
                glTexImage2D(rec.target, level, pf.internal, m.width, m.height, 0, pf.format, pf.type, m.rgba.data());
        }
        // Limits sampling to the levels that were uploaded: with two entries in the chain, levels
        // 0 to 2 exist and the maximum is 2. Without the limit, a chain shorter than GL expects
        // would leave the texture incomplete.
        glTexParameteri(rec.target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
    } else if (d.mipmaps) {
        glGenerateMipmap(rec.target);
    }

    glTexParameteri(rec.target, GL_TEXTURE_MAG_FILTER, magFilter(d.filter));
    glTexParameteri(rec.target, GL_TEXTURE_MIN_FILTER, minFilter(d.filter, d.mipmaps));

    if (d.mipmaps && d.filter == Filter::Linear) {
        GLfloat maxAniso = 0.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &maxAniso);
        if (glGetError() == GL_NO_ERROR) {
            if (maxAniso > 1.0f)
                glTexParameterf(rec.target, GL_TEXTURE_MAX_ANISOTROPY, std::min(maxAniso, 8.0f));
            else
                glGetError();
        }
    }

    glTexParameteri(rec.target, GL_TEXTURE_WRAP_S, wrapMode(d.wrap));
    glTexParameteri(rec.target, GL_TEXTURE_WRAP_T, wrapMode(d.wrap));
    // With comparison off, sampling returns the stored depth value rather than the result of a
    // shadow test.
    if (d.format == TextureFormat::Depth)
        glTexParameteri(rec.target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(rec.target, 0);

    if (!freeTextures.empty()) {
        uint32_t slot = freeTextures.back();
        freeTextures.pop_back();
        textures[slot] = rec;
        return {slot + 1};
    }
    textures.push_back(rec);
    return {static_cast<uint32_t>(textures.size())};
}

// Replaces a rectangle of level 0 and leaves other mip levels as they are. Data must be tightly
// packed with four floats per texel, so a 2 by 2 update reads 64 bytes. The layer argument matters
// only for array textures.
void GLDevice::updateTexture(TextureHandle h, const void* data, int32_t x, int32_t y, int32_t width,
                             int32_t height, int32_t layer)
{
    TextureRecord* t = texture(h);
    if (t == nullptr || data == nullptr || width <= 0 || height <= 0)
        return;
    glBindTexture(t->target, t->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->target == GL_TEXTURE_2D_ARRAY)
        glTexSubImage3D(t->target, 0, x, y, layer, width, height, 1, GL_RGBA, GL_FLOAT, data);
    else
        glTexSubImage2D(t->target, 0, x, y, width, height, GL_RGBA, GL_FLOAT, data);
    glBindTexture(t->target, 0);
}

// The slot goes on a last-in, first-out free list, so the next createTexture takes this same slot
// and returns the same handle. buildRenderTarget gets stable handles from this.
void GLDevice::destroyTexture(TextureHandle h)
{
    TextureRecord* t = texture(h);
    if (t == nullptr)
        return;
    glDeleteTextures(1, &t->name);
    t->name = 0;
    freeTextures.push_back(h.id - 1);
}

SamplerHandle GLDevice::createSampler(Filter filter, Wrap wrap, bool mipmaps)
{
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, magFilter(filter));
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter(filter, mipmaps));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrapMode(wrap));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrapMode(wrap));
    samplers.push_back(s);
    return {static_cast<uint32_t>(samplers.size())};
}

PipelineHandle GLDevice::createPipeline(const PipelineDesc& d)
{
    GLPipeline p;
    std::string prelude;
    // Each define becomes a line of its own, so the name FOO yields "#define FOO" followed by a
    // newline, and the text is handed to the shader loader as a prelude.
    for (const std::string& name : d.defines)
        prelude += "#define " + name + "\n";
    if (!p.shader.loadFromFiles(d.name + ".vert", d.name + ".frag", prelude)) {
        logError("rhi(gl): pipeline '%s' shader load failed", d.name.c_str());
        return {};
    }
    // Created only after the shader has loaded, so the failure path above has no GL object to
    // release. That path returns an empty handle.
    glGenVertexArrays(1, &p.vao);
    p.stride = d.stride;
    p.attributes = d.attributes;
    p.mode = primitiveMode(d.primitive);
    p.blend = d.blend;
    p.depth = d.depth;
    p.cull = d.cull;
    p.depthBias = d.depthBias;
    p.biasFactor = d.depthBiasFactor;
    p.biasUnits = d.depthBiasUnits;
    pipelines.push_back(std::move(p));
    return {static_cast<uint32_t>(pipelines.size())};
}

// Empties the record but keeps its slot, so pipeline ids are not reused. A vao of 0 marks the
// record as dead, and bindPipeline then ignores the handle.
void GLDevice::destroyPipeline(PipelineHandle h)
{
    GLPipeline* p = pipeline(h);
    if (p == nullptr)
        return;
    if (p->vao != 0)
        glDeleteVertexArrays(1, &p->vao);
    p->vao = 0;
    p->boundVertexBuffer = 0;
    p->shader = Shader();
    // Its program is gone: drawing with it must not reach the driver.
    if (encoder.current == h)
        encoder.current = {};
}

// Without a positive size, only the slot is reserved and the framebuffer stays 0; the first
// resizeRenderTarget with a valid size builds it.
RenderTargetHandle GLDevice::createRenderTarget(const RenderTargetDesc& d)
{
    GLRenderTarget rt;
    rt.format = d.format;
    rt.depthWanted = d.depth;
    if (d.width > 0 && d.height > 0)
        buildRenderTarget(rt, d.width, d.height);
    renderTargets.push_back(rt);
    return {static_cast<uint32_t>(renderTargets.size())};
}

// Builds or rebuilds the attachments at a new size, keeping the framebuffer name. The old contents
// are lost, and framebuffer 0 is left bound, so this must not run in the middle of a pass.
void GLDevice::buildRenderTarget(GLRenderTarget& rt, int32_t w, int32_t h)
{
    if (rt.framebuffer == 0)
        glGenFramebuffers(1, &rt.framebuffer);

    // Destroying right before creating makes the new texture take the slot just freed. If the
    // colour texture was handle 5, it is handle 5 again after a resize, so handles given out by
    // renderTargetColor still resolve.
    destroyTexture(rt.color);
    TextureDesc color;
    color.format = rt.format;
    color.width = w;
    color.height = h;
    color.filter = Filter::Linear;
    color.wrap = Wrap::ClampToEdge;
    rt.color = createTexture(color);

    if (rt.depthWanted) {
        destroyTexture(rt.depthTexture);
        TextureDesc depth;
        depth.format = TextureFormat::Depth;
        depth.width = w;
        depth.height = h;
        depth.filter = Filter::Nearest;
        depth.wrap = Wrap::ClampToEdge;
        rt.depthTexture = createTexture(depth);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
    // Looked up only now, since creating the depth texture may have grown the texture vector and
    // moved its records.
    TextureRecord* c = texture(rt.color);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c ? c->name : 0, 0);
    if (rt.depthWanted) {
        TextureRecord* dt = texture(rt.depthTexture);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, dt ? dt->name : 0, 0);
    }
    // An incomplete framebuffer is logged but kept, and its size is recorded below as usual.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logWarn("rhi(gl): render target incomplete (%dx%d)", w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rt.width = w;
    rt.height = h;
}

void GLDevice::resizeRenderTarget(RenderTargetHandle h, int32_t width, int32_t height)
{
    if (h.id == 0 || h.id > renderTargets.size() || width <= 0 || height <= 0)
        return;
    GLRenderTarget& rt = renderTargets[h.id - 1];
    if (rt.framebuffer != 0 && rt.width == width && rt.height == height)
        return;
    buildRenderTarget(rt, width, height);
}

TextureHandle GLDevice::renderTargetColor(RenderTargetHandle h)
{
    if (h.id == 0 || h.id > renderTargets.size())
        return {};
    return renderTargets[h.id - 1].color;
}

TextureHandle GLDevice::renderTargetDepth(RenderTargetHandle h)
{
    if (h.id == 0 || h.id > renderTargets.size())
        return {};
    return renderTargets[h.id - 1].depthTexture;
}

// On false, the two outputs are left untouched; that covers unknown handles and targets that have
// not been built yet.
bool GLDevice::renderTargetSize(RenderTargetHandle h, int32_t& width, int32_t& height)
{
    if (h.id == 0 || h.id > renderTargets.size() || renderTargets[h.id - 1].framebuffer == 0)
        return false;
    width = renderTargets[h.id - 1].width;
    height = renderTargets[h.id - 1].height;
    return true;
}

// Matches substrings, case-sensitively, against the GL renderer name. beginFrame uses the answer
// to switch GPU timer queries off for CPU rasterizers.
bool softwareRenderer(const std::string& rendererName)
{
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"})
        if (rendererName.find(word) != std::string::npos)
            return true;
    return false;
}

// Reads one timer slot if its result has arrived, and never waits. The result is in nanoseconds,
// so 16600000 becomes 16.6 ms in gpuMs.
bool GLDevice::harvestTimer(int slot)
{
    if (!timerPending[slot])
        return false;
    GLint available = 0;
    glGetQueryObjectiv(timerQueries[slot], GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available)
        return false;
    GLuint64 ns = 0;
    glGetQueryObjectui64v(timerQueries[slot], GL_QUERY_RESULT, &ns);
    gpuMs = static_cast<double>(ns) / 1000000.0;
    timerPending[slot] = false;
    return true;
}

bool GLDevice::beginFrame(int32_t width, int32_t height)
{
    backbufferWidth = width;
    backbufferHeight = height;
    // The renderer name does not change for a context, so it is examined once. A null name counts
    // as an empty string, which matches no software renderer.
    if (!timersChecked) {
        timersChecked = true;
        const GLubyte* name = glGetString(GL_RENDERER);
        timersMeaningful = !softwareRenderer(name != nullptr ? reinterpret_cast<const char*>(name) : "");
    }
    // GL allows one active GL_TIME_ELAPSED query at a time, so a pass query left open must end
    // before the frame's query can begin.
    dropPassQuery();
    if (!timersMeaningful)
        return true;
    if (timerQueries[0] == 0)
        glGenQueries(kTimerSlots, timerQueries);
    int p = timerPos;
    int q = (p + 1) % kTimerSlots;
    harvestTimer(q);
    if (timerPending[p])
        harvestTimer(p); // a late result holds the ring until it is read
    // A slot whose result is still unread is not started again, as that would discard the result.
    // Such a frame simply goes untimed, and endFrame then leaves the ring position where it is.
    if (!timerPending[p] && !queryActive) {
        glBeginQuery(GL_TIME_ELAPSED, timerQueries[p]);
        queryActive = true;
    }
    return true;
}

// Binds the target, sets the viewport to its full size and clears as asked. Handle 0, or one
// beyond the known targets, selects the back buffer with the size given to beginFrame.
CommandEncoder& GLDevice::beginPass(RenderTargetHandle target, bool clearColor, bool clearDepth,
                                    const glm::vec4& clearValue)
{
    bool hasDepth = true;
    if (target.id != 0 && target.id <= renderTargets.size()) {
        const GLRenderTarget& rt = renderTargets[target.id - 1];
        glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
        glViewport(0, 0, rt.width, rt.height);
        hasDepth = rt.depthWanted;
        // Not built yet (no valid size so far): framebuffer 0 is bound with an empty
        // viewport, so draws land nowhere, but a clear would wipe the back buffer.
        if (rt.framebuffer == 0)
            return encoder;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, backbufferWidth, backbufferHeight);
    }
    if (clearColor) {
        glClearColor(clearValue.r, clearValue.g, clearValue.b, clearValue.a);
        if (clearDepth && hasDepth) {
            // glClear obeys the depth mask, and the last pipeline may have turned it off; without
            // this the depth clear would do nothing.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_COLOR_BUFFER_BIT);
        }
    } else if (clearDepth && hasDepth) {
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    return encoder;
}

void GLDevice::endPass(CommandEncoder&) {}

CommandEncoder& GLDevice::currentEncoder()
{
    return encoder;
}

void GLDevice::endFrame()
{
    dropPassQuery();
    if (queryActive) {
        glEndQuery(GL_TIME_ELAPSED);
        // The slot is marked as awaiting its result and the ring moves on, wrapping to 0 after the
        // last slot. Results are picked up by later beginFrame calls.
        timerPending[timerPos] = true;
        timerPos = (timerPos + 1) % kTimerSlots;
        queryActive = false;
    }

    // This fence signals once the GPU has finished everything issued up to here, and it carries
    // the index of the frame just ended.
    GLsync sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    fences.push_back({sync, frames});
    ++frames;

    // Retires fences oldest first and stops at the first unfinished one, so completedFrames never
    // skips a frame. Usually this only polls; the loop waits only while more than kMaxQueuedFences
    // are queued.
    while (!fences.empty()) {
        Fence& front = fences.front();
        GLsync s = static_cast<GLsync>(front.sync);
        GLint status = GL_UNSIGNALED;
        GLsizei len = 0;
        glGetSynciv(s, GL_SYNC_STATUS, 1, &len, &status);
        bool done = len > 0 && status == GL_SIGNALED;
        if (!done) {
            if (fences.size() <= kMaxQueuedFences)
                break;
            // The timeout is in nanoseconds, so each wait lasts at most 2 ms. If it expires, the
            // fence stays queued for the next endFrame.
            GLenum r = glClientWaitSync(s, GL_SYNC_FLUSH_COMMANDS_BIT, 2000000);
            done = r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED;
            if (!done)
                break;
        }
        // Stored as a count, not an index: once the fence of frame 4 signals, the value is 5. Work
        // from frame n is therefore finished when completedFrames is greater than n.
        completedFrames = front.frame + 1;
        glDeleteSync(s);
        fences.pop_front();
    }
}

// Ends an open pass span without reading it. The result is abandoned, and the next finishPassSpan
// starts a new span on the same query.
void GLDevice::dropPassQuery()
{
    if (!passQueryActive)
        return;
    glEndQuery(GL_TIME_ELAPSED);
    passQueryActive = false;
}

// Returns the GPU time in milliseconds since the previous call in this frame, then opens the next
// span. The first call of a frame has no span to close and returns -1, as does each call on a
// software renderer. It stalls on glFinish each time, so it is meant for measuring and not for
// ordinary frames.
double GLDevice::finishPassSpan()
{
    if (!timersMeaningful) {
        glFinish();
        return -1.0;
    }
    // Queries of one kind cannot nest: the frame's gives way.
    if (queryActive) {
        // The slot is not marked pending and the ring does not move, so this frame yields no total
        // and gpuFrameMs keeps its earlier value.
        glEndQuery(GL_TIME_ELAPSED);
        queryActive = false;
    }
    double ms = -1.0;
    if (passQueryActive) {
        glEndQuery(GL_TIME_ELAPSED);
        passQueryActive = false;
        glFinish();
        GLuint64 ns = 0;
        glGetQueryObjectui64v(passQuery, GL_QUERY_RESULT, &ns);
        ms = static_cast<double>(ns) / 1000000.0;
    } else {
        glFinish();
    }
    if (passQuery == 0)
        glGenQueries(1, &passQuery);
    glBeginQuery(GL_TIME_ELAPSED, passQuery);
    passQueryActive = true;
    return ms;
}

// The last harvested result, which belongs to an earlier frame than the one being recorded.
double GLDevice::gpuFrameMs()
{
    return gpuMs;
}

// Index of the frame being recorded; endFrame raises it by one.
uint64_t GLDevice::frameIndex() const
{
    return frames;
}

uint64_t GLDevice::completedFrameIndex() const
{
    return completedFrames;
}

// Blocks until the GPU has delivered the pixels. The output must hold width times height times 3
// bytes and receives the top row first.
void GLDevice::readbackBackbuffer(int32_t width, int32_t height, uint8_t* out)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // RGB rows can have any byte length, so the default alignment of 4 would pad them and overrun
    // the tightly sized vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (out == nullptr || width <= 0 || height <= 0)
        return;
    size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL returns the bottom row first, so rows are copied in reverse. With a height of 3, output
    // row 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(out + static_cast<size_t>(y) * row, pixels.data() + static_cast<size_t>(height - 1 - y) * row,
                    row);
}

// Blocking read of the lower-left part of a target as four floats per pixel. Rows stay in GL
// order, bottom first, unlike readbackBackbuffer. A size larger than the target is refused.
bool GLDevice::readbackTarget(RenderTargetHandle target, int32_t width, int32_t height, float* out)
{
    if (target.id == 0 || target.id > renderTargets.size() || out == nullptr || width <= 0 || height <= 0)
        return false;
    const GLRenderTarget& rt = renderTargets[target.id - 1];
    if (rt.framebuffer == 0 || width > rt.width || height > rt.height)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, out);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

GLDevice::GLRenderTarget* GLDevice::builtTarget(RenderTargetHandle target)
{
    if (target.id == 0 || target.id > renderTargets.size())
        return nullptr;
    GLRenderTarget& rt = renderTargets[target.id - 1];
    return rt.framebuffer != 0 ? &rt : nullptr;
}

// First half of a readback that does not stall: it queues a copy into a pixel buffer and sets a
// fence for takeTargetReadback to poll. Each target holds one request, so a new one replaces any
// result not yet taken.
bool GLDevice::requestTargetReadback(RenderTargetHandle target, int32_t width, int32_t height)
{
    GLRenderTarget* rt = builtTarget(target);
    if (rt == nullptr || width <= 0 || height <= 0 || width > rt->width || height > rt->height)
        return false;
    if (rt->readFence != nullptr) {
        glDeleteSync(static_cast<GLsync>(rt->readFence));
        rt->readFence = nullptr;
    }
    if (rt->readBuffer == 0)
        glGenBuffers(1, &rt->readBuffer);
    // Four floats make 16 bytes per pixel, so a 2 by 2 request needs 64 bytes.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u * sizeof(float);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, rt->readBuffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    glBindFramebuffer(GL_FRAMEBUFFER, rt->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Into the buffer: the call only queues the copy.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, nullptr);
    // Must be unbound again, or later glReadPixels calls would treat their output pointers as
    // offsets into this buffer.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rt->readFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Remembered because the target may be resized before the result is taken; the copy keeps the
    // size it was requested with.
    rt->readWidth = width;
    rt->readHeight = height;
    return rt->readFence != nullptr;
}

// Second half of the readback. Pending means try again later, None means there is nothing to take,
// and Ready is returned once per request. The output must have room for the requested width times
// height times four floats, bottom row first.
Device::Readback GLDevice::takeTargetReadback(RenderTargetHandle target, float* out)
{
    GLRenderTarget* rt = builtTarget(target);
    if (rt == nullptr || rt->readFence == nullptr || out == nullptr)
        return Readback::None;
    GLsync sync = static_cast<GLsync>(rt->readFence);
    GLint status = GL_UNSIGNALED;
    GLsizei len = 0;
    glGetSynciv(sync, GL_SYNC_STATUS, 1, &len, &status);
    if (len <= 0 || status != GL_SIGNALED)
        return Readback::Pending;
    glDeleteSync(sync);
    // Clearing the fence marks the request as consumed, while the buffer itself is kept for the
    // next request.
    rt->readFence = nullptr;
    const size_t bytes = static_cast<size_t>(rt->readWidth) * static_cast<size_t>(rt->readHeight) * 4u * sizeof(float);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, rt->readBuffer);
    glGetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), out);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return Readback::Ready;
}

const char* GLDevice::backendName() const
{
    return "OpenGL 4.1";
}

} // namespace tevak2::rhi::gl
