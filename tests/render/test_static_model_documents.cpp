/*
 * Writes small glTF and GLB files to a temporary directory and checks which of them
 * loadStaticModel accepts. The first test varies the material list and node graph of a text
 * document and looks at the result alone. The second wraps JSON from glbTriangle in a container
 * built by glbFile, damages one loading stage per case, and matches the captured stderr against
 * the warning of that stage. Buffer files named by the JSON must be on disk before the cases run.
 */
#include "support/TempDir.h"
#include "render/StaticModelRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// One triangle, with the material list and the node graph spliced in per case.
std::string triangleDocument(const std::string& material, const std::string& materials, const std::string& nodes)
{
    // The pieces are spliced in raw: `material` lands inside the primitive and must bring its own
    // leading comma, `materials` is the inside of an array, and `nodes` is a whole array with its
    // brackets. The 36 bytes are three vertices of three 4-byte floats.
    return R"({"asset": {"version": "2.0"},
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0})" +
           material + R"(}]}],
  "materials": [)" + materials + R"(],
  "nodes": )" + nodes + "}";
}

// A document whose references point nowhere, or whose nodes do not form a forest, is refused before it is read.
TEST(StaticModelDocuments, BrokenReferencesAndSharedChildrenAreRefused)
{
    const std::string oneMaterial = R"({"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]}})";
    const std::string forest = R"([{"mesh": 0, "children": [1]}, {}])";
    // Indices are tested at the first invalid value: material 1 when one exists, child 2 when
    // there are two nodes. The shared child is in range for both parents, so the double parentage
    // is its sole defect.
    const struct {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        {"plain", triangleDocument("", "", forest), true},
        {"material 0 of 1", triangleDocument(R"(, "material": 0)", oneMaterial, forest), true},
        {"material 1 of 1", triangleDocument(R"(, "material": 1)", oneMaterial, forest), false},
        {"material 0 of none", triangleDocument(R"(, "material": 0)", "", forest), false},
        {"child with two parents", triangleDocument("", "", R"([{"mesh": 0, "children": [1]}, {}, {"children": [1]}])"),
         false},
        {"child out of range", triangleDocument("", "", R"([{"mesh": 0, "children": [2]}, {}])"), false},
    };
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_static_docs");
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = (dir / ("doc" + std::to_string(n++) + ".gltf")).string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(path) << c.text;
        StaticModel model;
        EXPECT_EQ(loadStaticModel(path, model), c.loads) << c.name;
    }
    std::filesystem::remove_all(dir);
}

// A binary glTF: the 12-byte header, the JSON chunk padded with spaces and,
// when `bin` is given, the BIN chunk; `lengthSlack` is added to the header's total.
std::vector<uint8_t> glbFile(std::string json, const std::vector<uint8_t>* bin, uint32_t lengthSlack = 0,
                             uint32_t binType = 0x004E4942u)
{
    // GLB chunks are aligned to 4 bytes, and trailing spaces leave the JSON's meaning alone. The
    // 10 characters of the broken JSON case become 12. The BIN bytes get no padding, so callers
    // pass a multiple of 4.
    while (json.size() % 4 != 0)
        json += ' ';
    std::vector<uint8_t> out;
    // Writes the low byte first on any host, as GLB requires: 0x46546C67 comes out as 67 6C 54 46,
    // the letters "glTF".
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // Taken after the padding, since the header counts it. A 36-byte BIN chunk adds 44 with its
    // own 8-byte header.
    const size_t total = 12 + 8 + json.size() + (bin ? 8 + bin->size() : 0);
    u32(0x46546C67u);
    u32(2);
    u32(static_cast<uint32_t>(total) + lengthSlack);
    u32(static_cast<uint32_t>(json.size()));
    u32(0x4E4F534Au);
    out.insert(out.end(), json.begin(), json.end());
    if (bin) {
        u32(static_cast<uint32_t>(bin->size()));
        u32(binType);
        out.insert(out.end(), bin->begin(), bin->end());
    }
    return out;
}

// One triangle whose 36 position bytes are buffer 0, given by `buffer`.
std::string glbTriangle(const std::string& buffer, const std::string& nodes = R"([{"mesh": 0}])")
{
    // `buffer` is a complete JSON object; one without a uri refers to the BIN chunk.
    return R"({"asset": {"version": "2.0"}, "buffers": [)" + buffer + R"(],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}], "nodes": )" +
           nodes + "}";
}

