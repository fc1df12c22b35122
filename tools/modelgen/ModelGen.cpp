// Builds the low-poly prop models of the game in code and writes them as binary
// glTF files: the bus, three cars, the pump shotgun (with "Pump" and "Shell"
// joints) and the phone. Usage: tevak2_modelgen ASSET_DIR

#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds each prop from coloured boxes and cylinders and saves it as a binary glTF file. The shape
// helpers ask the Mesh for the Part of their colour and append flat-shaded quads to it, so a model
// ends up with one Part per colour however many shapes it has. A model function returns the
// finished Mesh, and write turns its Parts into materials and primitives that share one buffer. A
// joint number travels with each vertex from the shape call to the file, but it is written only
// when the Mesh is marked skinned. main builds all the models first, then writes them one by one.
struct Vec3 {
    float x, y, z;
};

struct Colour {
    float r, g, b, a;
};

// One material's triangles; joint is the skin joint every vertex follows fully (-1: none).
struct Part {
    Colour colour;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    // One entry per vertex, kept in step with positions and normals by quad. A value indexes
    // Mesh::jointNames, and 255 means the vertex follows no joint.
    std::vector<uint8_t> joints;
};

struct Mesh {
    std::vector<Part> parts;
    std::vector<std::string> jointNames; // the skin's joints, in order
    bool skinned = false;

    // Finds the Part whose colour matches byte for byte, or appends an empty one. The reference
    // points into the parts vector, so a later call that adds a colour may move the storage and
    // leave it dangling; the shape helpers fetch it once and finish with it before anyone calls
    // again.
    Part& part(const Colour& c)
    {
        for (Part& p : parts)
            if (std::memcmp(&p.colour, &c, sizeof c) == 0)
                return p;
        parts.push_back({c, {}, {}, {}, {}});
        return parts.back();
    }
};

// Adds four vertices of its own for each face, never shared with a neighbour, so every face keeps
// its single normal and edges look hard. The order a, b, c, d alone decides which side is the
// front; n affects only the lighting.
void quad(Part& p, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, uint8_t joint)
{
    const uint32_t base = static_cast<uint32_t>(p.positions.size());
    for (const Vec3& v : {a, b, c, d}) {
        p.positions.push_back(v);
        p.normals.push_back(n);
        p.joints.push_back(joint);
    }
    // Splits the face along the a-c diagonal. Indices count from the Part's own first vertex, so
    // the second quad of a Part has base 4 and adds 4, 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        p.indices.push_back(base + i);
}

// An axis-aligned box from its centre and full size, faces wound counter-clockwise outside.
void box(Mesh& m, const Colour& c, Vec3 ctr, Vec3 size, uint8_t joint = 0)
{
    // One box adds 24 vertices and 36 indices to its colour's Part, even when it stands apart from
    // that Part's other shapes.
    Part& p = m.part(c);
    const float x0 = ctr.x - size.x / 2, x1 = ctr.x + size.x / 2;
    const float y0 = ctr.y - size.y / 2, y1 = ctr.y + size.y / 2;
    const float z0 = ctr.z - size.z / 2, z1 = ctr.z + size.z / 2;
    quad(p, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0}, joint);
    quad(p, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {-1, 0, 0}, joint);
    quad(p, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0}, joint);
    quad(p, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0}, joint);
    quad(p, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1}, joint);
    quad(p, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {0, 0, -1}, joint);
}

// A cylinder along x (wheels, barrels): n sides, radius r, from x0 to x1.
void cylinderX(Mesh& m, const Colour& c, Vec3 centre, float r, float length, int n, uint8_t joint = 0)
{
    Part& p = m.part(c);
    const float x0 = centre.x - length / 2, x1 = centre.x + length / 2;
    for (int i = 0; i < n; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(n);
        // The facet's normal points through its middle, which gives flat sides: with n = 8 the
        // first facet spans 0 to 45 degrees and its normal lies at 22.5.
        const float am = (a0 + a1) / 2;
        const Vec3 q0{0, std::cos(a0) * r, std::sin(a0) * r};
        const Vec3 q1{0, std::cos(a1) * r, std::sin(a1) * r};
        auto at = [&](float x, const Vec3& q) { return Vec3{x, centre.y + q.y, centre.z + q.z}; };
        quad(p, at(x0, q0), at(x0, q1), at(x1, q1), at(x1, q0), {0, std::cos(am), std::sin(am)}, joint);
        // The end caps are fans of triangles around the axis. Passing the centre twice makes the
        // quad's second triangle empty, so quad can serve for a triangle too.
        quad(p, at(x1, q0), at(x1, q1), at(x1, Vec3{0, 0, 0}), at(x1, Vec3{0, 0, 0}), {1, 0, 0}, joint);
        quad(p, at(x0, q1), at(x0, q0), at(x0, Vec3{0, 0, 0}), at(x0, Vec3{0, 0, 0}), {-1, 0, 0}, joint);
    }
}

