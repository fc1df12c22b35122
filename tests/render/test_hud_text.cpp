// HUD drawing and distance-field text: layout rules against a plain reference,
// the draw calls the renderers issue (on a recording device), and one real frame
// on the OpenGL device under Xvfb that is read back, checked and saved as a PNG.

#include "support/GlTestSupport.h"
#include "block/ItemRegistry.h"
#include "render/AtlasBuilder.h"
#include "render/FontTables.h"
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "render/TextRenderer.h"
#include "render/rhi/ArenaTestDevice.h"
#include "render/rhi/Rhi.h"
#include "util/Paths.h"
#include "platform/Window.h"

#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tevak2;

// Counts heap allocations on the calling thread while a test asks for it; plain
// malloc and free otherwise, for the whole test program.
namespace {
// Both are per thread, so no lock is needed and allocations made by other threads while a test is
// counting are left out of its total.
thread_local bool g_countAllocations = false;
thread_local int g_allocations = 0;
} // namespace

// Replaces the global operator for the whole program. The library's default array form calls this
// one, so new[] and the standard containers are counted too; the over-aligned overloads are not
// replaced and stay outside the count.
void* operator new(std::size_t size)
{
    if (g_countAllocations)
        ++g_allocations;
    // malloc(0) may return null, which would look like exhausted memory here, so an empty request
    // asks for one byte and still gets a pointer of its own.
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Out of line, so the compiler does not pair the inlined free with new at call sites.
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}

// The compiler may choose this sized form when it knows the type. It has to be replaced together
// with the plain one, because the block came from malloc and must go back through free.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Restores the process-wide face and the loaded flags a test changes.
class FaceGuard {
public:
    // Takes its snapshot when constructed, so it has to exist before the test changes a face or
    // loads an atlas. In the HudRecording fixture it is a member and thus built before SetUp runs
    // init.
    FaceGuard()
        : face_(TextRenderer::face()), tevak_(tevakFace().loaded.load()), title_(tevakTitleFace().loaded.load()),
          pixel_(pixelFace().loaded.load())
    {
    }
    // Runs on every way out of a test, also when an ASSERT returns early, so a failed test does
    // not leave its face or flags to the next one.
    ~FaceGuard()
    {
        TextRenderer::setFace(face_);
        tevakFace().loaded = tevak_;
        tevakTitleFace().loaded = title_;
        pixelFace().loaded = pixel_;
    }

private:
    TextFace face_;
    bool tevak_, title_, pixel_;
};

// The sentence on which the faces' widths are compared. The equality with Sans is expected of this
// text as a whole; short strings such as "iiii" are expected to differ between faces.
const char* const kSample = "The quick brown fox jumps over 13 lazy dogs. NEW GAME / Options";

// The wrap rules written the slow way: every candidate line re-measured from its start.
std::vector<std::string> referenceWrap(const std::string& text, float maxWidth, float size)
{
    std::vector<std::string> lines;
    // Empty text and a zero or negative limit or size give no lines at all, not one empty line.
    // Returning here also keeps the loop below from cutting such text into single bytes.
    if (maxWidth <= 0 || size <= 0 || text.empty())
        return lines;
    size_t s = 0;
    const size_t n = text.size();
    while (s < n) {
        // s is the first byte of the current line and q ends up one past its last byte. The scan
        // stops at the first byte that makes the line too wide, at a line feed, or at the end of
        // the text.
        size_t q = s;
        while (q < n && text[q] != '\n' && TextRenderer::measure(text.substr(s, q - s + 1), size) <= maxWidth)
            ++q;
        // Not even the first byte fits. One byte is taken anyway, as otherwise s would stay where
        // it is and the loop would not end; elide then shortens that line to what the width
        // allows.
        if (q == s && text[s] != '\n')
            q = s + 1;
        if (q < n && text[q] != '\n') {
            // The search includes q itself. For "one    two" with room for "one ", the scan stops
            // at q = 4, which is a space, so the line keeps its four bytes "one " and the
            // remaining spaces are skipped below.
            size_t sp = text.rfind(' ', q);
            // A space at s or before it is no break: the line would come out empty. Without a
            // usable space q stays where the width ran out, and the word is cut inside.
            if (sp != std::string::npos && sp > s)
                q = sp;
        }
        lines.push_back(TextRenderer::elide(text.substr(s, q - s), maxWidth, size));
        // Drops the spaces at the break, including those in front of a line feed. Spaces after a
        // line feed survive, because s is set behind the line feed without skipping anything.
        while (q < n && text[q] == ' ')
            ++q;
        if (q >= n)
            break;
        // Takes exactly one line feed. "a\n\nb" therefore yields an empty second line, while the
        // single line feed of "a\n" moves s to the end and the loop finishes without adding
        // another line.
        if (text[q] == '\n')
            ++q;
        s = q;
    }
    return lines;
}

} // namespace

TEST(TextLayout, FacesAreNormalisedToSansAndFallBackToSansUntilLoaded)
{
    FaceGuard guard;
    // Measured before any face or flag is changed, as the value that an out-of-range face has to
    // reproduce at the end.
    const float sans = TextRenderer::measure(kSample, 1.0f);
    // The faces share the Sans advance sum of the sample (Sans alone adds kerning).
    float sansAdvances = 0.0f;
    // The glyph tables start at the space, character 32, so 'A' (65) is entry 33. Summing bare
    // advances leaves out Sans kerning, which measure would include and the other faces do not
    // have.
    for (const char* p = kSample; *p != '\0'; ++p)
        sansAdvances += uifont::kGlyphs[*p - 32].advance * 8.8f;
    struct Case {
        TextFace face;
        // The loaded flags belong to the shared face objects, so the loop flips them through these
        // pointers and the guard puts them back.
        std::atomic<bool>* loaded;
        float widthFactor;
    };
    const Case cases[] = {
        {TextFace::Tevak, &tevakFace().loaded, 1.12f},
        {TextFace::TevakTitle, &tevakTitleFace().loaded, 1.0f},
        {TextFace::Pixel, &pixelFace().loaded, 1.0f},
    };
    // The selected face is process-wide state. It is saved and put back here because the loop
    // calls this in the middle of comparisons that need the face under test to stay selected.
    auto sansWidth = [](const char* s, float size) {
        TextFace saved = TextRenderer::face();
        TextRenderer::setFace(TextFace::Sans);
        float w = TextRenderer::measure(s, size);
        TextRenderer::setFace(saved);
        return w;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.face));
        TextRenderer::setFace(c.face);
        EXPECT_EQ(TextRenderer::face(), c.face);
        // Without its atlas a face measures exactly as Sans.
        *c.loaded = false;
        for (const char* s : {"iiii", "WWWW", "AV", "Hello, world!", kSample})
            EXPECT_EQ(TextRenderer::measure(s, 1.3f), sansWidth(s, 1.3f)) << s;
        // Loaded, the sample sentence keeps the Sans width (the title lettering 12% wider).
        *c.loaded = true;
        // The tolerance allows for rounding over the whole sentence. For Tevak the expected width
        // is 1.12 times the bare Sans advances; the other two faces are expected at 1.0 times.
        EXPECT_NEAR(TextRenderer::measure(kSample, 1.0f), sansAdvances * c.widthFactor, 0.01f);
        // Shows that the face's own glyph table is in use once the flag is set: had the fallback
        // stayed active, this width would equal the Sans one.
        EXPECT_NE(TextRenderer::measure("iiii", 1.0f), sansWidth("iiii", 1.0f));
    }
    // A value outside the four faces is Sans.
    TextRenderer::setFace(static_cast<TextFace>(7));
    EXPECT_EQ(TextRenderer::measure(kSample, 1.0f), sans);
}

TEST(TextLayout, MeasureMapsUnprintableBytesAndClampsNegativeSizes)
{
    FaceGuard guard;
    TextRenderer::setFace(TextFace::Sans);
    // Measuring goes byte by byte. The control byte, the two UTF-8 bytes of one accented letter
    // and the tab each count as a question mark, so that one letter is as wide as two of them.
    EXPECT_EQ(TextRenderer::measure("a\x01\xc3\xa9\t", 1.0f), TextRenderer::measure("a????", 1.0f));
    // A negative size has to give zero, since a negative width would pass every "fits" comparison
    // in elide and wrap.
    EXPECT_EQ(TextRenderer::measure("Hello", -2.0f), 0.0f);
    // Width scales linearly with size; the Sans em is 8.8 units at size 1.
    EXPECT_NEAR(TextRenderer::measure("Hello", 2.0f), 2.0f * TextRenderer::measure("Hello", 1.0f), 1e-4f);
    // A single character has no neighbour to be kerned with, so its width is its advance alone and
    // checks the scale of 8.8 directly.
    EXPECT_NEAR(TextRenderer::measure("W", 1.0f), uifont::kGlyphs['W' - 32].advance * 8.8f, 1e-5f);
}

TEST(TextLayout, ElideKeepsWhatFitsAndEndsInDots)
{
    FaceGuard guard;
    TextRenderer::setFace(TextFace::Sans);
    const std::string text = "Options and more options";
    // Three widths bound the behaviour: below the dots nothing fits, from the dots up to the first
    // letter with dots only "..." fits, and from the full width on the text comes back unchanged.
    const float full = TextRenderer::measure(text, 1.0f);
    const float dots = TextRenderer::measure("...", 1.0f);
    const float firstAndDots = TextRenderer::measure("O...", 1.0f);

    EXPECT_EQ(TextRenderer::elide(text, full, 1.0f), text); // equality fits
    EXPECT_EQ(TextRenderer::elide(text, dots - 0.01f, 1.0f), "");
    // Halfway between the width of "..." and that of "O...", so there is room for the dots but not
    // for any letter before them.
    EXPECT_EQ(TextRenderer::elide(text, (dots + firstAndDots) * 0.5f, 1.0f), "...");
    EXPECT_EQ(TextRenderer::elide("", 0.0f, 1.0f), "");

    // Starts exactly at the width of the dots, where the result must already be "...", and stops
    // short of the full width, so each result here has to be a shortened one.
    for (float limit = dots; limit < full; limit += 1.7f) {
        std::string e = TextRenderer::elide(text, limit, 1.0f);
        ASSERT_GE(e.size(), 3u);
        EXPECT_EQ(e.substr(e.size() - 3), "...");
        EXPECT_EQ(text.compare(0, e.size() - 3, e, 0, e.size() - 3), 0) << e;
        EXPECT_LE(TextRenderer::measure(e, 1.0f), limit);
        // The longest such prefix: one more byte would not fit.
        std::string longer = text.substr(0, e.size() - 2) + "...";
        // With n letters kept, e has n + 3 bytes, so size - 2 is n + 1 letters. For "Opt..." that
        // is 6 - 2 = 4, and "Opti..." has to be too wide. Without this check an elide that cut too
        // much would pass.
        EXPECT_GT(TextRenderer::measure(longer, 1.0f), limit) << e;
    }
}

