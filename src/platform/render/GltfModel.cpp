/*
 * Loads binary glTF files into the game's own models and caches them by path. ModelLibrary::Load
 * calls LoadGltfModel on the first request for a path; that converts the images, then walks the
 * node tree and builds a mesh with its materials for each node that has one. Every change from
 * glTF's handedness happens here: positions, normals, triangle winding and node poses must be
 * mirrored together, or the parts no longer fit. The readers report failure through a text that
 * gains the file and node name on its way up, and the library logs it once.
 */
#include <tiny_gltf.h>

#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"

namespace cardrive::platform {

namespace {

// glTF is right-handed with +y up and +z forward; the game is left-handed with the same up and
// forward, so x changes sign.
glm::vec3 Mirror(glm::vec3 v) {
    return {-v.x, v.y, v.z};
}

// Reads an accessor's elements as floats (normalised integers included), `width` per element.
bool ReadFloats(const tinygltf::Model& m, int accessorIndex, int width, std::vector<float>& out,
                std::string& why) {
    // glTF indices are signed and -1 means unset, so both ends are checked before the cast to an
    // unsigned index.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size())) {
        why = "accessor " + std::to_string(accessorIndex) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessorIndex)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        why = "accessor " + std::to_string(accessorIndex) + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    const tinygltf::Buffer& buffer = m.buffers[static_cast<std::size_t>(view.buffer)];
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (components != width || size <= 0) {
        why = "accessor " + std::to_string(accessorIndex) + " has " + std::to_string(components) +
              " components where " + std::to_string(width) + " are needed";
        return false;
    }
    // A stride of zero means the elements are tightly packed; interleaved vertex data gives its
    // own stride.
    const std::size_t stride =
        view.byteStride ? view.byteStride : static_cast<std::size_t>(components * size);
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride. Three float vec3 elements
    // with stride 32 need 2 * 32 + 12 = 76 bytes from the start, so a buffer ending right there is
    // still accepted.
    const std::size_t last = start + (a.count ? (a.count - 1) * stride : 0) +
                             static_cast<std::size_t>(components * size);
    if (a.count && last > buffer.data.size()) {
        why = "accessor " + std::to_string(accessorIndex) + " reaches past its buffer";
        return false;
    }
    out.resize(a.count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + i * stride;
        for (int c = 0; c < width; ++c) {
            float value = 0.0f;
            const unsigned char* q = p + c * size;
            // Values are copied out with memcpy because the buffer offset need not be aligned for
            // their type. Unsigned integers map their full range to 0..1, so a byte of 51 becomes
            // 0.2.
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&value, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = static_cast<float>(*q) / 255.0f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, q, 2);
                    value = static_cast<float>(s) / 65535.0f;
                    break;
                }
                // Signed and 32-bit integers have a valid size and pass the earlier checks, so
                // they are turned away here.
                default:
                    why = "accessor " + std::to_string(accessorIndex) +
                          " has a component type this game does not read";
                    return false;
            }
            out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = value;
        }
    }
    return true;
}

// Widens 8, 16 and 32-bit indices to 32 bits. Only the buffer range is checked here; ReadMesh
// compares the values with the vertex count, which this method does not know.
bool ReadIndices(const tinygltf::Model& m, int accessorIndex, std::vector<std::uint32_t>& out,
                 std::string& why) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size())) {
        why = "index accessor " + std::to_string(accessorIndex) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(accessorIndex)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
        why = "index accessor has no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    const tinygltf::Buffer& buffer = m.buffers[static_cast<std::size_t>(view.buffer)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (size != 1 && size != 2 && size != 4) {
        why = "index accessor has a component type this game does not read";
        return false;
    }
    const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(size);
    const std::size_t start = view.byteOffset + a.byteOffset;
    // An accessor with no elements skips the range check, since count - 1 would wrap around, and
    // gives an empty list.
    if (a.count &&
        start + (a.count - 1) * stride + static_cast<std::size_t>(size) > buffer.data.size()) {
        why = "index accessor reaches past its buffer";
        return false;
    }
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + i * stride;
        std::uint32_t v = 0;
        if (size == 1) {
            v = *p;
        } else if (size == 2) {
            std::uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else {
            std::memcpy(&v, p, 4);
        }
        out[i] = v;
    }
    return true;
}

// Three components are enough, with alpha then 1, so this serves both the four-part base colour
// and the three-part emissive factor. A shorter list gives the fallback.
Color ToColor(const std::vector<double>& v, Color fallback) {
    if (v.size() < 3) return fallback;
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
            v.size() > 3 ? static_cast<float>(v[3]) : 1.0f};
}