// A cylinder along z (wheel axles run across the car's width).
void cylinderZ(Mesh& m, const Colour& c, Vec3 centre, float r, float length, int n)
{
    Part& p = m.part(c);
    const float z0 = centre.z - length / 2, z1 = centre.z + length / 2;
    for (int i = 0; i < n; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(n);
        const float am = (a0 + a1) / 2;
        auto at = [&](float z, float a) { return Vec3{centre.x + std::cos(a) * r, centre.y + std::sin(a) * r, z}; };
        quad(p, at(z1, a0), at(z1, a1), at(z0, a1), at(z0, a0), {std::cos(am), std::sin(am), 0}, 0);
        quad(p, at(z1, a1), at(z1, a0), Vec3{centre.x, centre.y, z1}, Vec3{centre.x, centre.y, z1}, {0, 0, 1}, 0);
        quad(p, at(z0, a0), at(z0, a1), Vec3{centre.x, centre.y, z0}, Vec3{centre.x, centre.y, z0}, {0, 0, -1}, 0);
    }
}

const Colour kTyre{0.08f, 0.08f, 0.09f, 1};
// The alpha below 1 is what makes write choose blending for this colour's material.
const Colour kGlass{0.55f, 0.75f, 0.85f, 0.45f};
const Colour kChrome{0.75f, 0.76f, 0.78f, 1};
const Colour kLamp{1.0f, 0.95f, 0.7f, 1};

// A car about 4.2 long along x, 1.8 wide, standing on y = 0.
Mesh car(const Colour& paint, bool boxy)
{
    Mesh m;
    box(m, paint, {0, 0.6f, 0}, {4.2f, 0.7f, 1.8f});
    const float cabinLength = boxy ? 2.6f : 2.0f;
    // The cabin spans y 0.95 to 1.55 and so rests exactly on the body, whose top is 0.6 + 0.35 =
    // 0.95. Changing one height means changing the other.
    box(m, paint, {boxy ? -0.3f : -0.2f, 1.25f, 0}, {cabinLength, 0.6f, 1.6f});
    // One glass box makes the windows on all four sides. It is 0.04 longer and wider than the
    // cabin, so each pane stands 0.02 proud and does not flicker against the paint, while its
    // smaller height leaves a painted strip of 0.075 above and below.
    box(m, kGlass, {boxy ? -0.3f : -0.2f, 1.25f, 0}, {cabinLength + 0.04f, 0.45f, 1.64f});
    // Bumper and lamps sit at +x, which makes that end the car's front.
    box(m, kChrome, {2.12f, 0.5f, 0}, {0.06f, 0.25f, 1.7f});
    box(m, kLamp, {2.12f, 0.72f, 0.6f}, {0.08f, 0.16f, 0.3f});
    box(m, kLamp, {2.12f, 0.72f, -0.6f}, {0.08f, 0.16f, 0.3f});
    for (float x : {-1.35f, 1.35f})
        for (float z : {-0.85f, 0.85f})
            cylinderZ(m, kTyre, {x, 0.35f, z}, 0.35f, 0.3f, 10);
    return m;
}

// A bus 11 long along x with its front at +x, like the cars. The wheels' centre height equals
// their radius, so they reach down to y = 0.
Mesh bus()
{
    Mesh m;
    const Colour body{0.93f, 0.72f, 0.12f, 1};
    box(m, body, {0, 1.7f, 0}, {11.0f, 2.6f, 2.5f});
    box(m, {0.2f, 0.2f, 0.22f, 1}, {0, 0.45f, 0}, {11.0f, 0.3f, 2.4f});
    // Window centres run from -4.2 to 3.8 in steps of 1.6, which leaves 0.4 of body between panes
    // 1.2 long. Each box passes through the whole width and shows 0.02 beyond both sides.
    for (int i = 0; i < 6; ++i)
        box(m, kGlass, {-4.2f + 1.6f * static_cast<float>(i), 2.25f, 0}, {1.2f, 0.8f, 2.54f});
    box(m, kGlass, {5.52f, 2.1f, 0}, {0.06f, 1.2f, 2.2f});
    box(m, kLamp, {5.53f, 0.9f, 0.9f}, {0.06f, 0.25f, 0.4f});
    box(m, kLamp, {5.53f, 0.9f, -0.9f}, {0.06f, 0.25f, 0.4f});
    for (float x : {-3.6f, 3.6f})
        for (float z : {-1.15f, 1.15f})
            cylinderZ(m, kTyre, {x, 0.5f, z}, 0.5f, 0.35f, 12);
    return m;
}