TEST(TextLayout, WrapLineFeedsSpacesAndLimits)
{
    FaceGuard guard;
    TextRenderer::setFace(TextFace::Sans);
    const float wide = 1000.0f;
    struct Case {
        const char* text;
        float limit;
        std::vector<std::string> lines;
    };
    // The two cases with limits taken from measure also check that a line exactly as wide as the
    // limit fits, as the comparison is "not wider than".
    const Case cases[] = {
        {"a\n\nb", wide, {"a", "", "b"}},
        {"a\n", wide, {"a"}},
        {"a\n  b", wide, {"a", "  b"}}, // spaces after a line feed stay
        {"", wide, {}},
        {"abc", 0.0f, {}},
        {"abc", -5.0f, {}},
        {"one two three", TextRenderer::measure("one two", 1.0f), {"one two", "three"}},
        {"one    two", TextRenderer::measure("one", 1.0f), {"one", "two"}}, // spaces at a wrap point dropped
        {"one    two", TextRenderer::measure("one ", 1.0f), {"one ", "two"}}, // the break is the last space that fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRenderer::wrap(c.text, c.limit, 1.0f), c.lines) << c.text;
    EXPECT_TRUE(TextRenderer::wrap("abc", wide, 0.0f).empty());

    // A word wider than the limit is cut inside, without a hyphen.
    std::vector<std::string> cut = TextRenderer::wrap("Supercalifragilistic", 40.0f, 1.0f);
    // Guards the loop below: if the word were not cut at all, joining the pieces would prove
    // nothing.
    ASSERT_GT(cut.size(), 1u);
    std::string joined;
    for (const std::string& l : cut) {
        EXPECT_LE(TextRenderer::measure(l, 1.0f), 40.0f) << l;
        joined += l;
    }
    // Joined again, the pieces give the word byte for byte, so nothing was lost, doubled or
    // inserted at the cuts.
    EXPECT_EQ(joined, "Supercalifragilistic");

    // Narrower than any character: one byte per line, elided away.
    std::vector<std::string> narrow = TextRenderer::wrap("abc", 0.5f, 1.0f);
    // Each step takes one byte by force, and since even the dots are too wide for 0.5, elide
    // returns an empty string for it. Three bytes thus become three empty lines.
    EXPECT_EQ(narrow, (std::vector<std::string>{"", "", ""}));
}

TEST(TextLayout, WrapMatchesTheRemeasuringReferenceOnRandomText)
{
    FaceGuard guard;
    TextRenderer::setFace(TextFace::Sans);
    // The seed is fixed and the generator's sequence is set by the standard, so the same texts
    // come up in each run and a failure can be repeated.
    std::mt19937 rng(1234);
    // Four spaces make breaks frequent, and the letters A, V, T and o bring in kerned pairs, where
    // a running width that ignored kerning would drift from the re-measured one. The "- 1" in the
    // index leaves out the terminating zero byte.
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyzAVTo    .,\n";
    std::vector<std::string> reused;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        int len = static_cast<int>(rng() % 80);
        for (int i = 0; i < len; ++i)
            text += alphabet[rng() % (sizeof alphabet - 1)];
        // Limits run from 2 to 201 and sizes from 0.5 to 2.4, which covers lines too narrow for a
        // single letter as well as texts that fit on one line.
        const float limit = 2.0f + static_cast<float>(rng() % 200);
        const float size = 0.5f + static_cast<float>(rng() % 20) * 0.1f;
        std::vector<std::string> expected = referenceWrap(text, limit, size);
        ASSERT_EQ(TextRenderer::wrap(text, limit, size), expected) << text << " @" << limit;
        // The reusing form gives the same lines with stale entries left past the count.
        size_t n = TextRenderer::wrapInto(text, limit, size, reused);
        // The vector is shared by all rounds and may hold more entries than this text needs, so
        // the returned count, and not reused.size(), says how many lines are valid.
        ASSERT_EQ(n, expected.size());
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(reused[i], expected[i]);
        for (const std::string& l : expected)
            ASSERT_LE(TextRenderer::measure(l, size), limit) << l;
    }
}

TEST(FontTables, EveryGlyphAdvancesAndLiesInsideItsAtlas)
{
    struct Table {
        const char* name;
        const Glyph* glyphs;
        const int16_t* kern;
        int w, h;
    };
    // One row per face, so a new face is checked by adding its tables here.
    const Table tables[] = {
        {"sans", uifont::kGlyphs, uifont::kKernMilliEm, uifont::kAtlasW, uifont::kAtlasH},
        {"tevak", tevakfont::kGlyphs, tevakfont::kKernMilliEm, tevakfont::kAtlasW, tevakfont::kAtlasH},
        {"title", tevak2font::kGlyphs, tevak2font::kKernMilliEm, tevak2font::kAtlasW, tevak2font::kAtlasH},
        {"pixel", pixelfont::kGlyphs, pixelfont::kKernMilliEm, pixelfont::kAtlasW, pixelfont::kAtlasH},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        for (int i = 0; i < kGlyphCount; ++i) {
            const Glyph& g = t.glyphs[i];
            EXPECT_GT(g.advance, 0.0f) << i;
            // x + w is one past the last texel, so equality with the atlas width is still inside.
            EXPECT_LE(g.x + g.w, t.w) << i;
            EXPECT_LE(g.y + g.h, t.h) << i;
            // The quad is measured in ems and the picture in texels, and one scale links them for
            // all glyphs. The text tests rely on this when they work out texels per pixel from
            // either measure.
            EXPECT_NEAR(g.quadW * kAtlasPixelsPerEm, g.w, 1e-3f) << i;
            EXPECT_NEAR(g.quadH * kAtlasPixelsPerEm, g.h, 1e-3f) << i;
            // The comparison works both ways: the space must have no picture, and every other
            // character must have one, so an empty entry in a table is caught.
            EXPECT_EQ(g.w == 0, i == 0) << "only the space has no picture: " << i;
        }
        int kerned = 0;
        // The kerning table is a flat square with the left character as the row and the right one
        // as the column. Summing the comparisons counts the pairs that are not zero.
        for (int i = 0; i < kGlyphCount * kGlyphCount; ++i)
            kerned += t.kern[i] != 0;
        EXPECT_EQ(kerned > 0, t.glyphs == uifont::kGlyphs) << "only Sans is kerned";
    }
    // Sans pictures carry the 8-pixel margin the fallback glyphs draw inside.
    const Glyph& a = uifont::kGlyphs['A' - 32];
    // A picture no wider than its two margins would hold no ink.
    EXPECT_GT(a.w, 2 * uifont::kMarginPx);
    // The bearing has to fall on a whole texel, so that the picture's margin lines up with the
    // texel grid and not between two texels.
    EXPECT_NEAR(a.bearingX * kAtlasPixelsPerEm, std::round(a.bearingX * kAtlasPixelsPerEm), 1e-3f);
    // Row 'A' is 33 and column 'V' is 54. The value is negative because the pair is drawn closer
    // together than its advances say.
    EXPECT_LT(uifont::kKernMilliEm[('A' - 32) * kGlyphCount + ('V' - 32)], 0);
}

namespace {

// A device that draws nothing and records every call a renderer makes.
struct DrawRecord {
    // Holds everything a test looks at for one draw. The values are copies, so later binds,
    // uploads and uniform changes do not alter a record already made.
    uint32_t pipeline = 0;
    uint32_t count = 0;
    uint32_t first = 0;
    uint32_t texture = 0;
    std::vector<float> vertices; // the bound buffer's floats at draw time
    // A snapshot of all uniforms set up to this draw, including those left from earlier draws,
    // because the encoder does not clear its map in between.
    std::map<std::string, glm::vec4> uniforms;
};

class HudRecordingDevice;

// Remembers the last bound state and copies it into a DrawRecord at each draw. Every call raises
// the counter, even one whose handle is 0 and binds nothing, so a count of zero proves that a
// renderer sent nothing at all.
class HudRecordingEncoder final : public rhi::CommandEncoder {
public:
    explicit HudRecordingEncoder(HudRecordingDevice& d) : dev(d) {}
    void bindPipeline(rhi::PipelineHandle p) override
    {
        // Handle 0 leaves the former pipeline in place, and the texture and vertex buffer binds do
        // the same.
        if (p.id != 0)
            pipeline = p.id;
        ++calls;
    }
    // Defined further down, because the body needs the device's buffers and the device is only
    // declared at this point. The same goes for draw.
    void bindVertexBuffer(rhi::BufferHandle b) override;
    void bindIndexBuffer(rhi::BufferHandle, rhi::IndexType) override { ++calls; }
    void bindTexture(uint32_t slot, rhi::TextureHandle t, rhi::SamplerHandle) override
    {
        // Tests look at the texture of slot 0 alone; binds to other slots are counted but not
        // kept.
        if (slot == 0 && t.id != 0)
            texture = t.id;
        ++calls;
    }
    // All scalar and vector uniforms are widened to a vec4 with zeros, so a test reads an int or a
    // float from x. An int passes through float, which is exact for the small layer and slot
    // numbers used here.
    void setUniformInt(const char* n, int32_t v) override { set(n, {float(v), 0, 0, 0}); }
    void setUniformFloat(const char* n, float v) override { set(n, {v, 0, 0, 0}); }
    void setUniformVec2(const char* n, const glm::vec2& v) override { set(n, {v, 0, 0}); }
    void setUniformVec3(const char* n, const glm::vec3& v) override { set(n, {v, 0}); }
    void setUniformVec4(const char* n, const glm::vec4& v) override { set(n, v); }
    void setUniformMat4(const char* n, const glm::mat4& m) override
    {
        // The name is ignored and the last matrix wins, which is enough while the tests ask only
        // for the projection of the latest draw.
        proj = m;
        ++calls;
    }
    void draw(uint32_t count, uint32_t first) override;
    // Indexed draws raise the counter but leave no record, so tests that count records see the
    // plain draws only.
    void drawIndexed(uint32_t, uint32_t) override { ++calls; }
    void drawIndexedBaseVertex(uint32_t, uint32_t, int32_t) override { ++calls; }

    void set(const char* n, const glm::vec4& v)
    {
        uniforms[n] = v;
        ++calls;
    }

    HudRecordingDevice& dev;
    uint32_t pipeline = 0;
    uint32_t texture = 0;
    // The contents of the vertex buffer as they were when it was bound, not a link to the buffer.
    // An upload after the bind would not show in the record, so the recorded vertices depend on
    // upload, bind and draw coming in that order.
    std::vector<float> bound;
    std::map<std::string, glm::vec4> uniforms;
    glm::mat4 proj{1.0f};
    int calls = 0;
};

class HudRecordingDevice final : public rhi::Device {
public:
    // Keeps the size in bytes and starts the contents at zero; initial data is not copied. The id
    // is the index plus one, so the first buffer is 1 and 0 stays free for "none".
    rhi::BufferHandle createBuffer(rhi::BufferKind, rhi::BufferUsage, size_t size, const void*) override
    {
        buffers.emplace_back(size / sizeof(float), 0.0f);
        bufferSizes.push_back(size);
        return {static_cast<uint32_t>(buffers.size())};
    }
    void updateBuffer(rhi::BufferHandle b, const void* data, size_t size) override
    {
        // Counted before the check for handle 0, so an upload attempt to a missing buffer still
        // shows in the total.
        ++updates;
        if (b.id == 0)
            return;
        // The stored buffer shrinks or grows to the upload. That lets a test compare the whole
        // vector: after a rectangle it holds exactly 12 floats, whatever the buffer's capacity.
        // Uploads are taken to be whole floats.
        buffers[b.id - 1].resize(size / sizeof(float));
        std::memcpy(buffers[b.id - 1].data(), data, size);
    }
    void updateBufferRange(rhi::BufferHandle, const void*, size_t, size_t) override {}
    void destroyBuffer(rhi::BufferHandle) override {}
    rhi::TextureHandle createTexture(const rhi::TextureDesc&) override { return {++textures}; }
    void updateTexture(rhi::TextureHandle, const void*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void destroyTexture(rhi::TextureHandle) override {}
    rhi::SamplerHandle createSampler(rhi::Filter, rhi::Wrap, bool) override { return {}; }
    rhi::PipelineHandle createPipeline(const rhi::PipelineDesc& d) override
    {
        // The description is kept under the returned id minus one, so a test can go from a draw
        // back to the pipeline's name, defines and stride.
        pipelines.push_back(d);
        return {static_cast<uint32_t>(pipelines.size())};
    }
    void destroyPipeline(rhi::PipelineHandle) override {}
    rhi::RenderTargetHandle createRenderTarget(const rhi::RenderTargetDesc&) override { return {}; }
    void resizeRenderTarget(rhi::RenderTargetHandle, int32_t, int32_t) override {}
    rhi::TextureHandle renderTargetColor(rhi::RenderTargetHandle) override { return {}; }
    bool beginFrame(int32_t, int32_t) override { return true; }
    rhi::CommandEncoder& beginPass(rhi::RenderTargetHandle, bool, bool, const glm::vec4&) override { return enc; }
    void endPass(rhi::CommandEncoder&) override {}
    rhi::CommandEncoder& currentEncoder() override { return enc; }
    void endFrame() override {}
    uint64_t frameIndex() const override { return 0; }
    uint64_t completedFrameIndex() const override { return 0; }
    void readbackBackbuffer(int32_t, int32_t, uint8_t*) override {}
    const char* backendName() const override { return "recording"; }

    std::string pipelineName(uint32_t id) const { return id == 0 ? "" : pipelines[id - 1].name; }
    // Forgets the draws and the counters but keeps pipelines, buffers and the encoder's bound
    // state. Handles made in init therefore stay valid, and a texture bound before the clear still
    // counts as bound after it.
    void clear()
    {
        draws.clear();
        updates = 0;
        enc.calls = 0;
    }

    // Built before the members below it, which is fine because its constructor just stores the
    // reference and does not touch the device.
    HudRecordingEncoder enc{*this};
    std::vector<rhi::PipelineDesc> pipelines;
    std::vector<std::vector<float>> buffers;
    // The sizes asked for at creation. They are kept apart because uploads resize the entries of
    // buffers.
    std::vector<size_t> bufferSizes;
    uint32_t textures = 0;
    int updates = 0;
    std::vector<DrawRecord> draws;
};

void HudRecordingEncoder::bindVertexBuffer(rhi::BufferHandle b)
{
    if (b.id != 0)
        bound = dev.buffers[b.id - 1];
    ++calls;
}

void HudRecordingEncoder::draw(uint32_t count, uint32_t first)
{
    DrawRecord r;
    r.pipeline = pipeline;
    r.count = count;
    r.first = first;
    r.texture = texture;
    // The record takes the whole bound buffer, not just the drawn range; first and count say which
    // vertices were meant. The pixel face's shadow test needs this to compare both halves of one
    // buffer.
    r.vertices = bound;
    r.uniforms = uniforms;
    dev.draws.push_back(r);
    ++calls;
}

class HudRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Init writes log lines to stderr. They are caught and dropped here to keep them out of
        // the test output.
        testing::internal::CaptureStderr();
        ASSERT_TRUE(hud.init(dev));
        testing::internal::GetCapturedStderr();
        // Framebuffer and HUD space have the same size, so one HUD unit is one pixel and expected
        // coordinates can be written as plain numbers.
        hud.begin(1280, 720, 1280, 720);
        // Starts each test from empty records, whatever init and begin sent. If init fails, the
        // ASSERT above stops SetUp and the test body does not run.
        dev.clear();
    }