// The game's shader for a glTF material: "Glass" for blended ones, "Lit" otherwise, and the
// names the game's generator gives ("Glass", "Neon") kept as they are.
std::string ShaderFor(const tinygltf::Material& g) {
    // Tested before the blend mode, so a blended material named "Neon" still gets the neon shader.
    if (g.name == "Neon") return "Neon";
    if (g.name == "Glass" || g.alphaMode == "BLEND") return "Glass";
    return "Lit";
}

// Always returns a material, so each submesh has one to go with it. A primitive without a
// material, or with an index out of range, gets a plain light grey.
std::shared_ptr<const Material> MakeMaterial(const tinygltf::Model& m, int index,
                                             std::vector<std::shared_ptr<const Texture>>& images,
                                             const std::string& file) {
    auto material = std::make_shared<Material>("Lit", "Default");
    if (index < 0 || index >= static_cast<int>(m.materials.size())) {
        material->SetColor({0.7f, 0.7f, 0.7f, 1.0f});
        return material;
    }
    const tinygltf::Material& g = m.materials[static_cast<std::size_t>(index)];
    material->SetName(g.name.empty() ? file + " material " + std::to_string(index) : g.name);
    material->SetShader(ShaderFor(g));
    const auto& pbr = g.pbrMetallicRoughness;
    const Color base = ToColor(pbr.baseColorFactor, Color::White());
    // The neon shader takes its colour from emission, so the glTF base colour goes there instead
    // of to the surface colour.
    if (material->shader() == "Neon") {
        material->SetColor("_EmissionColor", base);
    } else {
        material->SetColor("_BaseColor", base);
    }
    material->SetMetallic(static_cast<float>(pbr.metallicFactor));
    material->SetRoughness(static_cast<float>(pbr.roughnessFactor));
    const Color emission = ToColor(g.emissiveFactor, Color{0, 0, 0, 1});
    // Black is glTF's default for emission. Writing it would wipe the colour a neon material has
    // just taken from its base colour, so only a factor with some light in it is applied.
    if (emission.r > 0.0f || emission.g > 0.0f || emission.b > 0.0f) {
        material->SetColor("_EmissionColor", emission);
    }
    material->SetDoubleSided(g.doubleSided);
    const int texture = pbr.baseColorTexture.index;
    if (texture >= 0 && texture < static_cast<int>(m.textures.size())) {
        // glTF materials name a texture, which in turn names an image, and `images` is indexed by
        // the second number. The entry is null when MakeTexture did not accept that image.
        const int source = m.textures[static_cast<std::size_t>(texture)].source;
        if (source >= 0 && source < static_cast<int>(images.size())) {
            material->SetBaseMap(images[static_cast<std::size_t>(source)]);
        }
    }
    return material;
}

// Converts 8-bit RGB or RGBA pixels to RGBA, and returns null for any other format or for too
// little data. A null does not stop the model from loading.
std::shared_ptr<const Texture> MakeTexture(const tinygltf::Image& image, const std::string& name) {
    if (image.width <= 0 || image.height <= 0 || image.bits != 8 ||
        (image.component != 3 && image.component != 4)) {
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = image.width;
    texture->height = image.height;
    const std::size_t pixels =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.image.size() < pixels * static_cast<std::size_t>(image.component)) return nullptr;
    texture->rgba.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        // A missing fourth channel is filled with 255, fully opaque: a 2 by 2 RGB image grows from
        // 12 bytes to 16.
        for (int c = 0; c < 4; ++c) {
            texture->rgba[i * 4 + static_cast<std::size_t>(c)] =
                c < image.component ? image.image[i * static_cast<std::size_t>(image.component) +
                                                  static_cast<std::size_t>(c)]
                                    : 255;
        }
    }
    return texture;
}

