#include "support/TempDir.h"
#include "render/StaticModelRenderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace tevak2 {
namespace {

// One triangle, with the material list and the node graph spliced in per case.
std::string triangleDocument(const std::string& material, const std::string& materials, const std::string& nodes)
{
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
        std::ofstream(path) << c.text;
        StaticModel model;
        EXPECT_EQ(loadStaticModel(path, model), c.loads) << c.name;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tevak2