    HudRecordingDevice dev;
    HudRenderer hud;
    FaceGuard guard;
};

} // namespace

TEST_F(HudRecording, InitMakesThePipelinesAndBuffersInOrder)
{
    // The text pipeline, then its two lean variants with the same layout and state.
    ASSERT_EQ(dev.pipelines.size(), 6u);
    const char* names[] = {"hud_solid", "hud_icon", "hud_image", "hud_text", "hud_text", "hud_text"};
    // A stride of 8 is a position of two floats; 16 adds two floats of texture coordinates. This
    // is why the solid pipeline below has one attribute and the others have two.
    const uint32_t strides[] = {8, 16, 16, 16, 16, 16};
    const std::vector<std::string> defines[] = {{}, {}, {}, {}, {"UNSHRUNK"}, {"SHRUNK"}};
    for (int i = 0; i < 6; ++i) {
        const rhi::PipelineDesc& d = dev.pipelines[i];
        EXPECT_EQ(d.name, names[i]);
        EXPECT_EQ(d.defines, defines[i]);
        EXPECT_EQ(d.stride, strides[i]);
        ASSERT_EQ(d.attributes.size(), i == 0 ? 1u : 2u);
        EXPECT_EQ(d.attributes[0].components, 2);
        if (i > 0) {
            EXPECT_EQ(d.attributes[1].components, 2);
        }
        EXPECT_EQ(d.blend, rhi::BlendMode::Alpha);
        EXPECT_EQ(d.depth, rhi::DepthMode::Off);
        EXPECT_EQ(d.cull, rhi::CullMode::None);
        EXPECT_FALSE(d.depthBias);
    }
    // Text buffer first (inside the text renderer's init), then rect, icon and fan.
    EXPECT_EQ(dev.bufferSizes, (std::vector<size_t>{4096, 48, 96, 768}));
    // All four face atlases ship with the program and load.
    EXPECT_EQ(dev.textures, 4u);
    EXPECT_TRUE(tevakFace().loaded && tevakTitleFace().loaded && pixelFace().loaded);
}