// Joint 0 "Pump" moves the fore-end, joint 1 "Shell" the shell at the port.
Mesh shotgun()
{
    Mesh m;
    m.skinned = true;
    // The order fixes the joint numbers that the shape calls below pass: 0 for the fore-end, 1 for
    // the shell, and 255 for whatever stays still.
    m.jointNames = {"Pump", "Shell"};
    const Colour steel{0.22f, 0.23f, 0.25f, 1};
    const Colour wood{0.45f, 0.27f, 0.13f, 1};
    const Colour shell{0.8f, 0.12f, 0.1f, 1};
    cylinderX(m, steel, {0.45f, 0.08f, 0}, 0.035f, 1.1f, 8, 255);
    cylinderX(m, steel, {0.4f, 0.0f, 0}, 0.03f, 0.9f, 8, 255);
    box(m, steel, {-0.2f, 0.02f, 0}, {0.35f, 0.14f, 0.08f}, 255);
    box(m, wood, {-0.6f, -0.04f, 0}, {0.5f, 0.16f, 0.07f}, 255);
    // Shares the stock's colour and therefore its Part, yet moves alone, because the joint is kept
    // per vertex and not per Part.
    box(m, wood, {0.35f, 0.0f, 0}, {0.3f, 0.09f, 0.09f}, 0);
    box(m, shell, {-0.18f, 0.1f, 0}, {0.1f, 0.035f, 0.035f}, 1);
    return m;
}

// A desk phone standing on y = 0. The dial is sunk 0.001 into the body's top at 0.18, so no gap
// shows beneath it.
Mesh phone()
{
    Mesh m;
    const Colour body{0.62f, 0.1f, 0.12f, 1};
    const Colour dial{0.92f, 0.9f, 0.84f, 1};
    box(m, body, {0, 0.09f, 0}, {0.24f, 0.18f, 0.22f});
    box(m, dial, {0.0f, 0.185f, 0.02f}, {0.12f, 0.012f, 0.12f});
    box(m, body, {0, 0.22f, -0.07f}, {0.26f, 0.05f, 0.06f});
    box(m, body, {-0.12f, 0.22f, -0.07f}, {0.06f, 0.07f, 0.08f});
    box(m, body, {0.12f, 0.22f, -0.07f}, {0.06f, 0.07f, 0.08f});
    return m;
}

// Appends data to the document's single buffer, describes it with a new view and accessor, and
// returns the accessor's index. buffers[0] must already exist.
template <typename T>
int addAccessor(tinygltf::Model& doc, const std::vector<T>& data, int componentType, int type, int target,
                bool bounds)
{
    tinygltf::Buffer& buf = doc.buffers[0];
    // glTF wants float and 32-bit data to start on a multiple of four bytes. The padding goes in
    // before the offset is taken, so it belongs to no view.
    while (buf.data.size() % 4 != 0)
        buf.data.push_back(0);
    const size_t offset = buf.data.size();
    const size_t bytes = data.size() * sizeof(T);
    buf.data.resize(offset + bytes);
    std::memcpy(buf.data.data() + offset, data.data(), bytes);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = bytes;
    view.target = target;
    doc.bufferViews.push_back(view);
    tinygltf::Accessor acc;
    acc.bufferView = static_cast<int>(doc.bufferViews.size() - 1);
    acc.componentType = componentType;
    acc.type = type;
    const int comps = type == TINYGLTF_TYPE_SCALAR ? 1 : type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
    // Counts whole elements, not array entries: 24 positions arrive as 72 floats, or 288 bytes,
    // and 288 / (3 * 4) gives 24.
    acc.count = data.size() * sizeof(T) / (comps * tinygltf::GetComponentSizeInBytes(componentType));
    // Reads the data as floats in threes, so bounds may be asked for only with float VEC3 data.
    // glTF requires them for POSITION, the one accessor that write requests them for.
    if (bounds) {
        acc.minValues.assign(3, 1e30);
        acc.maxValues.assign(3, -1e30);
        const float* f = reinterpret_cast<const float*>(data.data());
        for (size_t i = 0; i < acc.count; ++i)
            for (int k = 0; k < 3; ++k) {
                acc.minValues[static_cast<size_t>(k)] = std::min<double>(acc.minValues[static_cast<size_t>(k)], f[i * 3 + k]);
                acc.maxValues[static_cast<size_t>(k)] = std::max<double>(acc.maxValues[static_cast<size_t>(k)], f[i * 3 + k]);
            }
    }
    doc.accessors.push_back(acc);
    return static_cast<int>(doc.accessors.size() - 1);
}

