/*
 * Builds triangle meshes from code or JSON text and hands them out by name. Every lookup tries the
 * two caches first, then a model file's node, then the primitives, then a data file under the
 * assets folder. A lookup that fails still ends in a cached box, so Get has a mesh to return for
 * any name. Primitives and JSON meshes pass through ComputeBounds before use, because the bounds
 * are stored and do not follow later changes to the positions.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"

namespace cardrive::platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// Corners must go around the quad in order, since it is split along a-c into triangles a, b, c and
// a, c, d. The base index is taken before the corners are added: the second quad of a box starts
// at 4 and gets 4, 5, 6, 4, 6, 7.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const glm::vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Each face has its own four corners, 24 in all, because a shared corner could carry only one
// normal. The corners run counter-clockwise seen from outside.
Mesh Box() {
    Mesh m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

// A closed cylinder around `axis` (0 = x, 1 = y) of the given length and radius 0.5.
Mesh Cylinder(int axis, float length, int segments) {
    Mesh m;
    // Puts `along` on the chosen axis and u, v on the other two: (1, 2, 3) stays (1, 2, 3) for
    // axis 0 and becomes (2, 1, 3) for axis 1.
    auto place = [axis](float along, float u, float v) {
        return axis == 0 ? glm::vec3(along, u, v) : glm::vec3(u, along, v);
    };
    const float h = length * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float c0 = 0.5f * std::cos(a0), s0 = 0.5f * std::sin(a0);
        const float c1 = 0.5f * std::cos(a1), s1 = 0.5f * std::sin(a1);
        // One normal for the whole side face, taken at its middle angle, so the sides are flat
        // facets.
        const glm::vec3 n =
            glm::normalize(place(0.0f, std::cos((a0 + a1) * 0.5f), std::sin((a0 + a1) * 0.5f)));
        AddQuad(m, place(-h, c0, s0), place(-h, c1, s1), place(h, c1, s1), place(h, c0, s0), n);
        // Each segment adds one triangle to each end, fanned from the centre. The rim points are
        // added again here because the end faces need normals along the axis.
        for (float end : {-h, h}) {
            const auto base = static_cast<std::uint32_t>(m.positions.size());
            const glm::vec3 en = place(end > 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
            for (const glm::vec3& p : {place(end, 0, 0), place(end, c0, s0), place(end, c1, s1)}) {
                m.positions.push_back(p);
                m.normals.push_back(en);
            }
            for (std::uint32_t k : {0u, 1u, 2u}) m.indices.push_back(base + k);
        }
    }
    return m;
}

// Rings run from the top pole to the bottom one. Both loops include their last step, so the column
// at the full turn repeats the first and the index sums need no wrap-around: 12 rings and 24
// segments give 13 * 25 = 325 vertices.
Mesh Sphere(int rings, int segments) {
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta)};
            m.positions.push_back(n * 0.5f);
            m.normals.push_back(n);
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a is on this ring and b directly below it. With 24 segments the stride is 25, so r =
            // 1, s = 2 gives a = 27, b = 52 and triangles 27, 52, 28 and 28, 52, 53.
            const std::uint32_t a = r * stride + s, b = a + stride;
            for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
        }
    }
    return m;
}

}  // namespace

void Mesh::ComputeBounds() {
    if (positions.empty()) {
        boundsCentre = boundsHalfSize = glm::vec3(0.0f);
        boundsRadius = 0.0f;
        return;
    }
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    boundsCentre = (lo + hi) * 0.5f;
    boundsHalfSize = (hi - lo) * 0.5f;
    // Compares squared distances from the box's centre and takes one root at the end. The unit box
    // gives sqrt(0.75), about 0.87.
    float r2 = 0.0f;
    for (const glm::vec3& p : positions)
        r2 = std::max(r2, glm::dot(p - boundsCentre, p - boundsCentre));
    boundsRadius = std::sqrt(r2);
}

Mesh Mesh::Primitive(PrimitiveShape shape) {
    Mesh m;
    switch (shape) {
        case PrimitiveShape::Box:
            m = Box();
            m.name = "box";
            break;
        case PrimitiveShape::Cylinder:
            m = Cylinder(1, 1.0f, 24);
            m.name = "cylinder";
            break;
        case PrimitiveShape::Plane:
            AddQuad(m, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f},
                    {0, 1, 0});
            m.name = "plane";
            break;
        case PrimitiveShape::Sphere:
            m = Sphere(12, 24);
            m.name = "sphere";
            break;
        case PrimitiveShape::Wheel:
            m = Cylinder(0, 0.3f, 24);
            m.name = "wheel";
            break;
    }
    m.ComputeBounds();
    return m;
}

bool Mesh::FromJson(std::string_view text, const std::string& source, Mesh& out,
                    std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value for the next
    // check to catch.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = source + ": not a JSON object";
        return false;
    }
    // Filled apart from `out` and moved there only after every check, so a failed read leaves
    // `out` as it was.
    Mesh m;
    m.name = source;
    auto readVectors = [&](const char* key, std::vector<glm::vec3>& into, bool required) {
        if (!json.contains(key)) {
            if (required) error = source + ": missing \"" + key + "\"";
            return !required;
        }
        const auto& list = json[key];
        if (!list.is_array()) {
            error = source + ": \"" + key + "\" must be a list of [x, y, z]";
            return false;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& v = list[i];
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
                !v[2].is_number()) {
                error = source + ": \"" + key + "\"[" + std::to_string(i) + "] must be [x, y, z]";
                return false;
            }
            into.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        }
        return true;
    };
    if (!readVectors("positions", m.positions, true) || !readVectors("normals", m.normals, false)) {
        return false;
    }
    if (!m.normals.empty() && m.normals.size() != m.positions.size()) {
        error = source + ": \"normals\" must have one entry per position";
        return false;
    }
    // A missing "indices" list counts as empty and passes, giving a mesh with no triangles.
    const auto indices = json.value("indices", nlohmann::json::array());
    if (!indices.is_array() || indices.size() % 3 != 0) {
        error = source + ": \"indices\" must be a list of whole triangles";
        return false;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Negative and fractional numbers fail the first test. The range is checked in 64 bits
        // before narrowing, so 4294967296 is refused rather than wrapping to 0.
        if (!indices[i].is_number_unsigned() ||
            indices[i].get<std::uint64_t>() >= m.positions.size()) {
            error = source + ": \"indices\"[" + std::to_string(i) + "] is not a position index";
            return false;
        }
        m.indices.push_back(indices[i].get<std::uint32_t>());
    }
    // Without normals in the data, every vertex gets one pointing up, which keeps one normal per
    // position.
    if (m.normals.empty()) m.normals.assign(m.positions.size(), glm::vec3(0, 1, 0));
    m.ComputeBounds();
    out = std::move(m);
    return true;
}

MeshLibrary::MeshLibrary() : _models(std::make_shared<ModelLibrary>()) {}
MeshLibrary::~MeshLibrary() = default;

// Meshes already cached keep their old content, so set this before the first Get.
void MeshLibrary::SetAssetsDirectory(std::string directory) {
    _assetsDirectory = directory;
    _models->SetAssetsDirectory(std::move(directory));
}

const Mesh& MeshLibrary::Get(const std::string& name) {
    if (auto it = _modelMeshes.find(name); it != _modelMeshes.end()) return *it->second;
    if (auto it = _meshes.find(name); it != _meshes.end()) return *it->second;
    // "file.glb#Node": a node of a model file, kept alive by the model library.
    if (const auto hash = name.find(".glb#"); hash != std::string::npos) {
        // "models/cars/hatch.glb#Body" splits into "models/cars/hatch.glb" and "Body"; the 4 keeps
        // ".glb" and the 5 also skips the "#".
        const std::string file = name.substr(0, hash + 4);
        const std::string node = name.substr(hash + 5);
        if (auto model = _models->Load(file)) {
            const ModelNode* found = model->Find(node);
            if (found && found->mesh)
                return *_modelMeshes.emplace(name, found->mesh.get()).first->second;
            Log::Error("model '" + file + "' has no node '" + node + "' with a mesh (its nodes: " +
                       [&] {
                           std::string names;
                           for (const ModelNode& n : model->nodes)
                               names += (names.empty() ? "" : ", ") + n.name;
                           return names;
                       }() +
                       "); drawing a box instead");
        } else {
            Log::Error("mesh '" + name +
                       "': its model file could not be read; drawing a box instead");
        }
        // Stored under the requested name, so the next lookup finds the box without reading the
        // model or logging again.
        auto box = std::make_unique<Mesh>(Mesh::Primitive(PrimitiveShape::Box));
        box->name = name;
        return *_meshes.emplace(name, std::move(box)).first->second;
    }
    auto mesh = std::make_unique<Mesh>();
    static const std::pair<const char*, PrimitiveShape> kPrimitives[] = {
        {"box", PrimitiveShape::Box},
        {"cylinder", PrimitiveShape::Cylinder},
        {"plane", PrimitiveShape::Plane},
        {"sphere", PrimitiveShape::Sphere},
        {"wheel", PrimitiveShape::Wheel}};
    bool found = false;
    for (const auto& [primitiveName, shape] : kPrimitives) {
        if (name == primitiveName) {
            *mesh = Mesh::Primitive(shape);
            found = true;
        }
    }
    if (!found) {
        // Names are relative to the assets folder and never climb out of it.
        std::string error;
        // This tests the text alone, so a name such as "a..b.json" is refused too.
        if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
            error = "mesh '" + name + "' is not a primitive or a path inside the assets folder";
        } else {
            std::ifstream file(_assetsDirectory + "/" + name);
            if (!file) {
                error = "mesh file '" + _assetsDirectory + "/" + name + "' not found";
            } else {
                std::stringstream text;
                text << file.rdbuf();
                found = Mesh::FromJson(text.str(), name, *mesh, error);
            }
        }
        if (!found) {
            Log::Error(error + "; drawing a box instead");
            *mesh = Mesh::Primitive(PrimitiveShape::Box);
            mesh->name = name;
        }
    }
    // The map holds pointers, so references returned earlier stay valid as more meshes are added.
    return *_meshes.emplace(name, std::move(mesh)).first->second;
}

}  // namespace cardrive::platform