TEST(HudInit, APipelineFailureFailsInitBeforeAnyBuffer)
{
    HudRecordingDevice dev;
    // A device whose text pipeline cannot be made: the text renderer reports it.
    class NoText final : public rhi::Device {
    public:
        explicit NoText(HudRecordingDevice& d) : inner(d) {}
        rhi::BufferHandle createBuffer(rhi::BufferKind k, rhi::BufferUsage u, size_t s, const void* p) override
        {
            // Buffers and textures are passed on to the recording device, so its counts show
            // whether anything was created before init gave up.
            return inner.createBuffer(k, u, s, p);
        }
        void updateBuffer(rhi::BufferHandle, const void*, size_t) override {}
        void updateBufferRange(rhi::BufferHandle, const void*, size_t, size_t) override {}
        void destroyBuffer(rhi::BufferHandle) override {}
        rhi::TextureHandle createTexture(const rhi::TextureDesc& d) override { return inner.createTexture(d); }
        void updateTexture(rhi::TextureHandle, const void*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
        void destroyTexture(rhi::TextureHandle) override {}
        rhi::SamplerHandle createSampler(rhi::Filter, rhi::Wrap, bool) override { return {}; }
        rhi::PipelineHandle createPipeline(const rhi::PipelineDesc& d) override
        {
            // An empty handle is how a device reports failure. All pipelines named "hud_text"
            // fail, the lean variants included, while the others are made as usual.
            return d.name == "hud_text" ? rhi::PipelineHandle{} : inner.createPipeline(d);
        }
        void destroyPipeline(rhi::PipelineHandle) override {}
        rhi::RenderTargetHandle createRenderTarget(const rhi::RenderTargetDesc&) override { return {}; }
        void resizeRenderTarget(rhi::RenderTargetHandle, int32_t, int32_t) override {}
        rhi::TextureHandle renderTargetColor(rhi::RenderTargetHandle) override { return {}; }
        bool beginFrame(int32_t, int32_t) override { return true; }
        rhi::CommandEncoder& beginPass(rhi::RenderTargetHandle, bool, bool, const glm::vec4&) override
        {
            return inner.enc;
        }
        void endPass(rhi::CommandEncoder&) override {}
        rhi::CommandEncoder& currentEncoder() override { return inner.enc; }
        void endFrame() override {}
        uint64_t frameIndex() const override { return 0; }
        uint64_t completedFrameIndex() const override { return 0; }
        void readbackBackbuffer(int32_t, int32_t, uint8_t*) override {}
        const char* backendName() const override { return "no-text"; }
        HudRecordingDevice& inner;
    } noText(dev);

    HudRenderer hud;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(hud.init(noText));
    std::string log = testing::internal::GetCapturedStderr();
    // The exact text also shows that the failure is logged once and that nothing else is written
    // on this path.
    EXPECT_EQ(log, "[error] text pipeline failed\n");
    // The text buffer is the first one in a successful init, so an empty list means the failure
    // was noticed before any buffer was made.
    EXPECT_TRUE(dev.bufferSizes.empty());
    EXPECT_EQ(dev.textures, 0u);
    // Drawing after a failed init issues nothing.
    hud.begin(1280, 720, 0, 0);
    // This device hands out the recording encoder, so a draw made despite the failed init would
    // appear in dev.draws.
    hud.text(10, 10, 1, {1, 1, 1, 1}, "hello");
    EXPECT_TRUE(dev.draws.empty());
}

TEST_F(HudRecording, SolidShapesUploadTheirTrianglesWithTheGlobalAlpha)
{
    hud.alpha = 0.5f;
    hud.rect(10, 20, 30, 40, {1, 0, 0, 0.8f});
    ASSERT_EQ(dev.draws.size(), 1u);
    const DrawRecord& r = dev.draws[0];
    EXPECT_EQ(dev.pipelineName(r.pipeline), "hud_solid");
    EXPECT_EQ(r.count, 6u);
    // Two triangles from the top-left corner: (10,20), (40,20), (40,60) and (10,20), (40,60),
    // (10,60). Right and bottom are position plus size, 10 + 30 and 20 + 40.
    EXPECT_EQ(r.vertices, (std::vector<float>{10, 20, 40, 20, 40, 60, 10, 20, 40, 60, 10, 60}));
    // The shape's own alpha times the global one: 0.8 * 0.5 = 0.4. The colour channels are not
    // scaled.
    EXPECT_EQ(r.uniforms.at("uColor"), glm::vec4(1, 0, 0, 0.4f));
    EXPECT_EQ(dev.enc.proj, hud.projection);

    dev.clear();
    hud.quad({0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1, 0, 1});
    ASSERT_EQ(dev.draws.size(), 1u);
    EXPECT_EQ(dev.draws[0].vertices, (std::vector<float>{0, 0, 10, 0, 10, 10, 0, 0, 10, 10, 0, 10}));

    dev.clear();
    hud.disk(100, 50, 10, {1, 1, 1, 1});
    ASSERT_EQ(dev.draws.size(), 1u);
    // 32 triangles with three vertices each, sent as a plain list, so the centre is repeated for
    // every triangle.
    EXPECT_EQ(dev.draws[0].count, 96u);
    const std::vector<float>& fan = dev.draws[0].vertices;
    for (size_t i = 0; i < 96; ++i) {
        float dx = fan[i * 2] - 100;
        float dy = fan[i * 2 + 1] - 50;
        float d = std::sqrt(dx * dx + dy * dy);
        // Vertices 0, 3, 6 and so on are the centre, the others lie on the circle. The test on the
        // distance allows for the rounding of sine and cosine.
        EXPECT_TRUE(i % 3 == 0 ? d < 1e-4f : std::fabs(d - 10) < 1e-3f) << i;
    }
}

TEST_F(HudRecording, RoundedRectClampsItsRadiusAndSkipsEmptyBoxes)
{
    hud.roundedRect(0, 0, 0, 20, 4, {1, 1, 1, 1});
    hud.roundedRect(0, 0, 20, -1, 4, {1, 1, 1, 1});
    EXPECT_TRUE(dev.draws.empty());

    struct Case {
        float radius;
        float expectedRadius;
    };
    // The box is 60 by 20, so the radius can be at most half the shorter side: 100 becomes 10. A
    // negative radius becomes 0, which gives square corners, and 4 is used as it is.
    for (Case c : {Case{100.0f, 10.0f}, Case{-5.0f, 0.0f}, Case{4.0f, 4.0f}}) {
        dev.clear();
        hud.roundedRect(10, 30, 60, 20, c.radius, {1, 1, 1, 1});
        ASSERT_EQ(dev.draws.size(), 1u);
        const std::vector<float>& v = dev.draws[0].vertices;
        // 96 vertices of two floats, the same fan size as the disk, whatever the radius.
        ASSERT_EQ(v.size(), 192u);
        for (size_t i = 0; i < 96; ++i) {
            float x = v[i * 2];
            float y = v[i * 2 + 1];
            EXPECT_GE(x, 10 - 1e-3f);
            EXPECT_LE(x, 70 + 1e-3f);
            EXPECT_GE(y, 30 - 1e-3f);
            EXPECT_LE(y, 50 + 1e-3f);
            if (i % 3 == 0) {
                // The box starts at (10, 30), so its centre is (10 + 30, 30 + 10) = (40, 40). The
                // exact comparison works because these values have no rounding.
                EXPECT_TRUE(x == 40 && y == 40) << "every triangle starts at the centre";
            }
        }
        // The outline's first point: the bottom-right corner's arc start on the right edge.
        EXPECT_NEAR(v[2], 70, 1e-3f);
        // For a radius of 4 the arc starts at y = 46, for the clamped 10 at 40, and for 0 at the
        // corner itself, 50. This is where the clamping becomes visible, since the outline stays
        // inside the box in all three cases.
        EXPECT_NEAR(v[3], 50 - c.expectedRadius, 1e-3f);
    }
}

TEST_F(HudRecording, TexturedShapesBindTheirTextureAndCoordinates)
{
    Texture atlas;
    // No pixels are given, since the recording device ignores them; the tests need just the handle
    // and the size.
    atlas.create2DArray(dev, 16, 16, 3, nullptr, false, true);
    Texture picture;
    picture.create2D(dev, 200, 100, nullptr, true);
    dev.clear();

    hud.alpha = 0.5f;
    hud.icon(0, 0, 32, 32, 2, atlas, 0.64f);
    hud.iconEx(0, 0, 32, 32, 1, atlas, {1, 0, 0, 1}, 0.0f, 0.5f);
    hud.imageContain(0, 0, 100, 100, picture, {1, 1, 1, 1});
    hud.imageSub(0, 0, 10, 10, picture, {0.25f, 0.5f}, {0.75f, 1.0f}, {1, 1, 1, 1});
    ASSERT_EQ(dev.draws.size(), 4u);

    const DrawRecord& icon = dev.draws[0];
    EXPECT_EQ(dev.pipelineName(icon.pipeline), "hud_icon");
    EXPECT_EQ(icon.texture, atlas.handle.id);
    EXPECT_EQ(icon.uniforms.at("uLayer").x, 2.0f);
    EXPECT_FLOAT_EQ(icon.uniforms.at("uShade").x, 0.64f);
    EXPECT_EQ(icon.uniforms.at("uTint"), glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(icon.uniforms.at("uAtlas").x, 0.0f);
    // Each vertex is x, y, u, v, and the order of corners is the same as for a rectangle. Index 4
    // is therefore the x of the second corner, and indices 8 and 9 are the position of the third,
    // at the bottom right.
    EXPECT_EQ(icon.vertices, (std::vector<float>{0, 0, 0, 0, 32, 0, 1, 0, 32, 32, 1, 1, 0, 0, 0, 0, 32, 32, 1, 1, 0, 32, 0, 1}));

    // Half a heart: half the width, half the texture, not squashed.
    const DrawRecord& half = dev.draws[1];
    // The last two arguments select the part from 0 to 0.5 across. Width and texture range are cut
    // by the same share: 32 * 0.5 = 16 units showing u from 0 to 0.5.
    EXPECT_EQ(half.vertices[4], 16.0f);
    EXPECT_EQ(half.vertices[6], 0.5f);
    EXPECT_EQ(half.uniforms.at("uShade").x, 1.0f);
    EXPECT_EQ(half.uniforms.at("uTint"), glm::vec4(1, 0, 0, 0.5f));

    // 200 x 100 into 100 x 100: 100 x 50, centred vertically.
    const DrawRecord& contain = dev.draws[2];
    EXPECT_EQ(dev.pipelineName(contain.pipeline), "hud_image");
    EXPECT_EQ(contain.texture, picture.handle.id);
    EXPECT_EQ(contain.uniforms.at("uTex").x, 0.0f);
    EXPECT_EQ(contain.vertices[0], 0.0f);
    // The free height is 100 - 50 = 50, and half of it goes above the picture, so it runs from y =
    // 25 to 75.
    EXPECT_EQ(contain.vertices[1], 25.0f);
    EXPECT_EQ(contain.vertices[8], 100.0f);
    EXPECT_EQ(contain.vertices[9], 75.0f);

    const std::vector<float>& sub = dev.draws[3].vertices;
    // Indices 2 and 3 are the coordinates at the top-left corner, 10 and 11 those at the
    // bottom-right, so the pair given to imageSub must come out at opposite corners.
    EXPECT_EQ((std::vector<float>{sub[2], sub[3], sub[10], sub[11]}), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));

    // A texture with no size is stretched over the whole box.
    dev.clear();
    Texture empty;
    hud.imageContain(5, 5, 40, 20, empty, {1, 1, 1, 1});
    ASSERT_EQ(dev.draws.size(), 1u);
    EXPECT_EQ(dev.draws[0].vertices[8], 45.0f);
    EXPECT_EQ(dev.draws[0].vertices[9], 25.0f);
    // The encoder ignores handle 0 and clear keeps its state, so the record still names the
    // texture bound by the earlier picture.
    EXPECT_EQ(dev.draws[0].texture, picture.handle.id) << "handle 0 binds nothing";
}

TEST_F(HudRecording, ItemIconsChooseTheirSource)
{
    BlockRegistry::init();
    ItemRegistry::init();
    Texture blocks;
    blocks.create2DArray(dev, 16, 16, 4, nullptr, false, true);
    // The variable has the same name as the namespace items. Lookup in front of "::" considers
    // just namespaces and types, so items::Stick still finds the constant.
    Texture items;
    items.create2DArray(dev, 16, 16, 979, nullptr, false, true);
    dev.clear();

    // This id draws nothing and does not even bind, as opposed to an id beyond the atlas, which
    // falls back to a block tile below.
    hud.itemIcon(0, 0, 32, 32, 0xFFFF, blocks);
    EXPECT_TRUE(dev.draws.empty());

    // Without an item atlas: the flat icon tile from the block atlas.
    hud.itemIcon(0, 0, 32, 32, items::Stick, blocks);
    ASSERT_EQ(dev.draws.size(), 1u);
    EXPECT_EQ(dev.draws[0].texture, blocks.handle.id);
    // Here the layer is the item's icon number. With an item atlas it is the item's id itself, so
    // the two sources are told apart by texture and by layer.
    EXPECT_EQ(dev.draws[0].uniforms.at("uLayer").x, static_cast<float>(ItemRegistry::get(items::Stick).icon));

    // The HUD keeps just the address, so the texture has to stay alive for as long as icons are
    // drawn with it.
    hud.itemAtlas = &items;
    dev.clear();
    hud.itemIcon(0, 0, 32, 32, items::Stick, blocks);
    hud.itemIcon(0, 0, 32, 32, 2000, blocks); // beyond the item atlas: the fallback row's tile
    ASSERT_EQ(dev.draws.size(), 2u);
    EXPECT_EQ(dev.draws[0].texture, items.handle.id);
    EXPECT_EQ(dev.draws[0].uniforms.at("uLayer").x, static_cast<float>(items::Stick));
    EXPECT_EQ(dev.draws[1].texture, blocks.handle.id);
    EXPECT_EQ(dev.draws[1].uniforms.at("uLayer").x, static_cast<float>(ItemRegistry::get(2000).icon));
}

TEST_F(HudRecording, TextIsNeverSmallerThanPointEightAndSpacesIssueNothing)
{
    TextRenderer::setFace(TextFace::Sans);
    hud.text(10, 20, 0.5f, {0, 0, 0, 1}, "Hi");
    hud.textScale = 1.6f;
    hud.text(10, 20, 0.5f, {0, 0, 0, 1}, "Hi"); // 0.8 exactly
    ASSERT_EQ(dev.draws.size(), 2u);
    // The first call asks for 0.5 and is raised to 0.8; the second reaches 0.5 * 1.6 = 0.8 by its
    // scale. Equal vertices show that the lower bound applies after the scale.
    EXPECT_EQ(dev.draws[0].vertices, dev.draws[1].vertices);
    EXPECT_EQ(dev.draws[0].count, 12u);
    EXPECT_EQ(dev.pipelineName(dev.draws[0].pipeline), "hud_text");
    // The drawn pen matches the measured width: the last glyph's quad starts where
    // the measure of the string before it ends.
    const float x1 = 10 + TextRenderer::measure("H", 0.8f) +
                     uifont::kKernMilliEm[('H' - 32) * kGlyphCount + ('i' - 32)] * 0.001f * 8.8f * 0.8f;
    // Index 24 is the first float of the second glyph, after six vertices of four floats. The pen
    // stands at the width of "H" plus the kerning of the pair, which the table gives in
    // thousandths of an em.
    EXPECT_NEAR(dev.draws[0].vertices[24], x1 + uifont::kGlyphs['i' - 32].bearingX * 8.8f * 0.8f, 1e-3f);

    dev.clear();
    hud.text(10, 20, 1, {1, 1, 1, 1}, "    ");
    hud.text(10, 20, 1, {1, 1, 1, 1}, "");
    // Zero calls means that not even a pipeline or texture was bound: a text without visible
    // glyphs has to return before it touches the encoder.
    EXPECT_EQ(dev.enc.calls, 0);
    EXPECT_EQ(dev.updates, 0);
}

TEST_F(HudRecording, LightTextGetsAnOutlineOrInThePixelFaceAShadow)
{
    struct Case {
        TextFace face;
        glm::vec4 colour;
        size_t draws;
        float outline;
    };
    const Case cases[] = {
        {TextFace::Sans, {1, 1, 1, 1}, 1, 0.6f},
        {TextFace::Sans, {0.1f, 0.1f, 0.1f, 1}, 1, 0.0f},
        {TextFace::Tevak, {1, 1, 0.5f, 1}, 1, 0.6f},
        {TextFace::Pixel, {1, 1, 1, 0.5f}, 2, 0.0f},
        {TextFace::Pixel, {0.2f, 0.2f, 0.2f, 1}, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.face));
        dev.clear();
        TextRenderer::setFace(c.face);
        hud.text(0, 0, 1, c.colour, "Tevak");
        ASSERT_EQ(dev.draws.size(), c.draws);
        const DrawRecord& last = dev.draws.back();
        // "Tevak" has five glyphs of six vertices each. The shadow, where there is one, doubles
        // the buffer but not the count of either draw.
        EXPECT_EQ(last.count, 30u);
        EXPECT_EQ(last.first, 0u);
        EXPECT_EQ(last.uniforms.at("uOutline").a, c.outline);
        EXPECT_EQ(last.uniforms.at("uColor"), c.colour);
        EXPECT_EQ(last.uniforms.at("uFont").x, 0.0f);
        // The atlases are indexed by the face's enum value, so the order of the enum and of this
        // array must agree.
        EXPECT_EQ(last.texture, hud.textRenderer.atlases[static_cast<int>(c.face)].handle.id);
        if (c.draws == 2) {
            const DrawRecord& shadow = dev.draws[0];
            // The buffer holds the text in vertices 0 to 29 and the shadow in 30 to 59. The shadow
            // is drawn first although it is stored second, so that the text ends up on top of it.
            EXPECT_EQ(shadow.first, 30u);
            EXPECT_EQ(shadow.count, 30u);
            // The shadow takes a quarter of each colour channel and keeps the alpha, so
            // half-transparent white gives 0.25 grey at 0.5.
            EXPECT_EQ(shadow.uniforms.at("uColor"), glm::vec4(0.25f, 0.25f, 0.25f, 0.5f));
            ASSERT_EQ(last.vertices.size(), 240u);
            const float d = pixelFace().scale * 0.125f;
            // Float 120 is the start of vertex 30. The shadow's first vertex lies above and to the
            // left of nothing but its own copy, so the difference between the halves is the
            // shadow's offset, the same in x and y.
            EXPECT_NEAR(last.vertices[120] - last.vertices[0], d, 1e-4f);
            EXPECT_NEAR(last.vertices[121] - last.vertices[1], d, 1e-4f);
            // The texture coordinate is unchanged: the shadow shows the same pictures, moved.
            EXPECT_EQ(last.vertices[122], last.vertices[2]);
        }
    }
}

