/*
 * Loads a glTF file and flattens its node tree into one vertex list and one index list in world
 * space. The document is checked first, then the world matrix of each node is worked out, and
 * Flattener copies the primitives of nodes that carry a mesh. Accessors are read through
 * AccessorView, which viewOf fills only after bounds checks. Opaque indices come first and
 * translucent ones after them, so the two can be drawn separately. Skin weights are kept per
 * joint, which lets translatedJoints shift parts of the model later.
 */
#include "render/StaticModelRenderer.h"

#include "render/GlbContainer.h"
#include "util/Log.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include <tiny_gltf.h>

#include <cfloat>
#include <cstring>
#include <limits>

namespace tevak2 {

namespace {

namespace tg = tinygltf;

// Caps on untrusted counts: far beyond any prop, far below what could exhaust memory.
constexpr size_t kMaxNodes = 4096;
// 4194304, applied to the element count of one accessor and also to the vertex total of the whole
// model.
constexpr size_t kMaxElements = 4u << 20;
// Bounds the walk up the parents in worldTransforms, so it ends even if nodes are each other's
// parents.
constexpr int kMaxDepth = 64;

// A result of 0 marks a component type that viewOf refuses.
int componentBytes(int componentType)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

int componentCount(int type)
{
    switch (type) {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
    case TINYGLTF_TYPE_MAT2:
        return 4;
    case TINYGLTF_TYPE_MAT3:
        return 9;
    case TINYGLTF_TYPE_MAT4:
        return 16;
    default:
        return 0;
    }
}

// A checked view of one accessor: every element lies inside its buffer.
struct AccessorView {
    const uint8_t* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;

    // Reads one number as a double, which holds every 32-bit integer exactly, so large indices
    // survive. The caller keeps element below count and k below components, as nothing is checked
    // here. memcpy is used because the data may not be aligned for its type.
    double component(size_t element, int k) const
    {
        const uint8_t* p = data + element * stride + static_cast<size_t>(k) * componentBytes(componentType);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            int8_t v;
            std::memcpy(&v, p, 1);
            // The signed range has one extra negative value: -128 / 127 is about -1.008 and is
            // raised to -1.
            return normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? p[0] / 255.0 : p[0];
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_INT: {
            int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        // viewOf lets through only types with a known size, so what remains here is float.
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        }
    }
    glm::vec3 vec3(size_t element) const
    {
        glm::vec3 v(0.0f);
        // Accessors with fewer than three components leave the rest at 0, and a fourth is ignored.
        for (int k = 0; k < std::min(components, 3); ++k)
            v[k] = static_cast<float>(component(element, k));
        return v;
    }
};

// Fills out only when the accessor passes every check, and leaves it untouched otherwise. An index
// of -1 simply fails, so callers can pass a missing attribute straight in. The view points into
// doc's buffers and must not outlive them.
bool viewOf(const tg::Model& doc, int accessorIndex, AccessorView& out)
{
    if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= doc.accessors.size())
        return false;
    const tg::Accessor& a = doc.accessors[static_cast<size_t>(accessorIndex)];
    const int bytes = componentBytes(a.componentType);
    const int comps = componentCount(a.type);
    // Sparse accessors are refused because their replacement values are not stored in the plain
    // buffer view that is read here.
    if (bytes == 0 || comps == 0 || a.count > kMaxElements || a.sparse.isSparse)
        return false;
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= doc.bufferViews.size())
        return false;
    const tg::BufferView& bv = doc.bufferViews[static_cast<size_t>(a.bufferView)];
    if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= doc.buffers.size())
        return false;
    const std::vector<unsigned char>& buf = doc.buffers[static_cast<size_t>(bv.buffer)].data;
    const size_t elem = static_cast<size_t>(bytes) * static_cast<size_t>(comps);
    // A byteStride of 0 means tightly packed elements.
    const size_t stride = bv.byteStride != 0 ? bv.byteStride : elem;
    // The offset is compared with the buffer size before it is subtracted from it, since these are
    // unsigned values and the difference would otherwise wrap to a huge number.
    if (stride < elem || bv.byteOffset > buf.size() || bv.byteLength > buf.size() - bv.byteOffset ||
        a.byteOffset > bv.byteLength)
        return false;
    if (a.count > 0) {
        // The last element needs no padding after it: three float vec3 elements at stride 16 need
        // 2 * 16 + 12 = 44 bytes. The surrounding test keeps count - 1 from wrapping when count is
        // 0.
        const size_t need = (a.count - 1) * stride + elem;
        if (need > bv.byteLength - a.byteOffset)
            return false;
    }
    out.data = buf.data() + bv.byteOffset + a.byteOffset;
    out.count = a.count;
    out.stride = stride;
    out.componentType = a.componentType;
    out.components = comps;
    out.normalized = a.normalized;
    return true;
}