// Each loading step that fails says so in its own line: the container and its
// JSON, the buffers the JSON names, the document's references, the meshes.
TEST(StaticModelDocuments, EachFailedStepLogsItsOwnLine)
{
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::vector<uint8_t> positions(sizeof corners);
    std::memcpy(positions.data(), corners, sizeof corners);
    // Two of the three vertices, 12 bytes short of the declared 36.
    const std::vector<uint8_t> shortBin(positions.begin(), positions.begin() + 24);
    const std::string fromBin = R"({"byteLength": 36})";
    const std::string good = glbTriangle(fromBin);
    std::vector<uint8_t> badMagic = glbFile(good, &positions);
    badMagic[0] = 'X';
    // A null `line` means the model must load. Apart from its defect, each failing row is well
    // formed, so it gets as far as the stage it names. The short data uri holds 12 base64
    // characters, which is 9 bytes.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line; // the warning, or nothing when the model loads
    } cases[] = {
        {"triangle in the BIN chunk", glbFile(good, &positions), nullptr},
        {"no glTF magic", badMagic, "parse failed"},
        {"header longer than the file", glbFile(good, &positions, 4), "parse failed"},
        {"second chunk not BIN", glbFile(good, &positions, 0, 0x12345678u), "parse failed"},
        {"JSON chunk not JSON", glbFile("{\"asset\": ", &positions), "parse failed"},
        {"BIN chunk shorter than the buffer", glbFile(good, &shortBin), "load_buffers failed"},
        {"buffer without uri and no BIN chunk", glbFile(good, nullptr), "load_buffers failed"},
        {"buffer file missing", glbFile(glbTriangle(R"({"byteLength": 36, "uri": "missing.bin"})"), nullptr),
         "load_buffers failed"},
        {"buffer file too short", glbFile(glbTriangle(R"({"byteLength": 36, "uri": "short.bin"})"), nullptr),
         "load_buffers failed"},
        {"buffer file whole", glbFile(glbTriangle(R"({"byteLength": 36, "uri": "whole.bin"})"), nullptr), nullptr},
        {"buffer file named with an escape",
         glbFile(glbTriangle(R"({"byteLength": 36, "uri": "whole%20part.bin"})"), nullptr), nullptr},
        {"data uri too short",
         glbFile(glbTriangle(R"({"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAA"})"),
                 nullptr),
         "load_buffers failed"},
        {"node with two parents",
         glbFile(glbTriangle(fromBin, R"([{"mesh": 0, "children": [1]}, {}, {"children": [1]}])"), &positions),
         "failed validation"},
        {"nodes without a mesh", glbFile(glbTriangle(fromBin, R"([{}])"), &positions), "no mesh data in"},
    };
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_static_glb_steps");
    std::ofstream(dir / "short.bin", std::ios::binary).write(reinterpret_cast<const char*>(shortBin.data()), 24);
    std::ofstream(dir / "whole.bin", std::ios::binary).write(reinterpret_cast<const char*>(positions.data()), 36);
    // The name that "whole%20part.bin" stands for once unescaped; that row loads only if the
    // loader decodes the uri. No missing.bin is written, as its row requires.
    std::filesystem::copy_file(dir / "whole.bin", dir / "whole part.bin");
    const char* const lines[] = {"parse failed", "load_buffers failed", "failed validation", "no mesh data in"};
    int n = 0;
    for (const auto& c : cases) {
        const std::string path = (dir / ("model" + std::to_string(n++) + ".glb")).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        StaticModel model;
        // GoogleTest allows one stderr capture at a time, so each must be collected before the
        // next case starts another.
        testing::internal::CaptureStderr();
        const bool loaded = loadStaticModel(path, model);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, c.line == nullptr) << c.name << "\n" << log;
        for (const char* line : lines) {
            // Checks all four warnings per case, so a failure that also logs another stage's line
            // is caught, and a successful load must log none of them.
            const bool wanted = c.line != nullptr && std::strcmp(line, c.line) == 0;
            EXPECT_EQ(log.find(std::string("static glb: ") + line) != std::string::npos, wanted)
                << c.name << ": " << line << "\n" << log;
        }
        if (c.line != nullptr) {
            // "no mesh data in" is the one warning starting with 'n' and runs straight on into the
            // path; the others put a colon first, as in "parse failed: " and the path.
            const std::string whole =
                std::string("[warn]  static glb: ") + c.line + (c.line[0] == 'n' ? " " : ": ") + path + "\n";
            EXPECT_NE(log.find(whole), std::string::npos) << c.name << "\n" << log;
        } else {
            EXPECT_EQ(model.vertices.size(), 3u) << c.name;
        }
    }
    // The checks above are all EXPECT, so a failed case still reaches this removal.
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tevak2