// One pixel spans 56 / (8.8 * size) texels of a Sans glyph at 720 rows (one
// pixel per unit): size 6.4 is the threshold, and twice the rows halve it.
TEST_F(HudRecording, EachTextDrawTakesTheLeanPipelineItsSizeAllows)
{
    struct Case {
        TextFace face;
        int fbW, fbH;
        float size;
        const char* defines; // "" for the full pipeline
    };
    const Case cases[] = {
        {TextFace::Sans, 1280, 720, 1.0f, "SHRUNK"},
        {TextFace::Sans, 1280, 720, 4.0f, "SHRUNK"},
        {TextFace::Sans, 1280, 720, 6.4f, ""},
        {TextFace::Sans, 1280, 720, 10.0f, "UNSHRUNK"},
        {TextFace::Sans, 2560, 1440, 4.0f, "UNSHRUNK"},
        {TextFace::Sans, 2560, 1440, 3.2f, ""},
        {TextFace::Sans, 640, 360, 10.0f, "SHRUNK"},
        {TextFace::Pixel, 1280, 720, 1.0f, "SHRUNK"},
        {TextFace::Pixel, 1280, 720, 12.0f, "UNSHRUNK"},
        {TextFace::Tevak, 1280, 720, 12.0f, "UNSHRUNK"},
        // A window of no size: nothing is known, the full pipeline decides per pixel.
        {TextFace::Sans, 0, 0, 10.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.face)) + " " + std::to_string(c.fbH) + " " +
                     std::to_string(c.size));
        dev.clear();
        TextRenderer::setFace(c.face);
        hud.begin(c.fbW, c.fbH, 0, 0);
        hud.text(0, 0, c.size, {1, 1, 1, 1}, "Tevak");
        ASSERT_FALSE(dev.draws.empty());
        // In the pixel face light text makes two draws, and the shadow has to take the same
        // pipeline as the text above it.
        for (const DrawRecord& d : dev.draws) {
            const std::vector<std::string>& got = dev.pipelines[d.pipeline - 1].defines;
            EXPECT_EQ(dev.pipelineName(d.pipeline), "hud_text");
            EXPECT_EQ(got.empty() ? std::string() : got[0], c.defines);
        }
    }

    // A lean pipeline that was not made leaves its draws to the full one.
    hud.begin(1280, 720, 0, 0);
    TextRenderer::setFace(TextFace::Sans);
    // At size 1 the shrunk pipeline would be picked; with its handle empty the draw has to fall
    // back to the full one and not bind handle 0.
    hud.textRenderer.shrunkPipeline = {};
    dev.clear();
    hud.text(0, 0, 1.0f, {1, 1, 1, 1}, "Tevak");
    ASSERT_EQ(dev.draws.size(), 1u);
    EXPECT_EQ(dev.draws[0].pipeline, hud.textRenderer.pipeline.id);

    // A rotated projection leaves the spans unknown.
    dev.clear();
    // Size 10 would take the unshrunk pipeline under the plain projection, so the full one here is
    // due to the rotation alone.
    hud.textRenderer.draw(glm::rotate(hud.projection, 0.3f, glm::vec3(0, 0, 1)), 0, 0, 10.0f, {1, 1, 1, 1}, "Tevak");
    ASSERT_EQ(dev.draws.size(), 1u);
    EXPECT_EQ(dev.draws[0].pipeline, hud.textRenderer.pipeline.id);
}

TEST(TextSampling, OnlySpansClearOfTheThresholdPickALeanPipeline)
{
    using S = TextRenderer::Sampling;
    const float nan = std::nanf("");
    struct Case {
        float fewest, most;
        S want;
    };
    // The band around 1 is 1/64 wide on each side, from 0.984375 to 1.015625, so 0.98 and 1.02 are
    // decided and 0.99 and 1.01 are not. The lower end itself already counts as unshrunk, the
    // upper end still as undecided. Ranges that cross the band, run backwards or contain a NaN are
    // undecided too.
    const Case cases[] = {
        {0.2f, 0.9f, S::Unshrunk},  {0.98f, 0.98f, S::Unshrunk}, {0.99f, 0.99f, S::Either},
        {1.0f, 1.0f, S::Either},    {1.01f, 1.01f, S::Either},   {1.02f, 1.02f, S::Shrunk},
        {1.1f, 7.0f, S::Shrunk},    {0.5f, 2.0f, S::Either},     {0.0f, 0.0f, S::Either},
        {nan, 0.5f, S::Either},     {0.5f, nan, S::Either},      {2.0f, 1.5f, S::Either},
        {INFINITY, 0.0f, S::Either}, {2.0f, INFINITY, S::Shrunk},
        {1.0f - 1.0f / 64.0f, 1.0f - 1.0f / 64.0f, S::Unshrunk}, {1.0f + 1.0f / 64.0f, 1.0f + 1.0f / 64.0f, S::Either},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRenderer::samplingFor(c.fewest, c.most), c.want) << c.fewest << " " << c.most;

    // No init is needed: the choice looks at the three handles alone, so plain numbers serve to
    // tell them apart.
    TextRenderer r;
    r.pipeline = {1};
    r.unshrunkPipeline = {2};
    r.shrunkPipeline = {3};
    EXPECT_EQ(r.pipelineFor(S::Either).id, 1u);
    EXPECT_EQ(r.pipelineFor(S::Unshrunk).id, 2u);
    EXPECT_EQ(r.pipelineFor(S::Shrunk).id, 3u);
    // An empty lean handle gives the full pipeline, which can draw both kinds.
    r.unshrunkPipeline = {};
    EXPECT_EQ(r.pipelineFor(S::Unshrunk).id, 1u);
}

TEST_F(HudRecording, TextBoxFitsLinesCentresThemAndElidesTheLast)
{
    TextRenderer::setFace(TextFace::Sans);
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    const float w = TextRenderer::measure("one two three", 1.0f) + 1.0f;
    // Makes sure that the text needs more lines than the box can show; otherwise nothing would be
    // shortened.
    ASSERT_GE(TextRenderer::wrap(text, w, 1.0f).size(), 5u);

    // Two lines' room at size 1 (24 units): two lines drawn, centred in the box.
    hud.textBox(100, 200, w, 25, 1.0f, {1, 1, 1, 1}, text, false);
    ASSERT_EQ(dev.draws.size(), 2u);
    auto topOf = [](const DrawRecord& r) {
        float top = 1e9f;
        // Starts at 1 and steps by 4 to visit the y of each vertex. The smallest is the top of the
        // tallest glyph in the line.
        for (size_t i = 1; i < r.vertices.size(); i += 4)
            top = std::min(top, r.vertices[i]);
        return top;
    };
    // Line tops at 200 + (25 - 24) / 2 and 12 lower; each quad top lies bearingY above the baseline.
    auto quadTop = [](float lineTop, const std::string& l) {
        // The highest glyph of the line decides its top, so the expected value depends on which
        // letters the line holds. The baseline lies 7.7 units below the line's top at size 1.
        float bearing = 0.0f;
        for (char ch : l)
            bearing = std::max(bearing, uifont::kGlyphs[ch - 32].bearingY);
        return lineTop + 7.7f - bearing * 8.8f;
    };
    std::vector<std::string> lines = TextRenderer::wrap(text, w, 1.0f);
    // The second line was shortened: with "..." appended and elided to the width.
    std::string second = TextRenderer::elide(lines[1] + "...", w, 1.0f);
    ASSERT_EQ(second.substr(second.size() - 3), "...");
    EXPECT_NEAR(topOf(dev.draws[0]), quadTop(200.5f, lines[0]), 1e-3f);
    EXPECT_NEAR(topOf(dev.draws[1]), quadTop(212.5f, second), 1e-3f);
    size_t glyphs = 0;
    for (char ch : second)
        glyphs += ch != ' ';
    // Spaces move the pen but make no quad, so the vertex count reveals how many letters survived
    // the shortening.
    EXPECT_EQ(dev.draws[1].count, glyphs * 6);

    // A box lower than one line still shows one line, at size 0.8; centred.
    dev.clear();
    hud.textBox(100, 200, w, 5, 1.0f, {1, 1, 1, 1}, "one", true);
    ASSERT_EQ(dev.draws.size(), 1u);
    // Centring has to use the width at the reduced size of 0.8; with the width at size 1 the word
    // would sit too far left.
    const float lineX = 100 + (w - TextRenderer::measure("one", 0.8f)) / 2;
    EXPECT_NEAR(dev.draws[0].vertices[0], lineX + uifont::kGlyphs['o' - 32].bearingX * 8.8f * 0.8f, 1e-3f);

    dev.clear();
    hud.textBox(0, 0, 0, 20, 1, {1, 1, 1, 1}, "x", false);
    hud.textBox(0, 0, 20, 0, 1, {1, 1, 1, 1}, "x", false);
    EXPECT_TRUE(dev.draws.empty());
}

TEST_F(HudRecording, RoundSlotPiecesScaleWithTheRing)
{
    hud.alpha = 0.5f;
    // A ring of 52 is twice the 26 for which the pieces are laid out, so every length doubles: the
    // shadow's radius is 27 * 2 = 54 and the selected well's 21 * 2 = 42.
    hud.roundSlot(100, 100, 52, {1, 0, 0, 1}, true, {0, 0, 1, 1});
    ASSERT_EQ(dev.draws.size(), 3u);
    // Vertex 0 is the fan's centre and vertex 1 lies straight to the right of it, so the
    // difference of their x is the radius.
    auto radiusOf = [](const DrawRecord& r) { return r.vertices[2] - r.vertices[0]; };
    EXPECT_NEAR(radiusOf(dev.draws[0]), 54.0f, 1e-3f); // shadow 27 s
    // The shadow's centre lies 3 units lower at the base scale, hence 100 + 3 * 2.
    EXPECT_NEAR(dev.draws[0].vertices[1], 106.0f, 1e-3f);
    EXPECT_NEAR(radiusOf(dev.draws[1]), 52.0f, 1e-3f);
    EXPECT_NEAR(radiusOf(dev.draws[2]), 42.0f, 1e-3f); // selected well 21 s
    EXPECT_FLOAT_EQ(dev.draws[0].uniforms.at("uColor").a, 0.25f);

    dev.clear();
    // With a ring of 26 the scale is 1. The pill reaches 3 units past the label on both sides and
    // is 13 high, from 119 to 132.
    hud.roundSlotBadge(100, 100, 26, 1.0f, {1, 1, 1, 1}, "64", true);
    ASSERT_EQ(dev.draws.size(), 2u);
    const std::vector<float>& pill = dev.draws[0].vertices;
    const float lw = TextRenderer::measure("64", 1.0f);
    EXPECT_NEAR(pill[0], 100 - lw / 2 - 3, 1e-3f);
    EXPECT_NEAR(pill[2], 100 + lw / 2 + 3, 1e-3f);
    EXPECT_NEAR(pill[5], 132.0f, 1e-3f); // lower edge stays at cy + 32 s
    EXPECT_NEAR(pill[1], 132.0f - 13.0f, 1e-3f);
    // Pill and label both take the global alpha: 0.95 * 0.5 for the pill and 1 * 0.5 for the text.
    EXPECT_FLOAT_EQ(dev.draws[0].uniforms.at("uColor").a, 0.95f * 0.5f);
    EXPECT_FLOAT_EQ(dev.draws[1].uniforms.at("uColor").a, 0.5f);
}