// Returns whether tinygltf could write the file. Part, material and primitive share the same
// position in their lists.
bool write(const Mesh& mesh, const std::string& path)
{
    tinygltf::Model doc;
    doc.asset.version = "2.0";
    doc.asset.generator = "tevak2_modelgen";
    doc.buffers.resize(1);
    tinygltf::Mesh gm;
    for (const Part& part : mesh.parts) {
        tinygltf::Material mat;
        mat.pbrMetallicRoughness.baseColorFactor = {part.colour.r, part.colour.g, part.colour.b, part.colour.a};
        mat.pbrMetallicRoughness.metallicFactor = 0.0;
        mat.pbrMetallicRoughness.roughnessFactor = 0.8;
        mat.alphaMode = part.colour.a < 0.999f ? "BLEND" : "OPAQUE";
        doc.materials.push_back(mat);

        std::vector<float> pos;
        std::vector<float> nrm;
        for (size_t i = 0; i < part.positions.size(); ++i) {
            pos.insert(pos.end(), {part.positions[i].x, part.positions[i].y, part.positions[i].z});
            nrm.insert(nrm.end(), {part.normals[i].x, part.normals[i].y, part.normals[i].z});
        }
        tinygltf::Primitive prim;
        prim.mode = TINYGLTF_MODE_TRIANGLES;
        prim.material = static_cast<int>(doc.materials.size() - 1);
        prim.attributes["POSITION"] =
            addAccessor(doc, pos, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
        prim.attributes["NORMAL"] =
            addAccessor(doc, nrm, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        if (mesh.skinned) {
            std::vector<uint8_t> joints;
            std::vector<float> weights;
            for (uint8_t j : part.joints) {
                // 255 is no index into the skin, so an unbound vertex is stored as joint 0 with
                // weight 0. Only the weight tells it from a vertex that follows joint 0. The other
                // three slots are filler, as glTF stores joints and weights in fours.
                const bool bound = j != 255;
                joints.insert(joints.end(), {bound ? j : uint8_t{0}, 0, 0, 0});
                weights.insert(weights.end(), {bound ? 1.0f : 0.0f, 0, 0, 0});
            }
            prim.attributes["JOINTS_0"] = addAccessor(doc, joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                                      TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
            prim.attributes["WEIGHTS_0"] = addAccessor(doc, weights, TINYGLTF_COMPONENT_TYPE_FLOAT,
                                                       TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        }
        // The indices can go out unchanged, since each primitive has its own vertex accessors that
        // start at the Part's vertex 0.
        prim.indices = addAccessor(doc, part.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                   TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, false);
        gm.primitives.push_back(prim);
    }
    doc.meshes.push_back(gm);
    tinygltf::Node root;
    root.name = "Prop";
    root.mesh = 0;
    // The joints must be the first nodes added: the skin names them by position, so joint i has to
    // be node i. With no inverse bind matrices glTF assumes identity, and the joint nodes carry no
    // transform, so the modelled pose is the rest pose and both joints pivot about the model's
    // origin.
    if (mesh.skinned) {
        tinygltf::Skin skin;
        for (const std::string& name : mesh.jointNames) {
            tinygltf::Node joint;
            joint.name = name;
            doc.nodes.push_back(joint);
        }
        for (size_t i = 0; i < mesh.jointNames.size(); ++i)
            skin.joints.push_back(static_cast<int>(i));
        doc.skins.push_back(skin);
        root.skin = 0;
    }
    // Taken before the push, so it is the root's own index: 0 for a plain model, 2 for the shotgun
    // after its two joints.
    const int rootIndex = static_cast<int>(doc.nodes.size());
    doc.nodes.push_back(root);
    tinygltf::Scene scene;
    for (int i = 0; i <= rootIndex; ++i)
        scene.nodes.push_back(i);
    doc.scenes.push_back(scene);
    doc.defaultScene = 0;
    tinygltf::TinyGLTF writer;
    // The flags leave images unembedded, embed the buffer, skip pretty printing and choose the
    // binary container, so each model is one self-contained file.
    return writer.WriteGltfSceneToFile(&doc, path, false, true, false, true);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ASSET_DIR\n", argv[0]);
        return 2;
    }
    // Nothing here creates the models folder, so it must exist beforehand.
    const std::string dir = std::string(argv[1]) + "/models/";
    const std::pair<const char*, Mesh> models[] = {
        {"DovUrezivi Bus.glb", bus()},
        {"car.glb", car({0.16f, 0.32f, 0.62f, 1}, false)},
        {"car_2.glb", car({0.85f, 0.85f, 0.82f, 1}, true)},
        {"red_car.glb", car({0.72f, 0.08f, 0.07f, 1}, false)},
        {"pump_shotgun.glb", shotgun()},
        {"phone.glb", phone()},
    };
    // A failed file does not stop the rest; one failure is enough to make the exit status 1.
    int failed = 0;
    for (const auto& [name, mesh] : models) {
        const bool ok = write(mesh, dir + name);
        std::printf("%s %s\n", ok ? "wrote" : "failed to write", (dir + name).c_str());
        failed += ok ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