// Joins all triangle primitives of a glTF mesh into one set of vertex and index arrays. Each
// primitive adds one submesh and one material at the same position in their lists, so the two must
// grow together. On failure `out` keeps what was read so far, and the caller gives up on the
// model.
bool ReadMesh(const tinygltf::Model& m, const tinygltf::Mesh& g,
              std::vector<std::shared_ptr<const Texture>>& images, const std::string& file,
              Mesh& out, std::string& why) {
    for (std::size_t p = 0; p < g.primitives.size(); ++p) {
        const tinygltf::Primitive& prim = g.primitives[p];
        if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;  // lines and points are not drawn
        const auto position = prim.attributes.find("POSITION");
        if (position == prim.attributes.end()) {
            why = "mesh '" + g.name + "' has a primitive without positions";
            return false;
        }
        std::vector<float> positions, normals, uvs;
        if (!ReadFloats(m, position->second, 3, positions, why)) return false;
        const std::size_t count = positions.size() / 3;
        if (auto n = prim.attributes.find("NORMAL"); n != prim.attributes.end()) {
            if (!ReadFloats(m, n->second, 3, normals, why)) return false;
        }
        if (auto t = prim.attributes.find("TEXCOORD_0"); t != prim.attributes.end()) {
            if (!ReadFloats(m, t->second, 2, uvs, why)) return false;
        }
        std::vector<std::uint32_t> indices;
        // A primitive without indices uses its vertices in order, so the sequence 0, 1, 2 and so
        // on lets the rest treat both kinds alike.
        if (prim.indices >= 0) {
            if (!ReadIndices(m, prim.indices, indices, why)) return false;
        } else {
            indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
        }
        // Indices in the file count from the primitive's own first vertex, so they are shifted by
        // the vertices already stored. After a first primitive of 24 vertices, index 0 of the
        // second becomes 24. This must be taken before the new vertices are added.
        const auto base = static_cast<std::uint32_t>(out.positions.size());
        for (std::size_t i = 0; i < count; ++i) {
            out.positions.push_back(
                Mirror({positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]}));
            // Normals and texture coordinates are used only when there is one for each position;
            // otherwise every vertex gets an upward normal or a zero coordinate. The three arrays
            // thus stay equally long.
            out.normals.push_back(
                normals.size() == positions.size()
                    ? Mirror({normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]})
                    : glm::vec3(0, 1, 0));
            out.uvs.push_back(uvs.size() == count * 2 ? glm::vec2(uvs[i * 2], uvs[i * 2 + 1])
                                                      : glm::vec2(0.0f));
        }
        SubMesh run;
        run.firstIndex = static_cast<std::uint32_t>(out.indices.size());
        // Indices left over after the last whole triangle are dropped: seven indices give two
        // triangles.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            for (std::size_t k : {0u, 2u, 1u}) {  // mirrored, so the winding turns back
                // Compared with this primitive's own count, before the shift, since a shifted
                // index could otherwise land on another primitive's vertices.
                if (indices[i + k] >= count) {
                    why = "mesh '" + g.name + "' has an index past its positions";
                    return false;
                }
                out.indices.push_back(base + indices[i + k]);
            }
        }
        run.indexCount = static_cast<std::uint32_t>(out.indices.size()) - run.firstIndex;
        out.subMeshes.push_back(run);
        out.materials.push_back(MakeMaterial(m, prim.material, images, file));
    }
    out.oneSided = true;
    // Needs the positions of all primitives, so it comes after the loop.
    out.ComputeBounds();
    return true;
}

}  // namespace

// Returns the first node with that exact name in load order, or null. The pointer refers into this
// model, so it must not outlive it.
const ModelNode* Model::Find(std::string_view name) const {
    for (const ModelNode& node : nodes) {
        if (node.name == name) return &node;
    }
    return nullptr;
}