// Each solid shape is its own draw at once, in its colour, so a text or
// another renderer's draw between two shapes lands between them.
TEST_F(HudRecording, EachSolidShapeIsItsOwnDrawInItsTurn)
{
    hud.rect(0, 0, 4, 4, {0, 0, 1, 1});
    ASSERT_EQ(dev.draws.size(), 1u) << "drawn at once, not held";
    hud.text(10, 10, 1, {1, 1, 1, 1}, "A");
    hud.disk(50, 50, 5, {1, 0, 0, 1});
    hud.rect(0, 0, 2, 2, {0, 1, 0, 1});
    ASSERT_EQ(dev.draws.size(), 4u);
    // The text sits between solid shapes on purpose: if shapes were gathered and sent later, the
    // first rectangle would no longer come before it.
    const char* order[] = {"hud_solid", "hud_text", "hud_solid", "hud_solid"};
    const uint32_t counts[] = {6, 6, 96, 6};
    const glm::vec4 colours[] = {{0, 0, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(dev.pipelineName(dev.draws[i].pipeline), order[i]) << i;
        EXPECT_EQ(dev.draws[i].count, counts[i]) << i;
        EXPECT_EQ(dev.draws[i].uniforms.at("uColor"), colours[i]) << i;
    }
    EXPECT_EQ(dev.updates, 4) << "one upload per shape and one for the text";
    // A pass's end and a new frame send nothing more.
    dev.endPass(dev.enc);
    // If any shape were still held back, ending the pass or beginning a frame would be the place
    // to send it, and the count of four would change.
    hud.begin(640, 360, 640, 360);
    EXPECT_EQ(dev.draws.size(), 4u);
}

TEST(HudFrame, DrawingAllocatesNothingAfterTheFirstFrame)
{
    FaceGuard guard;
    rhi::ArenaTestDevice device;
    HudRenderer hud;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(hud.init(device));
    testing::internal::GetCapturedStderr();
    Texture atlas;
    atlas.create2DArray(device, 16, 16, 4, nullptr, false, true);
    // These strings are built before counting begins, so that their own storage does not appear in
    // the totals.
    const std::string line = "Health 20/20  Hunger 18/20";
    const std::string para = "A tooltip long enough to wrap over several lines of a narrow box, to be cut short";
    const std::string label = "64";
    auto frame = [&] {
        hud.begin(1920, 1080, 1920, 1080);
        hud.rect(10, 10, 300, 200, {0.1f, 0.2f, 0.3f, 0.9f});
        hud.roundedRect(20, 20, 280, 180, 12, {0.2f, 0.3f, 0.4f, 1.0f});
        hud.ellipse(50, 50, 20, 10, {1, 1, 1, 1});
        hud.quad({0, 0}, {5, 0}, {5, 5}, {0, 5}, {1, 1, 1, 1});
        hud.icon(0, 0, 32, 32, 1, atlas, 1.0f);
        hud.iconEx(0, 0, 32, 32, 1, atlas, {1, 1, 1, 1}, 0.0f, 0.5f);
        hud.imageContain(0, 0, 32, 32, atlas, {1, 1, 1, 1});
        hud.roundSlot(100, 600, 26, {1, 1, 1, 1}, true, {0, 0, 0, 1});
        hud.roundSlotBadge(100, 600, 26, 1.0f, {1, 1, 1, 1}, label, true);
        // Each face is drawn in the warm-up frame too, so storage that grows with the face in use
        // has already reached its size when counting matters.
        for (int f = 0; f < 4; ++f) {
            TextRenderer::setFace(static_cast<TextFace>(f));
            hud.text(30, 30, 1.5f, {1, 1, 1, 1}, line);
        }
        TextRenderer::setFace(TextFace::Sans);
        hud.textBox(30, 60, 120, 30, 1.2f, {1, 1, 1, 1}, para, true);
        hud.textBox(30, 60, 260, 120, 1.2f, {0, 0, 0, 1}, para, false);
        hud.updateHotbar(false, 4, 0.016f, false);
    };
    // The counter sees allocations at all: the first frame makes the scratch storage.
    g_allocations = 0;
    g_countAllocations = true;
    frame();
    // The flag goes off before the check, since the test library may allocate while it evaluates
    // or reports.
    g_countAllocations = false;
    EXPECT_GT(g_allocations, 0);

    g_allocations = 0;
    g_countAllocations = true;
    // Two frames are counted, so storage that is given back at the end of a frame and made again
    // in the next would also be noticed.
    frame();
    frame();
    g_countAllocations = false;
    EXPECT_EQ(g_allocations, 0);
}

TEST(HudHotbar, UpdateClampsSnapsAndEases)
{
    HudRenderer hud;
    // Slot 12 is beyond the last one and is clamped to 8. A first call has no earlier position to
    // ease from, so it lands there at once although snapping is not asked for.
    hud.updateHotbar(true, 12, 0.016f, false); // first call jumps
    EXPECT_TRUE(hud.classicHotbar);
    EXPECT_EQ(hud.animatedHotbarSlot, 8.0f);
    // Slot -1 is clamped to 0, and the last argument makes the marker jump instead of easing from
    // 8.
    hud.updateHotbar(false, -1, 0.016f, true);
    EXPECT_EQ(hud.animatedHotbarSlot, 0.0f);
    hud.updateHotbar(false, 3, -1.0f, false); // a negative step does not move
    EXPECT_EQ(hud.animatedHotbarSlot, 0.0f);
    hud.updateHotbar(false, 3, 0.05f, false);
    // The remaining distance shrinks by exp(-18 * dt). With dt = 0.05 that is exp(-0.9), about
    // 0.407, so the marker goes from 0 to about 1.78 on its way to 3.
    EXPECT_NEAR(hud.animatedHotbarSlot, 3.0f * (1.0f - std::exp(-0.9f)), 1e-4f);
    const float before = hud.animatedHotbarSlot;
    hud.updateHotbar(false, 3, 10.0f, false); // long frames count as 0.25 s
    // The step of 10 seconds is cut to 0.25, and 18 * 0.25 = 4.5. About one percent of the
    // distance is left, which is why the marker must still be short of 3.
    EXPECT_NEAR(hud.animatedHotbarSlot, before + (3.0f - before) * (1.0f - std::exp(-4.5f)), 1e-4f);
    EXPECT_LT(hud.animatedHotbarSlot, 3.0f);
}

namespace {

using Rgb = std::array<int, 3>;

// Three bytes per pixel, rows without padding. Row 0 is the top one, so at takes the same
// coordinates as the HUD when one unit is one pixel.
struct HudTextFrame {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> px;
    Rgb at(int x, int y) const
    {
        // Widened before the multiplication, so the index is worked out in size_t and not in int.
        // Coordinates are not checked; they have to lie inside the frame.
        size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

// Compares channel by channel, so each one may be off by tol on its own.
bool near(const Rgb& a, const Rgb& b, int tol)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tol)
            return false;
    return true;
}

// Rounds to the nearest step: 0.85 * 255 = 216.75 becomes 217, where a plain cast would give 216.
Rgb toRgb(const glm::vec4& c)
{
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

} // namespace

TEST(HudTextGl, APanelAnIconAndALineOfTextOnTheRealDevice)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    constexpr int kW = 1280;
    constexpr int kH = 720;
    FaceGuard guard;
    Window window(kW, kH, "tevak2 hud test", false, true, false);
    // The checks below use HUD units as pixel positions, which holds only if the framebuffer is
    // exactly as large as asked for.
    ASSERT_EQ(window.fbWidth, kW);
    ASSERT_EQ(window.fbHeight, kH);
    // Declared after the window, so it is destroyed before the window whose handle it was given.
    std::unique_ptr<rhi::Device> device = rhi::createDevice(rhi::Backend::gl, {window.handle, kW, kH});
    ASSERT_NE(device, nullptr);

    HudRenderer hud;
    testing::internal::CaptureStderr();
    bool ok = hud.init(*device);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << log;
    // The face would fall back or warn if an atlas were missing, and the picture would then test
    // something else, so the log is checked before anything is drawn.
    EXPECT_NE(log.find("ui font: distance-field atlas loaded ("), std::string::npos) << log;
    EXPECT_EQ(log.find("[warn]"), std::string::npos) << log;

    // Test atlas: layer 1 is a 16 x 16 pattern of 4 x 4 cells, red and yellow in a
    // checkerboard with a blue top-left cell; layer 0 is plain grey.
    std::vector<uint8_t> texels(16 * 16 * 4 * 2, 0);
    auto cellColour = [](int cx, int cy) -> Rgb {
        if (cx == 0 && cy == 0)
            return {0, 0, 255};
        return (cx + cy) % 2 == 0 ? Rgb{255, 0, 0} : Rgb{255, 255, 0};
    };
    for (int layer = 0; layer < 2; ++layer)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The layers follow each other in memory like one tall image: layer 1 starts at
                // row 16, which is byte 16 * 16 * 4 = 1024.
                uint8_t* t = &texels[((layer * 16 + y) * 16 + x) * 4];
                Rgb c = layer == 0 ? Rgb{128, 128, 128} : cellColour(x / 4, y / 4);
                t[0] = static_cast<uint8_t>(c[0]);
                t[1] = static_cast<uint8_t>(c[1]);
                t[2] = static_cast<uint8_t>(c[2]);
                t[3] = 255;
            }
    Texture atlas;
    atlas.create2DArray(*device, 16, 16, 2, texels.data(), false, true);

    // The game's own item atlas: a few icons drawn from it must show its texels.
    std::vector<uint8_t> itemPixels;
    int itemTile = 0;
    Texture itemAtlas = AtlasBuilder::buildItems(*device, &itemPixels, &itemTile);
    // The 64-unit icons and the sampling step of four pixels per texel below both depend on tiles
    // of 16.
    ASSERT_EQ(itemTile, 16);
    const ItemId shownItems[] = {itemOfBlock(BlockId::Grass), items::DiamondPickaxe, items::Apple};

    const glm::vec4 background{0.10f, 0.12f, 0.16f, 1.0f};
    const glm::vec4 border{0.85f, 0.85f, 0.90f, 1.0f};
    const glm::vec4 panel{0.15f, 0.30f, 0.50f, 1.0f};
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const std::string line = "Tevak 2: HUD text AV To 1234";
    const float textX = 224.0f;
    const float textY = 130.0f;
    const float textSize = 3.0f;

    HudTextFrame frame{kW, kH, std::vector<uint8_t>(static_cast<size_t>(kW) * kH * 3)};
    device->beginFrame(kW, kH);
    device->beginPass({}, true, true, background);
    hud.begin(kW, kH, kW, kH);
    // The panel with a 4-unit border, the icon at 4 units per texel, the text line.
    hud.rect(96, 96, 704, 208, border);
    hud.rect(100, 100, 696, 200, panel);
    hud.icon(128, 128, 64, 64, 1, atlas, 1.0f);
    TextRenderer::setFace(TextFace::Sans);
    hud.text(textX, textY, textSize, white, line);
    // Below the checked region: the other primitives and faces, for the saved picture.
    hud.roundedRect(96, 340, 320, 120, 24, {0.2f, 0.5f, 0.3f, 0.9f});
    hud.textBox(112, 350, 288, 100, 2.0f, white, "A text box wraps its words and centres every line", true);
    hud.ellipse(520, 400, 80, 50, {0.8f, 0.4f, 0.1f, 1.0f});
    hud.roundSlot(680, 400, 40, {0.9f, 0.9f, 0.95f, 1.0f}, true, {0.1f, 0.15f, 0.25f, 1.0f});
    hud.icon(680 - 26, 400 - 29, 52, 52, 1, atlas, 0.82f);
    hud.roundSlotBadge(680, 400, 40, 1.0f, white, "64", true);
    for (int i = 0; i < 3; ++i)
        hud.icon(880 + i * 96, 120, 64, 64, shownItems[i], itemAtlas, 1.0f);
    const char* faceNames[] = {"Sans: The quick brown fox 0123", "Tevak: NEW GAME / Options",
                               "Tevak title: TEVAK 2", "Pixel: Press start 1UP"};
    for (int f = 0; f < 4; ++f) {
        TextRenderer::setFace(static_cast<TextFace>(f));
        hud.text(840, 340 + f * 60.0f, 2.5f, f % 2 == 0 ? white : glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), faceNames[f]);
    }
    hud.rect(96, 600, 1088, 80, {0.92f, 0.92f, 0.88f, 1.0f});
    TextRenderer::setFace(TextFace::Sans);
    hud.text(112, 620, 2.5f, {0.1f, 0.1f, 0.15f, 1.0f}, "Dark text on a light panel: no outline, kerning AV To LT");
    // Has to come before the swap, after which the contents of the back buffer are undefined.
    device->readbackBackbuffer(kW, kH, frame.px.data());
    device->endPass(device->currentEncoder());
    device->endFrame();
    window.swapBuffers();

    const std::string png = paths::exeDir() + "/hud_text_frame.png";
    EXPECT_NE(stbi_write_png(png.c_str(), kW, kH, 3, frame.px.data(), kW * 3), 0) << png;

    const Rgb bg = toRgb(background);
    const Rgb pn = toRgb(panel);
    // The points are picked by the layout: the border covers x from 96 to 99 and from 796 to 799,
    // so 97 and 798 lie in it and 94 lies just outside.
    EXPECT_TRUE(near(frame.at(20, 20), bg, 1));
    EXPECT_TRUE(near(frame.at(97, 200), toRgb(border), 1));
    EXPECT_TRUE(near(frame.at(798, 200), toRgb(border), 1));
    EXPECT_TRUE(near(frame.at(400, 280), pn, 1));
    EXPECT_TRUE(near(frame.at(94, 200), bg, 1));

    // Icon: each texel covers 4 x 4 pixels starting at (128, 128).
    for (int ty = 0; ty < 16; ty += 3)
        for (int tx = 0; tx < 16; tx += 3)
            EXPECT_EQ(frame.at(128 + tx * 4 + 2, 128 + ty * 4 + 2), cellColour(tx / 4, ty / 4)) << tx << "," << ty;
    // Two pixels left of the icon, where colour from its edge texels would show if the quad or its
    // filtering reached too far. The same is checked to its right, at x = 193, since the icon ends
    // at 192.
    EXPECT_TRUE(near(frame.at(126, 160), pn, 1));

    // Item atlas icons: every opaque texel shows as itself at 4 pixels per texel.
    for (int i = 0; i < 3; ++i) {
        int opaque = 0;
        for (int ty = 0; ty < 16; ++ty)
            for (int tx = 0; tx < 16; ++tx) {
                // An item's tile is found by its id: the tiles are stacked in one column, so item
                // i starts at row i * 16.
                const uint8_t* t = &itemPixels[((static_cast<size_t>(shownItems[i]) * 16 + ty) * 16 + tx) * 4];
                // Texels that are not fully opaque mix with what lies behind them, so their screen
                // colour is not the texel's own.
                if (t[3] != 255)
                    continue;
                ++opaque;
                EXPECT_TRUE(near(frame.at(880 + i * 96 + tx * 4 + 2, 120 + ty * 4 + 2), Rgb{t[0], t[1], t[2]}, 1))
                    << "item " << shownItems[i] << " texel " << tx << "," << ty;
            }
        // Without this, an empty tile would skip each comparison above and still pass.
        EXPECT_GT(opaque, 20) << "item " << shownItems[i];
    }
    EXPECT_TRUE(near(frame.at(193, 160), pn, 1));

    // Text: bright ink inside the measured box, nothing but panel around it.
    const float width = TextRenderer::measure(line, textSize);
    const int x0 = static_cast<int>(textX);
    const int x1 = static_cast<int>(std::ceil(textX + width));
    const int y0 = static_cast<int>(textY);
    // A line is 12 units high, so at size 3 the box runs from y = 130 to 166.
    const int y1 = static_cast<int>(std::ceil(textY + 12.0f * textSize));
    ASSERT_GT(width, 300.0f);
    int ink = 0;
    int firstInkX = kW;
    int lastInkX = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb c = frame.at(x, y);
            // Counts nearly white pixels alone, leaving out the dark outline and the blended edges
            // of the letters.
            if (c[0] > 230 && c[1] > 230 && c[2] > 230) {
                ++ink;
                firstInkX = std::min(firstInkX, x);
                lastInkX = std::max(lastInkX, x);
            }
        }
    EXPECT_GT(ink, 700);
    EXPECT_LT(firstInkX, x0 + 10) << "text starts at its x";
    EXPECT_GT(lastInkX, x1 - 20) << "the measured width ends at the last glyph";
    int stray = 0;
    const int margin = 3;
    // The searched area lies within the panel: it starts at x = 204, to the right of the icon, and
    // at y = 110, below the panel's top edge. Whatever is not panel colour there can come just
    // from the text.
    for (int y = y0 - 20; y < y1 + 20; ++y)
        for (int x = x0 - 20; x < x1 + 20; ++x) {
            // Three pixels around the box are left out, as outline and smoothing may reach
            // slightly past the measured width.
            bool inside = x >= x0 - margin && x < x1 + margin && y >= y0 - margin && y < y1 + margin;
            if (!inside && !near(frame.at(x, y), pn, 2))
                ++stray;
        }
    EXPECT_EQ(stray, 0) << "text pixels outside the measured box";
}

