// Screenshots, world thumbnails and picture textures.

#include "support/TempDir.h"
#include "render/Screenshots.h"
#include "render/Texture.h"

#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace tevak2;
using rendertest::RecordingDevice;
namespace fs = std::filesystem;

namespace {

using testsupport::freshTempDir;

// Thumbnails are written in the background, so a test must wait here before it looks at the
// folder. The loop polls for up to 2000 x 5 ms, about ten seconds.
void waitForThumbnails()
{
    for (int i = 0; i < 2000 && thumbnailWritesInFlight() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A fatal assertion leaves only this helper, so after a timeout the calling test still goes on
    // to its own checks.
    ASSERT_EQ(thumbnailWritesInFlight(), 0);
}

} // namespace

TEST(Thumbnail, ScalesToAFixedWidthByNearestSampling)
{
    struct Case {
        int w, h, rows;
    };
    // The width is always 384 and the height follows the source: 720 x 384 / 1280 = 216 and 720 x
    // 384 / 540 = 512. For 1000 x 1 the division gives 0, and the result is held at one row.
    for (const Case& c : {Case{1280, 720, 216}, Case{540, 720, 512}, Case{1000, 1, 1}}) {
        std::vector<uint8_t> rgb(static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 3);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)) * 3];
                // Each pixel stores its own coordinates, so the output reveals which source pixel
                // was taken. Red holds the low byte of x and blue the rest, because x goes past
                // 255.
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = static_cast<uint8_t>(x >> 8);
            }
        }
        int rows = 0;
        const std::vector<uint8_t> out = scaleToThumbnail(rgb, c.w, c.h, rows);
        ASSERT_EQ(rows, c.rows);
        ASSERT_EQ(out.size(), static_cast<size_t>(rows) * 384 * 3);
        // The last row and column come from the source rows and columns the rule names.
        const int i = rows - 1, j = 383;
        // For 1280 x 720 this gives row 720 x 215 / 216 = 716 and column 383 x 1280 / 384 = 1276,
        // both rounded down. The column is then read back as red 252 and blue 4.
        const int sy = c.h * i / rows, sx = j * c.w / 384;
        const uint8_t* p = &out[(static_cast<size_t>(i) * 384 + j) * 3];
        EXPECT_EQ(p[0], static_cast<uint8_t>(sx));
        EXPECT_EQ(p[1], static_cast<uint8_t>(sy));
        EXPECT_EQ(p[2], static_cast<uint8_t>(sx >> 8));
    }
}

TEST(Thumbnail, ConcurrentWritesInQuickSuccessionLeaveOneWholePicture)
{
    const fs::path dir = freshTempDir("tevak2_thumbnails");
    for (int round = 0; round < 4; ++round) {
        // Two writers aim at the same file at nearly the same time. Either may finish last, so
        // both colours are accepted below, but not a mixture.
        for (uint8_t colour : {uint8_t(40), uint8_t(200)}) {
            std::vector<uint8_t> frame(1280u * 720u * 3u, colour);
            writeThumbnailDetached(dir.string(), std::move(frame), 1280, 720);
        }
        waitForThumbnails();
        int w = 0, h = 0, n = 0;
        stbi_uc* px = stbi_load((dir / "snapshot.png").string().c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        EXPECT_EQ(w, 384);
        EXPECT_EQ(h, 216);
        const uint8_t first = px[0];
        EXPECT_TRUE(first == 40 || first == 200);
        // Each frame has a single colour, so one differing byte means that parts of two pictures
        // ended up in the file.
        size_t mixed = 0;
        for (int k = 0; k < w * h * 3; ++k)
            mixed += px[k] != first;
        EXPECT_EQ(mixed, 0u);
        stbi_image_free(px);
        // The temporary file must be gone once the writers are done.
        EXPECT_FALSE(fs::exists(dir / "snapshot.png.tmp"));
    }
}

TEST(Thumbnail, CaptureReadsTheBackBufferAndIgnoresEmptyFrames)
{
    const fs::path dir = freshTempDir("tevak2_capture_snapshot");
    RecordingDevice device;
    device.readbackValue = 77;
    captureWorldSnapshot(device, dir.string(), 0, 720);
    // Waiting first makes the next check meaningful: the file is absent because nothing was
    // written, not because a writer is still busy.
    waitForThumbnails();
    EXPECT_FALSE(fs::exists(dir / "snapshot.png"));
    captureWorldSnapshot(device, dir.string(), 640, 480);
    waitForThumbnails();
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load((dir / "snapshot.png").string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    // 480 x 384 / 640 = 288, and the pixel carries the value the device was told to read back.
    EXPECT_EQ(h, 288);
    EXPECT_EQ(px[0], 77);
    stbi_image_free(px);
}

TEST(Screenshot, LogsOnlyAWrittenFile)
{
    const fs::path dir = freshTempDir("tevak2_screenshot");
    RecordingDevice device;
    testing::internal::CaptureStderr();
    // The parent folder does not exist and is not created, so the write fails, and it must not
    // claim success in the log.
    EXPECT_FALSE(writeScreenshot(device, (dir / "missing" / "shot.png").string(), 64, 32));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(writeScreenshot(device, (dir / "shot.png").string(), 64, 32));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("wrote screenshot " + (dir / "shot.png").string() + " (64x32)"),
              std::string::npos);
}

TEST(ImageTexture, SizeLimitMissingFileAndSuccess)
{
    const fs::path dir = freshTempDir("tevak2_image_texture");
    std::vector<uint8_t> big(512u * 512u * 4u, 255);
    ASSERT_TRUE(stbi_write_png((dir / "big.png").string().c_str(), 512, 512, 4, big.data(), 512 * 4));
    RecordingDevice device;
    Texture tex;

    testing::internal::CaptureStderr();
    // The picture is 512 wide against a limit of 256. It is refused without a message, unlike a
    // missing file, and the texture stays without a handle.
    EXPECT_FALSE(loadImageTexture(device, tex, (dir / "big.png").string(), true, 256));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(tex.handle.id, 0u);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadImageTexture(device, tex, (dir / "none.png").string(), false, 0));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[warn]  failed to load image"), std::string::npos);

    // The limit is inclusive: a 512 picture passes a limit of 512. The same Texture object can be
    // used again after the two failed loads.
    EXPECT_TRUE(loadImageTexture(device, tex, (dir / "big.png").string(), false, 512));
    EXPECT_EQ(tex.width, 512);
    EXPECT_NE(tex.handle.id, 0u);
}
