#pragma once

// Distance-field text of the 2D interface. Four faces with compiled-in metrics
// (render/FontTables.h) and one process-wide current face. Layout (measure,
// elide, wrap) needs no device; drawing runs on the main thread inside a pass.

#include "render/FontTables.h"
#include "render/Texture.h"
#include "render/rhi/Rhi.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace tevak2 {

enum class TextFace : int32_t { Sans = 0, Tevak = 1, TevakTitle = 2, Pixel = 3 };

constexpr int kTextFaceCount = 4;

// One face's metrics in the units of the projection given to draw (HUD units).
// Built once on first use and kept for the life of the process.
struct Face {
    Face(const Glyph* table, const int16_t* kern, int32_t atlasW, int32_t atlasH, float unitsPerEm,
         float baselineAtOne, bool alwaysLoaded);

    Glyph glyphs[kGlyphCount];
    const int16_t* kerning; // [(first - 32) * 95 + (second - 32)], thousandths of an em
    int32_t atlasWidth;     // expected pixel size of the atlas image
    int32_t atlasHeight;
    float scale;    // units per em at text size 1
    float baseline; // line top down to the baseline at text size 1
    // The atlas image was loaded with the expected size; set only by init on the
    // main thread, read by layout on any thread.
    std::atomic<bool> loaded;
};

Face& sansFace();
Face& tevakFace();
Face& tevakTitleFace();
Face& pixelFace();

class TextRenderer {
public:
    // Creates the pipeline, loads the four atlases and the vertex buffer; false only
    // when the pipeline cannot be made.
    bool init(rhi::Device& device);

    // One line with its top at (x, y) in the projection's space (y downward), in the
    // active face; size 1 gives the Sans em 8.8 units. Needs a current encoder.
    void draw(const glm::mat4& proj, float x, float y, float size, const glm::vec4& color, const std::string& text);

    // Width of the text at a size in the active face; never negative.
    static float measure(const std::string& text, float size);
    // The text, a shortened copy ending in "...", or "", measuring at most maxWidth.
    static std::string elide(const std::string& text, float maxWidth, float size);
    // The text broken into lines that each measure at most maxWidth.
    static std::vector<std::string> wrap(const std::string& text, float maxWidth, float size);
    static void setFace(TextFace face);
    static TextFace face();

    // The same layout into caller-kept storage, so per-frame callers reuse its capacity.
    static float measureView(std::string_view text, float size);
    static void elideInto(std::string_view text, float maxWidth, float size, std::string& out);
    // Returns the line count; entries past it are left as they were, for reuse.
    static size_t wrapInto(std::string_view text, float maxWidth, float size, std::vector<std::string>& lines);

    // How the glyphs of one draw meet the atlas: every pixel spanning at most one
    // texel, every pixel spanning more, or some of each (or not known).
    enum class Sampling { Either, Unshrunk, Shrunk };
    // From the fewest and most atlas texels one pixel spans over a draw's glyphs;
    // a size near the threshold keeps the full pipeline, which tests per pixel.
    static Sampling samplingFor(float fewestTexelsPerPixel, float mostTexelsPerPixel);
    // The lean pipeline for the sampling, or the full one where it was not made.
    rhi::PipelineHandle pipelineFor(Sampling sampling) const;
    // Pixel size of the surface the following draws land on; 0 (the default)
    // leaves the sampling unknown, so every draw takes the full pipeline.
    void setViewport(int32_t width, int32_t height);

    rhi::Device* device = nullptr;
    rhi::PipelineHandle pipeline;
    rhi::PipelineHandle unshrunkPipeline; // one sample per pixel only; 0: the full one serves
    rhi::PipelineHandle shrunkPipeline;   // four samples per pixel only; 0: the full one serves
    rhi::BufferHandle vertexBuffer;
    Texture atlases[kTextFaceCount]; // in TextFace order
    // How much the stored distance changes across one texel of each atlas: a
    // distance field falls by 128 of 255 across its margin; the plain fallback
    // glyphs step from 0 to 1 within one texel.
    float fieldPerTexel[kTextFaceCount] = {};

private:
    int32_t viewportW_ = 0;
    int32_t viewportH_ = 0;
    std::vector<float> vertices_; // rebuilt by every draw; keeps its capacity
};

} // namespace tevak2