// Small light text on a dark panel must keep every stroke of its glyphs: each
// glyph is drawn alone at a few small sizes and sub-pixel heights, and the ink of
// every pixel row is compared with the same row of the glyph's plain anti-aliased
// picture (the coverage atlas beside the distance-field one, in the same layout).
TEST(HudTextGl, SmallTextKeepsTheInkOfEveryGlyphRow)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    constexpr int kW = 1280;
    constexpr int kH = 720;
    FaceGuard guard;
    TextRenderer::setFace(TextFace::Sans);
    Window window(kW, kH, "tevak2 small text test", false, true, false);
    ASSERT_EQ(window.fbWidth, kW);
    ASSERT_EQ(window.fbHeight, kH);
    std::unique_ptr<rhi::Device> device = rhi::createDevice(rhi::Backend::gl, {window.handle, kW, kH});
    ASSERT_NE(device, nullptr);
    HudRenderer hud;
    ASSERT_TRUE(hud.init(*device));

    int cw = 0, ch = 0, channels = 0;
    const std::string coveragePath = paths::assetPath("fonts/ui_sans_atlas.png");
    // Four channels are asked for whatever the file holds, so the coverage can be read from the
    // alpha byte at offset 3.
    uint8_t* coverage = stbi_load(coveragePath.c_str(), &cw, &ch, &channels, 4);
    ASSERT_NE(coverage, nullptr) << coveragePath;
    // The glyph rectangles are used on this picture as well, so both atlases must have the same
    // size for the positions to agree.
    ASSERT_EQ(cw, uifont::kAtlasW);
    ASSERT_EQ(ch, uifont::kAtlasH);

    const std::string letters = "NEWGAMEFLZ";
    // One unit is one pixel here: the HUD's smallest text (0.8) in windows from
    // 540 rows up, and the menus' common sizes.
    const float sizes[] = {0.6f, 0.8f, 1.0f, 1.5f};
    const float phases[] = {0.0f, 0.25f, 0.5f, 0.75f};
    struct Placed {
        char c;
        float x, y, size;
    };
    std::vector<Placed> placed;
    // Lays out a grid in which no two glyphs touch: letters 44 apart, odd phases 470 to the right,
    // the later two phases 44 lower, sizes 96 apart. For the second size, fourth phase and first
    // letter this gives x = 490 and y = 10 + 96 + 44 + 0.75 = 150.75.
    for (size_t s = 0; s < std::size(sizes); ++s)
        for (size_t p = 0; p < std::size(phases); ++p)
            for (size_t i = 0; i < letters.size(); ++i)
                placed.push_back({letters[i], 20.0f + static_cast<float>(i) * 44.0f + (p % 2) * 470.0f,
                                  10.0f + static_cast<float>(s) * 96.0f + static_cast<float>(p / 2) * 44.0f + phases[p],
                                  sizes[s]});

    HudTextFrame frame{kW, kH, std::vector<uint8_t>(static_cast<size_t>(kW) * kH * 3)};
    device->beginFrame(kW, kH);
    device->beginPass({}, true, true, {0.0f, 0.0f, 0.0f, 1.0f});
    // Bottom and top are swapped so that y grows downwards, and one unit is one pixel, which makes
    // the fractions in phases true sub-pixel offsets.
    const glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(kW), static_cast<float>(kH), 0.0f, -1.0f, 1.0f);
    for (const Placed& g : placed)
        hud.textRenderer.draw(pixels, g.x, g.y, g.size, {1.0f, 1.0f, 1.0f, 1.0f}, std::string(1, g.c));
    device->readbackBackbuffer(kW, kH, frame.px.data());
    device->endPass(device->currentEncoder());
    device->endFrame();
    window.swapBuffers();
    const std::string png = paths::exeDir() + "/hud_small_text.png";
    EXPECT_NE(stbi_write_png(png.c_str(), kW, kH, 3, frame.px.data(), kW * 3), 0) << png;

    const Face& face = sansFace();
    for (const Placed& p : placed) {
        const Glyph& g = face.glyphs[p.c - 32];
        // Pixels per em at this size. Bearings and quad sizes are in ems and are turned into
        // pixels by it, following the renderer's placement.
        const float l = face.scale * p.size;
        const float left = p.x + g.bearingX * l;
        const float top = p.y + face.baseline * p.size - g.bearingY * l;
        // Screen pixels per atlas texel. A texel therefore adds its coverage times sx times sy of
        // ink, the second factor split over the rows it touches.
        const float sx = g.quadW * l / static_cast<float>(g.w);
        const float sy = g.quadH * l / static_cast<float>(g.h);
        const int firstRow = static_cast<int>(std::floor(top));
        // Two rows more than the height, because a glyph starting at a fractional y can reach into
        // one more row at its lower end.
        const int rows = static_cast<int>(std::ceil(g.quadH * l)) + 2;
        // Ink per screen row, in pixels: the picture's texels spread over the rows they cover.
        std::vector<float> want(static_cast<size_t>(rows), 0.0f);
        for (int ty = 0; ty < g.h; ++ty) {
            float rowInk = 0.0f;
            for (int tx = 0; tx < g.w; ++tx)
                rowInk += coverage[((static_cast<size_t>(g.y) + ty) * cw + g.x + tx) * 4 + 3] / 255.0f;
            const float y0 = top + static_cast<float>(ty) * sy;
            const float y1 = y0 + sy;
            for (int r = static_cast<int>(std::floor(y0)); r < y1; ++r) {
                // The share of screen row r that this texel row covers. A texel row from 3.9 to
                // 4.06 gives 0.1 to row 3 and 0.06 to row 4, so no ink is lost at the boundary.
                const float overlap = std::min(y1, r + 1.0f) - std::max(y0, static_cast<float>(r));
                if (overlap > 0.0f && r - firstRow >= 0 && r - firstRow < rows)
                    want[static_cast<size_t>(r - firstRow)] += rowInk * sx * overlap;
            }
        }
        const float most = *std::max_element(want.begin(), want.end());
        const int x0 = static_cast<int>(std::floor(left)) - 2;
        const int x1 = static_cast<int>(std::ceil(left + g.quadW * l)) + 2;
        for (int r = 0; r < rows; ++r) {
            // Rows with little ink compared to the heaviest one are skipped. They are mostly the
            // soft top and bottom edges, where a small shift changes the ratio a lot.
            if (want[static_cast<size_t>(r)] < 0.35f * most)
                continue;
            float got = 0.0f;
            for (int x = x0; x < x1; ++x) {
                const Rgb c = frame.at(x, firstRow + r);
                // White text on black makes a pixel's brightness its coverage, so summing the mean
                // of the channels gives the ink in pixels, the same unit as want.
                got += static_cast<float>(c[0] + c[1] + c[2]) / (3.0f * 255.0f);
            }
            // Only a loss is tested for, not a surplus. Thin horizontal strokes, such as the bars
            // of E and F, would fall below this share if sampling stepped over them.
            EXPECT_GE(got, 0.6f * want[static_cast<size_t>(r)])
                << "'" << p.c << "' at size " << p.size << ", top " << p.y << ": row " << r << " of its picture";
        }
    }
    stbi_image_free(coverage);
}