// A full matrix takes precedence; otherwise the parts are combined as translation * rotation *
// scale, so scale acts on a point first. Parts that are absent count as identity.
glm::mat4 localTransform(const tg::Node& n)
{
    if (n.matrix.size() == 16) {
        glm::mat4 m(1.0f);
        // Both glTF and glm store columns one after another, so entry 13 goes to m[3][1], the y
        // translation.
        for (int i = 0; i < 16; ++i)
            m[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    if (n.rotation.size() == 4) {
        // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
        glm::quat q(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                    static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        m *= glm::mat4_cast(q);
    }
    if (n.scale.size() == 3)
        m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// Every reference inside the document names an existing entry, and the node
// graph is a forest: the checks the loader relies on before it reads anything.
bool validDocument(const tg::Model& doc)
{
    if (doc.nodes.size() > kMaxNodes)
        return false;
    std::vector<int> parentCount(doc.nodes.size(), 0);
    for (const tg::Node& n : doc.nodes) {
        // Negative values mean "none" and are allowed, so only the upper end is tested.
        if (n.mesh >= static_cast<int>(doc.meshes.size()) || n.skin >= static_cast<int>(doc.skins.size()))
            return false;
        for (int c : n.children) {
            // The range test has to come before the increment, which indexes with c. A node listed
            // as a child twice, even by the same parent, is rejected.
            if (c < 0 || static_cast<size_t>(c) >= doc.nodes.size() || ++parentCount[static_cast<size_t>(c)] > 1)
                return false;
        }
    }
    for (const tg::Skin& s : doc.skins)
        for (int j : s.joints)
            if (j < 0 || static_cast<size_t>(j) >= doc.nodes.size())
                return false;
    for (const tg::Mesh& m : doc.meshes)
        for (const tg::Primitive& p : m.primitives)
            if (p.material >= static_cast<int>(doc.materials.size()))
                return false;
    return true;
}

// Composes each node's matrix with those of its ancestors. It indexes by child number without a
// check, so validDocument must have passed.
std::vector<glm::mat4> worldTransforms(const tg::Model& doc)
{
    std::vector<int> parent(doc.nodes.size(), -1);
    for (size_t i = 0; i < doc.nodes.size(); ++i)
        for (int c : doc.nodes[i].children)
            parent[static_cast<size_t>(c)] = static_cast<int>(i);
    std::vector<glm::mat4> world(doc.nodes.size());
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        glm::mat4 m = localTransform(doc.nodes[i]);
        int p = parent[i];
        for (int depth = 0; p >= 0 && depth < kMaxDepth; ++depth) {
            // The parent goes on the left so that it acts after the child. A node at x = 1 under a
            // parent at x = 10 with scale 2 ends up at 12.
            m = localTransform(doc.nodes[static_cast<size_t>(p)]) * m;
            p = parent[static_cast<size_t>(p)];
        }
        world[i] = m;
    }
    return world;
}

bool hasPbrParameters(const tg::Material& m)
{
    for (const char* key : {"baseColorFactor", "metallicFactor", "roughnessFactor", "baseColorTexture",
                            "metallicRoughnessTexture"})
        if (m.values.count(key) != 0)
            return true;
    return false;
}

// Gives grey to a primitive with no material or with one that states none of the listed
// parameters. An alpha below 0.999 makes the colour translucent, and so does BLEND mode even when
// the colour stays grey. Textures do not affect the result.
void materialColour(const tg::Model& doc, int material, glm::vec4& colour, bool& translucent)
{
    colour = glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    translucent = false;
    if (material < 0)
        return;
    const tg::Material& m = doc.materials[static_cast<size_t>(material)];
    const bool blend = m.alphaMode == "BLEND";
    if (hasPbrParameters(m) && m.pbrMetallicRoughness.baseColorFactor.size() == 4) {
        const auto& f = m.pbrMetallicRoughness.baseColorFactor;
        colour = glm::vec4(f[0], f[1], f[2], f[3]);
        translucent = colour.a < 0.999f || blend;
    } else {
        translucent = blend;
    }
}

struct Flattener {
    const tg::Model& doc;
    StaticModel& model;
    std::vector<uint32_t> translucentIndices;
    // The bounds start inverted, so the first vertex sets both corners.
    glm::vec3 lo{FLT_MAX};
    glm::vec3 hi{-FLT_MAX};

    // Appends one primitive in world space. jointBase is where this node's skin begins in
    // model.joints, and those joints must already be there. A primitive without usable positions
    // adds nothing.
    void primitive(const tg::Primitive& prim, const glm::mat4& world, const glm::mat3& normalMatrix,
                   const tg::Skin* skin, size_t jointBase)
    {
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        AccessorView pos;
        if (!viewOf(doc, attr("POSITION"), pos))
            return;
        AccessorView nrm;
        // Normals count only if they cover all the positions, as the vertex loop reads them by the
        // same index.
        const bool hasNormals = viewOf(doc, attr("NORMAL"), nrm) && nrm.count >= pos.count;
        AccessorView joints;
        AccessorView weights;
        const bool skinned = skin != nullptr && viewOf(doc, attr("JOINTS_0"), joints) &&
                             viewOf(doc, attr("WEIGHTS_0"), weights) && joints.count >= pos.count &&
                             weights.count >= pos.count;
        glm::vec4 colour;
        bool translucent = false;
        materialColour(doc, prim.material, colour, translucent);

        // Indices in the file start at 0 for each primitive, so this base is added to them: with
        // 100 vertices already stored, index 2 becomes 102.
        const size_t vertexBase = model.vertices.size();
        if (vertexBase + pos.count > kMaxElements)
            return;
        for (size_t j = 0; j < pos.count; ++j) {
            StaticVertex v;
            v.position = glm::vec3(world * glm::vec4(pos.vec3(j), 1.0f));
            v.normal = hasNormals ? glm::normalize(normalMatrix * nrm.vec3(j)) : glm::vec3(0.0f, 1.0f, 0.0f);
            // Normalising a zero vector yields NaN, which would spread into the lighting; such
            // normals point up instead.
            if (!std::isfinite(v.normal.x))
                v.normal = glm::vec3(0.0f, 1.0f, 0.0f);
            v.color = colour;
            model.vertices.push_back(v);
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            if (!skinned)
                continue;
            for (int k = 0; k < std::min(4, std::min(joints.components, weights.components)); ++k) {
                const double w = weights.component(j, k);
                const double ji = joints.component(j, k);
                // Joint numbers are relative to the skin, so with jointBase 5 joint 2 is
                // model.joints[7]. Zero weights and joint numbers outside the skin are skipped.
                if (w > 0.0 && ji >= 0.0 && ji < static_cast<double>(skin->joints.size()))
                    model.joints[jointBase + static_cast<size_t>(ji)].influences.push_back(
                        {static_cast<uint32_t>(vertexBase + j), static_cast<float>(w)});
            }
        }
        std::vector<uint32_t>& out = translucent ? translucentIndices : model.indices;
        AccessorView idx;
        if (prim.indices >= 0) {
            if (!viewOf(doc, prim.indices, idx) || idx.components != 1)
                return;
            for (size_t i = 0; i < idx.count; ++i) {
                const double v = idx.component(i, 0);
                // An index past the primitive's own vertices would read another mesh or beyond.
                if (v < 0.0 || v >= static_cast<double>(pos.count))
                    continue;
                out.push_back(static_cast<uint32_t>(vertexBase + static_cast<size_t>(v)));
            }
        } else {
            // Without an index accessor the vertices are used in the order they are stored.
            for (size_t i = 0; i < pos.count; ++i)
                out.push_back(static_cast<uint32_t>(vertexBase + i));
        }
    }
};

} // namespace

// Failures in the container check, the parse or the validation return before model is touched.
// After that its old contents are gone, even if the result is false for lack of mesh data.
bool loadStaticModel(const std::string& path, StaticModel& model)
{
    switch (checkGlbContainer(path)) {
    case GlbContainerFault::Parse:
        logWarn("static glb: parse failed: %s", path.c_str());
        return false;
    case GlbContainerFault::Buffers:
        logWarn("static glb: load_buffers failed: %s", path.c_str());
        return false;
    case GlbContainerFault::None:
        break;
    }
    tg::TinyGLTF reader;
    tg::Model doc;
    std::string err;
    std::string warn;
    // The suffix test is case-sensitive; a name that does not end in ".glb" is read as JSON glTF.
    const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    const bool parsed = binary ? reader.LoadBinaryFromFile(&doc, &err, &warn, path)
                               : reader.LoadASCIIFromFile(&doc, &err, &warn, path);
    if (!parsed) {
        logWarn("static glb: parse failed: %s", path.c_str());
        return false;
    }
    if (!validDocument(doc)) {
        logWarn("static glb: failed validation: %s", path.c_str());
        return false;
    }

    model.joints.clear();
    model.vertices.clear();
    model.indices.clear();
    Flattener flat{doc, model, {}};
    const std::vector<glm::mat4> world = worldTransforms(doc);
    for (size_t i = 0; i < doc.nodes.size(); ++i) {
        const tg::Node& node = doc.nodes[i];
        if (node.mesh < 0)
            continue;
        // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by
        // 2 has to shrink a normal's x by half.
        const glm::mat3 normalMatrix = glm::mat3(glm::transpose(glm::inverse(world[i])));
        const size_t jointBase = model.joints.size();
        const tg::Skin* skin = node.skin >= 0 ? &doc.skins[static_cast<size_t>(node.skin)] : nullptr;
        // The joints go in before the primitives, which add influences to them. A skin used by two
        // nodes gets two sets of joints, each with the vertices of its own node.
        if (skin != nullptr)
            for (int j : skin->joints)
                model.joints.push_back({doc.nodes[static_cast<size_t>(j)].name, {}});
        for (const tg::Primitive& prim : doc.meshes[static_cast<size_t>(node.mesh)].primitives)
            flat.primitive(prim, world[i], normalMatrix, skin, jointBase);
    }
    // Must be taken before the translucent indices are appended: the opaque ones occupy 0 up to
    // opaqueCount, and the translucent ones the rest.
    model.opaqueCount = static_cast<uint32_t>(model.indices.size());
    model.indices.insert(model.indices.end(), flat.translucentIndices.begin(), flat.translucentIndices.end());
    model.boundsMin = flat.lo;
    model.boundsMax = flat.hi;
    if (model.vertices.empty() || model.indices.empty()) {
        logWarn("static glb: no mesh data in %s", path.c_str());
        return false;
    }
    const glm::vec3 e = model.size();
    logInfo("static glb: %s -> %zu verts, %zu idx (%u opaque), size %.1fx%.1fx%.1f", path.c_str(),
            model.vertices.size(), model.indices.size(), model.opaqueCount, e.x, e.y, e.z);
    return true;
}

// Returns a moved copy and leaves the model as it is. Each offset is scaled by the vertex's weight
// and the shares add up: an offset of 2 in y at weight 0.5 lifts the vertex by 1. Joints without
// an offset stay put, surplus offsets are ignored, and normals are not changed.
std::vector<StaticVertex> StaticModel::translatedJoints(const std::vector<glm::vec3>& offsets) const
{
    std::vector<StaticVertex> out = vertices;
    const size_t n = std::min(joints.size(), offsets.size());
    for (size_t i = 0; i < n; ++i)
        for (const StaticJoint::Weight& w : joints[i].influences)
            if (w.vertex < out.size())
                out[w.vertex].position += offsets[i] * w.weight;
    return out;
}

} // namespace tevak2