// `path` is the file to read, while `name` is the label given to the model, its textures and its
// meshes. A missing or unreadable file leaves `out` untouched; a later failure leaves it partly
// filled, so it may be used only when this returns true.
bool LoadGltfModel(const std::string& path, const std::string& name, Model& out,
                   std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    if (!std::filesystem::is_regular_file(path)) {
        error = "model file '" + path + "' not found";
        return false;
    }
    if (!loader.LoadBinaryFromFile(&m, &err, &warn, path)) {
        error = "model file '" + path + "' is not a glTF binary file: " + err;
        return false;
    }
    out = Model{};
    out.file = name;
    std::vector<std::shared_ptr<const Texture>> images;
    // Rejected images keep their place as null entries, because materials look them up by the glTF
    // image number.
    for (std::size_t i = 0; i < m.images.size(); ++i) {
        images.push_back(MakeTexture(m.images[i], name + "#image" + std::to_string(i)));
    }
    // Nodes are flattened with their parents' poses, so a name finds the node wherever it sits.
    struct Pending {
        int node;
        glm::mat4 parent;
    };
    std::vector<Pending> stack;
    // The default scene is optional in glTF and reads as -1 when absent, so the first one is
    // taken. A file without scenes loads as a model with no nodes.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (scene < static_cast<int>(m.scenes.size())) {
        for (int root : m.scenes[static_cast<std::size_t>(scene)].nodes)
            stack.push_back({root, glm::mat4(1.0f)});
    }
    std::size_t visited = 0;
    while (!stack.empty()) {
        const Pending at = stack.back();
        stack.pop_back();
        // In a tree each node is reached once, so more visits than nodes means that a node leads
        // back to itself. With three nodes the fourth visit stops the walk, which would otherwise
        // never end.
        if (at.node < 0 || at.node >= static_cast<int>(m.nodes.size()) ||
            ++visited > m.nodes.size()) {
            error = "model file '" + path + "' has a node tree that loops or points nowhere";
            return false;
        }
        const tinygltf::Node& g = m.nodes[static_cast<std::size_t>(at.node)];
        glm::mat4 local(1.0f);
        // A node carries either a full matrix or separate translation, rotation and scale. glTF
        // and glm both store matrices column by column, so the values copy straight across.
        if (g.matrix.size() == 16) {
            for (int i = 0; i < 16; ++i) glm::value_ptr(local)[i] = static_cast<float>(g.matrix[i]);
        } else {
            glm::vec3 t(0.0f), s(1.0f);
            glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
            if (g.translation.size() == 3)
                t = {g.translation[0], g.translation[1], g.translation[2]};
            // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
            if (g.rotation.size() == 4)
                r = glm::quat(static_cast<float>(g.rotation[3]), static_cast<float>(g.rotation[0]),
                              static_cast<float>(g.rotation[1]), static_cast<float>(g.rotation[2]));
            if (g.scale.size() == 3) s = {g.scale[0], g.scale[1], g.scale[2]};
            // Applied from right to left: scale, then rotation, then translation, as glTF defines
            // it.
            local = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) *
                    glm::scale(glm::mat4(1.0f), s);
        }
        const glm::mat4 world = at.parent * local;
        ModelNode node;
        node.name = g.name;
        // Mirror the pose: M' = S M S with S = diag(-1, 1, 1).
        const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
        // The flip is needed on both sides because the vertices are mirrored as well: the right
        // one undoes their mirroring, the pose applies, and the left one mirrors the result. A
        // node at (2, 0, 5) ends up at (-2, 0, 5).
        const glm::mat4 game = flip * world * flip;
        node.position = glm::vec3(game[3]);
        // The lengths of the first three columns are the scale along each axis. Dividing by them
        // leaves the unit axes that quat_cast expects. The pose is the node's place in the whole
        // model, not relative to its parent.
        node.scale = {glm::length(glm::vec3(game[0])), glm::length(glm::vec3(game[1])),
                      glm::length(glm::vec3(game[2]))};
        const glm::mat3 rotation(glm::vec3(game[0]) / node.scale.x,
                                 glm::vec3(game[1]) / node.scale.y,
                                 glm::vec3(game[2]) / node.scale.z);
        node.rotation = glm::quat_cast(rotation);
        // A node without a mesh is still stored, so Find can locate it by name. Nodes that share a
        // glTF mesh each get their own copy.
        if (g.mesh >= 0 && g.mesh < static_cast<int>(m.meshes.size())) {
            node.mesh = std::make_unique<Mesh>();
            node.mesh->name = name + "#" + g.name;
            std::string why;
            if (!ReadMesh(m, m.meshes[static_cast<std::size_t>(g.mesh)], images, name, *node.mesh,
                          why)) {
                error = "model file '" + path + "', node '" + g.name + "': " + why;
                return false;
            }
        }
        out.nodes.push_back(std::move(node));
        // The stack returns the last child first: with children A and B, B and everything below it
        // are stored before A. Find follows that order when names repeat. Children receive the
        // unmirrored pose, as the flip is applied to each node separately.
        for (int child : g.children) stack.push_back({child, world});
    }
    return true;
}

// Affects later loads only; paths already in the cache keep their result.
void ModelLibrary::SetAssetsDirectory(std::string directory) {
    std::lock_guard lock(_mutex);
    _assetsDirectory = std::move(directory);
}

// Returns the shared model, or null when it could not be loaded. The lock is held while the file
// is read, so two threads asking for the same path read it once, and a request for another path
// waits too.
std::shared_ptr<const Model> ModelLibrary::Load(const std::string& relativePath) {
    std::lock_guard lock(_mutex);
    if (auto it = _models.find(relativePath); it != _models.end()) return it->second;
    std::shared_ptr<Model> model;
    std::string error;
    // Any ".." is refused wherever it stands, so a file name such as "a..b.glb" is turned away as
    // well. The refusal is cached under that path like other failures.
    if (relativePath.empty() || relativePath.front() == '/' ||
        relativePath.find("..") != std::string::npos) {
        error = "model '" + relativePath + "' is not a path inside the assets folder";
    } else {
        model = std::make_shared<Model>();
        if (!LoadGltfModel(_assetsDirectory + "/" + relativePath, relativePath, *model, error)) {
            // LoadGltfModel may leave a half-built model behind, so it is dropped and null is
            // stored in its place.
            model.reset();
        }
    }
    if (!model) Log::Error(error);
    // A failure is remembered too, so it is reported once and not read again every frame.
    return _models.emplace(relativePath, std::move(model)).first->second;
}

// Counts the paths asked for so far, including those that failed, since Load keeps a null entry
// for them.
std::size_t ModelLibrary::LoadedCount() const {
    std::lock_guard lock(_mutex);
    return _models.size();
}

}  // namespace cardrive::platform