// The lean text pipelines leave out only the branch their draws never take:
// lines of every face, light (outlined or shadowed) and dark, large and small,
// drawn through the pipelines the renderer picks match the full pipeline's
// picture exactly, and a draw given the wrong lean pipeline does not.
TEST(HudTextGl, LeanTextPipelinesMatchTheFullOne)
{
    if (!test::glDisplayAvailable())
        GTEST_SKIP() << "no display with an OpenGL 4.1 core context";
    constexpr int kW = 1280;
    constexpr int kH = 720;
    FaceGuard guard;
    Window window(kW, kH, "tevak2 lean text test", false, true, false);
    ASSERT_EQ(window.fbWidth, kW);
    ASSERT_EQ(window.fbHeight, kH);
    std::unique_ptr<rhi::Device> device = rhi::createDevice(rhi::Backend::gl, {window.handle, kW, kH});
    ASSERT_NE(device, nullptr);
    HudRenderer hud;
    ASSERT_TRUE(hud.init(*device));
    TextRenderer& text = hud.textRenderer;
    // An empty lean handle falls back to the full pipeline, and the comparison below would then
    // compare the full picture with itself.
    ASSERT_NE(text.unshrunkPipeline.id, 0u);
    ASSERT_NE(text.shrunkPipeline.id, 0u);
    const rhi::PipelineHandle unshrunk = text.unshrunkPipeline;
    const rhi::PipelineHandle shrunk = text.shrunkPipeline;

    struct Line {
        TextFace face;
        float size;
        glm::vec4 colour;
    };
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 dark{0.1f, 0.1f, 0.15f, 0.9f};
    const Line lines[] = {
        {TextFace::Sans, 0.8f, white},     {TextFace::Sans, 1.0f, dark},      {TextFace::Sans, 2.5f, white},
        {TextFace::Tevak, 2.0f, white},    {TextFace::TevakTitle, 3.0f, dark}, {TextFace::Pixel, 1.5f, white},
        {TextFace::Sans, 7.5f, white},     {TextFace::Sans, 9.0f, dark},      {TextFace::Tevak, 10.0f, white},
        {TextFace::TevakTitle, 8.0f, white}, {TextFace::Pixel, 9.0f, white},
        // Shrunk, though less than twice: a wrong pixel scale would take these as whole.
        {TextFace::Sans, 5.0f, white},     {TextFace::Pixel, 4.0f, dark},
    };
    int picked[3] = {};
    // Draws through whatever handles the text renderer holds at that moment, so the test changes
    // pipelines by assigning those fields between calls.
    auto frame = [&]() {
        HudTextFrame f{kW, kH, std::vector<uint8_t>(static_cast<size_t>(kW) * kH * 3)};
        device->beginFrame(kW, kH);
        device->beginPass({}, true, true, {0.35f, 0.55f, 0.75f, 1.0f});
        hud.begin(kW, kH, kW, kH);
        float y = 4.0f;
        for (const Line& l : lines) {
            TextRenderer::setFace(l.face);
            // The odd offsets put each line at a different fraction of a pixel, so the match is
            // tried at many sampling positions and not on whole pixels alone.
            hud.text(6.0f + y * 0.37f, y + 0.3f, l.size, l.colour, "Tevak 2: AV To fly, 1234 quick brown W");
            y += l.size * 9.5f + 3.0f;
        }
        device->readbackBackbuffer(kW, kH, f.px.data());
        device->endPass(device->currentEncoder());
        device->endFrame();
        window.swapBuffers();
        return f.px;
    };
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        // Counts bytes, so one pixel can add up to three to the result.
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    };

    // Which pipelines the frame's draws take, through the renderer's own choice.
    for (const Line& l : lines) {
        const Face& f = l.face == TextFace::Sans          ? sansFace()
                        : l.face == TextFace::Tevak       ? tevakFace()
                        : l.face == TextFace::TevakTitle  ? tevakTitleFace()
                                                          : pixelFace();
        const Glyph& g = f.glyphs['T' - 32];
        // Atlas texels per screen pixel, worked out from one glyph. With 56 texels to the em and a
        // scale of 8.8, Sans at 7.5 gives about 0.85 and is unshrunk, while at 5 it gives about
        // 1.27 and is shrunk.
        const float span = g.w / (g.quadW * f.scale * l.size);
        ++picked[static_cast<int>(TextRenderer::samplingFor(span, span))];
    }
    // Together these floors ask for a lean pipeline on at least 11 of the 13 lines, so the exact
    // match below cannot pass just because the full pipeline drew nearly everything.
    EXPECT_GE(picked[static_cast<int>(TextRenderer::Sampling::Unshrunk)], 4);
    EXPECT_GE(picked[static_cast<int>(TextRenderer::Sampling::Shrunk)], 7);

    const std::vector<uint8_t> lean = frame();
    // With both handles empty, each draw falls back to the full pipeline, which gives the
    // reference picture.
    text.unshrunkPipeline = {};
    text.shrunkPipeline = {};
    const std::vector<uint8_t> full = frame();
    int ink = 0;
    // The threshold lies above the background's brightest channel, 0.75 * 255 = 191, so background
    // pixels do not count as ink.
    for (size_t i = 0; i < full.size(); i += 3)
        ink += full[i] > 200 && full[i + 1] > 200 && full[i + 2] > 200 ? 1 : 0;
    ASSERT_GT(ink, 20000) << "the lines should draw";
    EXPECT_EQ(differing(lean, full), 0);

    // Each lean pipeline given the other's draws loses what it left out.
    text.unshrunkPipeline = shrunk;
    EXPECT_GT(differing(frame(), full), 1000) << "large text through the four-sample pipeline";
    text.unshrunkPipeline = unshrunk;
    text.shrunkPipeline = unshrunk;
    EXPECT_GT(differing(frame(), full), 1000) << "small text through the one-sample pipeline";
    // Puts the renderer's own handles back before it is destroyed.
    text.shrunkPipeline = shrunk;
}

// The skin avatar stands as a figure: the body under the head, the arms beside the body from its shoulders, the legs
// under it side by side; each part's overlay layer covers exactly its base, in both models and from both sides.
TEST_F(HudRecording, SkinAvatarPartsStandTogetherAndOverlaysCoverTheirBase)
{
    Texture skin;
    skin.create2D(dev, 64, 64, nullptr, true);
    struct Box {
        float x0, y0, x1, y1;
    };
    for (const bool slim : {false, true})
        for (const bool back : {false, true}) {
            SCOPED_TRACE(testing::Message() << (slim ? "slim" : "classic") << (back ? " back" : " front"));
            dev.clear();
            const float x = 100.0f, y = 50.0f, s = 2.0f;
            hud.skinAvatar(skin, slim, x, y, s, back);
            // Six parts, each drawn as base and overlay. The even records are the bases, which the
            // indices further down rely on.
            ASSERT_EQ(dev.draws.size(), 12u);
            std::vector<Box> boxes;
            for (const DrawRecord& d : dev.draws) {
                ASSERT_EQ(d.vertices.size(), 24u);
                // Starts inside out, so the first vertex sets all four edges.
                Box b{1e9f, 1e9f, -1e9f, -1e9f};
                for (size_t i = 0; i < 24; i += 4) {
                    b.x0 = std::min(b.x0, d.vertices[i]);
                    b.y0 = std::min(b.y0, d.vertices[i + 1]);
                    b.x1 = std::max(b.x1, d.vertices[i]);
                    b.y1 = std::max(b.y1, d.vertices[i + 1]);
                }
                boxes.push_back(b);
            }
            // Base then overlay: head, body, one arm, the other, one leg, the other.
            for (size_t k = 0; k < 12; k += 2) {
                EXPECT_EQ(boxes[k].x0, boxes[k + 1].x0) << "part " << k / 2;
                EXPECT_EQ(boxes[k].y0, boxes[k + 1].y0) << "part " << k / 2;
                EXPECT_EQ(boxes[k].x1, boxes[k + 1].x1) << "part " << k / 2;
                EXPECT_EQ(boxes[k].y1, boxes[k + 1].y1) << "part " << k / 2;
            }
            const Box head = boxes[0], body = boxes[2], armA = boxes[4], armB = boxes[6], legA = boxes[8],
                      legB = boxes[10];
            // Slim arms are 3 skin pixels wide and classic ones 4. The head starts one arm's width
            // in, so at scale 2 it spans x from 106 to 122 for slim and from 108 to 124 for
            // classic.
            const float arm = (slim ? 3.0f : 4.0f) * s;
            EXPECT_EQ(head.y0, y);
            EXPECT_EQ(head.x0, x + arm);
            EXPECT_EQ(head.x1 - head.x0, 8 * s);
            EXPECT_EQ(body.y0, head.y1);
            EXPECT_EQ(body.x0, head.x0);
            EXPECT_EQ(body.x1, head.x1);
            EXPECT_EQ(body.y1 - body.y0, 12 * s);
            EXPECT_EQ(armA.x1, body.x0);
            EXPECT_EQ(armB.x0, body.x1);
            // Both arms hang from the top of the body to its lower edge and touch its sides,
            // whichever of them is drawn first.
            for (const Box& a : {armA, armB}) {
                EXPECT_EQ(a.y0, body.y0);
                EXPECT_EQ(a.y1, body.y1);
                EXPECT_EQ(a.x1 - a.x0, arm);
            }
            EXPECT_EQ(legA.x0, body.x0);
            // The legs meet without a gap or overlap, and their outer edges are those of the body,
            // so together they are exactly as wide as it.
            EXPECT_EQ(legA.x1, legB.x0);
            EXPECT_EQ(legB.x1, body.x1);
            for (const Box& l : {legA, legB}) {
                EXPECT_EQ(l.y0, body.y1);
                EXPECT_EQ(l.y1 - l.y0, 12 * s);
            }
        }
}

// Light text is told by its perceived brightness: a pale blue needs the outline as white does, a dim olive does not;
// and a box with room for one line shows one line, elided.
TEST_F(HudRecording, OutlineFollowsPerceivedBrightnessAndAOneLineBoxShowsOneLine)
{
    TextRenderer::setFace(TextFace::Sans);
    // A plain average would not do: (0.35, 0.5, 0.2) averages 0.35 and gets no outline, while (0,
    // 0.62, 0.3) averages about 0.31 and does. Green weighs more than the other channels, and full
    // blue alone stays dark.
    const struct {
        glm::vec4 colour;
        float outline;
    } cases[] = {
        {{0.3f, 0.5f, 1.0f, 1}, 0.6f}, {{0.35f, 0.5f, 0.2f, 1}, 0.0f}, {{1.0f, 0.4f, 0.0f, 1}, 0.6f},
        {{0.0f, 0.0f, 1.0f, 1}, 0.0f}, {{0.0f, 0.6f, 0.1f, 1}, 0.0f}, {{0.0f, 0.62f, 0.3f, 1}, 0.6f},
    };
    for (const auto& c : cases) {
        dev.clear();
        hud.text(0, 0, 1, c.colour, "Tevak");
        ASSERT_FALSE(dev.draws.empty());
        EXPECT_EQ(dev.draws.back().uniforms.at("uOutline").a, c.outline)
            << c.colour.r << " " << c.colour.g << " " << c.colour.b;
    }

    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    const float w = TextRenderer::measure("one two three", 1.0f) + 1.0f;
    dev.clear();
    // A height of 13 holds one line of 12 units but not a second, although the text would fill
    // several.
    hud.textBox(100, 200, w, 13, 1.0f, {1, 1, 1, 1}, text, false);
    EXPECT_EQ(dev.draws.size(), 1u) << "one line's room";
}

// The HUD is 720 units high and as wide as the framebuffer's aspect; the layout
// size is the window's, or the HUD's own where the window gives none.
TEST_F(HudRecording, BeginSizesTheHudByTheFramebufferAndTheLayoutByTheWindow)
{
    struct Case {
        int fbW, fbH, layoutW, layoutH;
        glm::vec2 size, layout;
    };
    // 1280 by 960 has the aspect 4:3, so the width is 720 * 4 / 3 = 960. Without a framebuffer the
    // aspect 1.7778 is used. The last case shows that width and height of the layout fall back
    // separately: 0 becomes the HUD's 1280 while 300 is kept.
    const Case cases[] = {
        {2560, 1440, 1280, 720, {1280.0f, 720.0f}, {1280.0f, 720.0f}},
        {1280, 960, 640, 480, {960.0f, 720.0f}, {640.0f, 480.0f}},
        {0, 0, 0, 0, {720.0f * 1.7778f, 720.0f}, {720.0f * 1.7778f, 720.0f}},
        {1280, 720, 0, 300, {1280.0f, 720.0f}, {1280.0f, 300.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fbW) + "x" + std::to_string(c.fbH));
        hud.begin(c.fbW, c.fbH, c.layoutW, c.layoutH);
        EXPECT_FLOAT_EQ(hud.size().x, c.size.x);
        EXPECT_FLOAT_EQ(hud.size().y, c.size.y);
        EXPECT_FLOAT_EQ(hud.layoutSize().x, c.layout.x);
        EXPECT_FLOAT_EQ(hud.layoutSize().y, c.layout.y);
        // The top-left corner of the HUD space is the viewport's, (width, 720) its bottom-right.
        const glm::vec4 topLeft = hud.projection * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const glm::vec4 bottomRight = hud.projection * glm::vec4(hud.size().x, 720.0f, 0.0f, 1.0f);
        EXPECT_NEAR(topLeft.x, -1.0f, 1e-6f);
        EXPECT_NEAR(topLeft.y, 1.0f, 1e-6f);
        EXPECT_NEAR(bottomRight.x, 1.0f, 1e-5f);
        EXPECT_NEAR(bottomRight.y, -1.0f, 1e-6f);
    }
    EXPECT_TRUE(dev.draws.empty()) << "begin touches no device";
}

TEST(TextLayout, ElideAtAPrefixAndItsDotsKeepsThatPrefix)
{
    FaceGuard guard;
    TextRenderer::setFace(TextFace::Sans);
    const std::string title = "Options and more options";
    for (size_t keep = 1; keep < title.size(); ++keep) {
        const std::string cut = title.substr(0, keep) + "...";
        // The limit is the measured width of the wanted result itself, so a running sum in elide
        // that rounded differently from measure would drop a letter here.
        const std::string e = TextRenderer::elide(title, TextRenderer::measure(cut, 1.0f), 1.0f);
        // Near the end the dots can be wider than the letters they replace, so the whole title may
        // fit the limit and is then the right answer.
        EXPECT_TRUE(e == title || e.size() >= cut.size()) << keep << ": " << e;
    }
}
