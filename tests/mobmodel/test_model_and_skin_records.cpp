// Every finished box model of every kind and variant, written out as one row per
// distinct model with a hash of all its parts, so a moved box, a changed colour,
// flag or pivot anywhere shows as the model it belongs to; and how a skin picture
// is read into the model it dresses.

#include "block/EntityType.h"
#include "mobmodel/MobModel.h"
#include "player/PlayerSkin.h"
#include "support/RecordedText.h"

#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tevak2::mob_model_rows {

struct PartHash {
    uint64_t h = 1469598103934665603ull;
    void word(int64_t w)
    {
        for (int i = 0; i < 8; ++i)
            h = (h ^ static_cast<uint8_t>(w >> (i * 8))) * 1099511628211ull;
    }
    // Quarter-millimetre steps: stable across builds, fine enough for any real edit.
    void real(float f) { word(std::lround(static_cast<double>(f) * 4096.0)); }
    void vec(const glm::vec3& v)
    {
        real(v.x);
        real(v.y);
        real(v.z);
    }
    void part(const Part& p)
    {
        vec(p.center);
        vec(p.size);
        vec(p.color);
        vec(p.accent);
        word(p.swing);
        word(p.pattern);
        word(p.textured);
        word(p.texture);
        word(p.untexturedOnly);
        word(static_cast<int>(p.role));
        real(p.pitch);
        real(p.yaw);
        real(p.roll);
        word(p.eye);
        word(p.foot);
        word(p.detail);
        word(p.round);
        word(p.hasPivot);
        vec(p.pivot);
        word(p.head);
        vec(p.headPivot);
    }
};

std::string hex(uint64_t h)
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The bounds of a model, so a row says roughly what moved as well as that it did.
std::string bounds(const std::vector<Part>& parts)
{
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Part& p : parts) {
        lo = glm::min(lo, p.center - p.size * 0.5f);
        hi = glm::max(hi, p.center + p.size * 0.5f);
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "x %.3f..%.3f y %.3f..%.3f z %.3f..%.3f", lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    return buf;
}

TEST(MobModelRecords, EveryKindAndVariantBuildsItsRecordedModel)
{
    std::ostringstream out;
    // One past the last kind and the top of the byte have no model.
    for (int t = 0; t <= static_cast<int>(EntityType::COUNT); ++t) {
        std::set<const std::vector<Part>*> seen;
        for (int v = 0; v < 256; ++v) {
            const std::vector<Part>& parts = partsFor(static_cast<EntityType>(t), static_cast<uint8_t>(v));
            if (!seen.insert(&parts).second)
                continue;
            PartHash h;
            int heads = 0, roles[5] = {0, 0, 0, 0, 0};
            for (const Part& p : parts) {
                h.part(p);
                heads += p.head;
                ++roles[static_cast<int>(p.role) % 5];
            }
            out << "type " << t << " variant " << v << ": " << parts.size() << " parts, " << heads << " turn with the head, roles "
                << roles[0] << "/" << roles[1] << "/" << roles[2] << "/" << roles[3] << "/" << roles[4];
            if (!parts.empty())
                out << ", " << bounds(parts);
            out << ", " << hex(h.h) << "\n";
        }
    }
    EXPECT_TRUE(partsFor(static_cast<EntityType>(255), 0).empty());
    testsupport::expectMatchesRecord("mob_model_parts", out.str());
}

// The slime cube at the edges the split slimes use, and the order of the turns of a part.
TEST(MobModelRecords, SlimesOfEveryEdgeAndPartRotations)
{
    std::ostringstream out;
    for (const float edge : {0.25f, 0.5f, 1.0f, 2.0f, 4.0f}) {
        PartHash h;
        const std::vector<Part> parts = slimeParts(edge);
        for (const Part& p : parts)
            h.part(p);
        out << "slime " << edge << ": " << parts.size() << " parts, " << bounds(parts) << ", " << hex(h.h) << "\n";
    }
    const float turns[][3] = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}, {0.3f, -0.7f, 1.1f}, {-1.2f, 0.4f, -0.2f}};
    for (const auto& a : turns) {
        Part p;
        p.pitch = a[0];
        p.yaw = a[1];
        p.roll = a[2];
        const glm::mat4 m = partRotation(p);
        char buf[200];
        std::snprintf(buf, sizeof buf, "turn %.1f %.1f %.1f: %.4f %.4f %.4f / %.4f %.4f %.4f / %.4f %.4f %.4f\n", a[0],
                      a[1], a[2], m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
        out << buf;
    }
    testsupport::expectMatchesRecord("mob_model_slimes_and_turns", out.str());
}

// Which pixels decide the slim arms: each of the probe pixels and its neighbours alone,
// in both layouts, and the sizes that are refused.
TEST(PlayerSkinRecords, TheSlimProbeAndTheSizesASkinMayHave)
{
    std::ostringstream out;
    for (const int h : {64, 32}) {
        std::vector<uint8_t> rgba(static_cast<size_t>(64) * 64 * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 64; ++x)
                if (!(x >= 50 && y >= 16 && y < 32))
                    rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 3] = 255;
        out << "height " << h << " probe clear: " << PlayerSkin::likelySlim(rgba.data(), 64, h) << "\n";
        for (int y = 16; y < 32; ++y) {
            out << "height " << h << " row " << y << ":";
            for (int x = 50; x < 64; ++x) {
                uint8_t& a = rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 3];
                a = 1;
                PlayerSkin skin;
                std::string error = "stale";
                EXPECT_TRUE(PlayerSkin::fromRgba(rgba.data(), 64, h, skin, &error));
                EXPECT_TRUE(error.empty());
                const bool slim = PlayerSkin::likelySlim(rgba.data(), 64, h);
                EXPECT_EQ(skin.model == PlayerSkin::Model::Slim, slim) << x << "," << y;
                out << (slim ? " s" : " c");
                a = 0;
            }
            out << "\n";
        }
    }
    std::vector<uint8_t> blank(static_cast<size_t>(64) * 66 * 4, 0);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {64, 64}, {64, 32}, {63, 64}, {65, 64}, {64, 31}, {64, 33}, {64, 63}, {64, 65}, {32, 32}, {0, 0}}) {
        PlayerSkin skin;
        std::string error;
        const bool read = PlayerSkin::fromRgba(blank.data(), w, h, skin, &error);
        out << "size " << w << "x" << h << ": slim " << PlayerSkin::likelySlim(blank.data(), w, h) << " read " << read
            << " " << error << "\n";
    }
    PlayerSkin skin;
    std::string error;
    out << "no pixels: slim " << PlayerSkin::likelySlim(nullptr, 64, 64) << " read "
        << PlayerSkin::fromRgba(nullptr, 64, 64, skin, &error) << " " << error << "\n";
    testsupport::expectMatchesRecord("player_skin_probe", out.str());
}

} // namespace tevak2::mob_model_rows
