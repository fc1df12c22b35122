// The PNG writer: exact bytes of the smallest image, the stored-block layout of
// the stream, and a round trip through an independent decoder.
#include "png.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

struct ScratchDir {
    std::string path;
    ScratchDir()
    {
        char t[] = "/tmp/tevak8-png-XXXXXX";
        path = mkdtemp(t) ? t : "";
    }
    ~ScratchDir() { system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const char* name) const { return path + "/" + name; }
};

std::vector<uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t be32(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// Bitwise CRC-32, written apart from the writer's table so the two check each other.
uint32_t crc_bitwise(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

FB filled(int w, int h, uint32_t seed)
{
    FB fb;
    fb_init(fb, w, h);
    std::mt19937 rng(seed);
    for (uint32_t& p : fb.px) p = rng();  // alpha bits too: the file must still be opaque
    return fb;
}

// The stored blocks of the IDAT stream of a file with one IDAT chunk.
struct Stream {
    std::vector<uint32_t> lengths;
    std::vector<uint8_t> finals;
    size_t trailing = 0;  // bytes after the last block
};

Stream parse_stream(const std::vector<uint8_t>& file)
{
    Stream s;
    uint32_t len = be32(&file[33]);
    const uint8_t* z = &file[41];
    size_t pos = 2;
    while (pos + 5 <= len) {
        uint8_t head = z[pos];
        uint32_t n = z[pos + 1] | z[pos + 2] << 8;
        uint32_t nn = z[pos + 3] | z[pos + 4] << 8;
        EXPECT_EQ(n ^ 0xFFFFu, nn);
        s.lengths.push_back(n);
        s.finals.push_back(head);
        pos += 5 + n;
        if (head & 1) break;
    }
    s.trailing = len - pos;
    return s;
}

TEST(Tevak8Png, OneBlackPixelIsSeventyThreeBytes)
{
    ScratchDir dir;
    FB fb;
    fb_init(fb, 1, 1);
    fb.px[0] = 0xFF000000u;
    ASSERT_TRUE(fb_save_png(fb, dir.file("one.png").c_str()));
    std::vector<uint8_t> f = read_all(dir.file("one.png"));
    ASSERT_EQ(f.size(), 73u);
    const uint8_t head[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                            0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), f.begin()));
    EXPECT_EQ(be32(&f[29]), crc_bitwise(&f[12], 17));
    EXPECT_EQ(be32(&f[33]), 16u);
    const uint8_t stream[] = {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0, 0, 0, 0, 0xFF, 0x01, 0x04, 0x01, 0x00};
    EXPECT_TRUE(std::equal(std::begin(stream), std::end(stream), f.begin() + 41));
    EXPECT_EQ(be32(&f[57]), crc_bitwise(&f[37], 20));
    const uint8_t tail[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(std::begin(tail), std::end(tail), f.begin() + 61));
}

TEST(Tevak8Png, StoredBlocksAreFullButTheLastAndNoneIsEmpty)
{
    struct {
        int w, h;
        size_t blocks;
        uint32_t last;
    } cases[] = {
        {960, 540, 32, 42555},  // 2,074,140 raw bytes
        {64, 510, 2, 65535},    // exactly two full blocks: the second is the final one
        {3, 1, 1, 13},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        FB fb = filled(c.w, c.h, 1);
        std::string path = dir.file("blocks.png");
        ASSERT_TRUE(fb_save_png(fb, path.c_str()));
        std::vector<uint8_t> f = read_all(path);
        Stream s = parse_stream(f);
        ASSERT_EQ(s.lengths.size(), c.blocks) << c.w << "x" << c.h;
        for (size_t i = 0; i + 1 < s.lengths.size(); ++i) {
            EXPECT_EQ(s.lengths[i], 65535u);
            EXPECT_EQ(s.finals[i], 0);
        }
        EXPECT_EQ(s.lengths.back(), c.last);
        EXPECT_EQ(s.finals.back(), 1);
        EXPECT_EQ(s.trailing, 4u);  // only the Adler-32 follows
        uint32_t idat = be32(&f[33]);
        EXPECT_EQ(be32(&f[41 + idat]), crc_bitwise(&f[37], idat + 4));
    }
}

TEST(Tevak8Png, DecodesToTheFramebufferWithOpaqueAlpha)
{
    ScratchDir dir;
    FB fb = filled(97, 41, 7);
    std::string path = dir.file("round.png");
    ASSERT_TRUE(fb_save_png(fb, path.c_str()));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 97);
    EXPECT_EQ(h, 41);
    EXPECT_EQ(n, 4);
    int wrong = 0;
    for (int i = 0; i < w * h; ++i) {
        uint32_t p = fb.px[i];
        const unsigned char* d = px + 4 * i;
        wrong += d[0] != (p >> 16 & 255) || d[1] != (p >> 8 & 255) || d[2] != (p & 255) || d[3] != 255;
    }
    EXPECT_EQ(wrong, 0);
    stbi_image_free(px);
}

TEST(Tevak8Png, AnUnopenablePathFailsAndCreatesNothing)
{
    ScratchDir dir;
    FB fb = filled(4, 4, 3);
    EXPECT_FALSE(fb_save_png(fb, dir.file("missing/shot.png").c_str()));
    EXPECT_FALSE(fb_save_png(fb, dir.path.c_str()));  // a folder cannot be replaced by the image
    EXPECT_EQ(system(("test -z \"$(ls -A '" + dir.path + "')\"").c_str()), 0);
}

// A write that fails halfway (the file-size limit is hit) reports failure and leaves
// the old picture at the path untouched, with no half-written file beside it.
TEST(Tevak8Png, AFailedWriteKeepsTheOldFile)
{
    ScratchDir dir;
    std::string path = dir.file("kept.png");
    FB small = filled(8, 8, 5);
    ASSERT_TRUE(fb_save_png(small, path.c_str()));
    std::vector<uint8_t> before = read_all(path);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        FB big = filled(960, 540, 6);
        _exit(fb_save_png(big, path.c_str()) ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    EXPECT_EQ(read_all(path), before);
    EXPECT_EQ(access((path + ".tmp").c_str(), F_OK), -1);
}

}  // namespace
