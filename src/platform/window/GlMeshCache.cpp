/*
 * Turns meshes and textures into OpenGL objects the first time they are asked for and hands out
 * the same objects afterwards. Get finds or creates the entry, Upload fills it, and DrawInstanced
 * draws a run of its indices with matrices from a buffer the caller filled. The calls, destructors
 * included, need a current context with the functions loaded.
 */
#include "platform/window/GlMeshCache.h"

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/window/GlFunctions.h"

namespace cardrive::platform {

namespace {
// Gives a stride of 32 bytes, with the normal at byte 12 and the texture coordinate at byte 24.
constexpr int kFloatsPerVertex = 8;  // position, normal, texture coordinate
constexpr GLsizei kMatrixBytes = 16 * sizeof(float);
}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, e] : _entries) {
        gl::DeleteVertexArrays(1, &e.vao);
        gl::DeleteBuffers(1, &e.vbo);
        gl::DeleteBuffers(1, &e.ebo);
    }
}

// A first request inserts an empty entry, whose zero vao triggers the upload. Only the counts are
// compared, so new positions under unchanged counts keep the old copy. The reference stays valid
// when the map grows, as unordered_map does not move its elements.
const GlMeshCache::Entry& GlMeshCache::Get(const Mesh& mesh) {
    Entry& e = _entries[&mesh];
    if (!e.vao || e.vertexCount != mesh.positions.size() ||
        e.indexCount != static_cast<int>(mesh.indices.size())) {
        Upload(mesh, e);
    }
    return e;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& e) {
    if (!e.vao) {
        gl::GenVertexArrays(1, &e.vao);
        gl::GenBuffers(1, &e.vbo);
        gl::GenBuffers(1, &e.ebo);
    }
    // Interleaved; a mesh without normals gets "up" so it still lights.
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 t = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    gl::BindVertexArray(e.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, e.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                   vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already and be unbound before
    // another index buffer is.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(3 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(6 * sizeof(float)));
    // A matrix attribute takes four consecutive slots of one column each. The divisor of 1
    // advances them per instance; their pointers are set in DrawInstanced.
    for (GLuint column = 0; column < 4; ++column) {
        gl::EnableVertexAttribArray(3 + column);
        gl::VertexAttribDivisor(3 + column, 1);
    }
    gl::BindVertexArray(0);
    e.indexCount = static_cast<int>(mesh.indices.size());
    e.vertexCount = mesh.positions.size();
}

void GlMeshCache::DrawInstanced(const Entry& e, unsigned instanceBuffer, std::size_t firstInstance,
                                int count, unsigned firstIndex, unsigned indexCount) {
    gl::BindVertexArray(e.vao);
    // OpenGL 3.3 has no base instance, so the matrices' attributes point at this run's first.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // For firstInstance 10 the offset is 640 bytes, and column 2 then starts at 672.
    const std::size_t offset = firstInstance * static_cast<std::size_t>(kMatrixBytes);
    for (GLuint column = 0; column < 4; ++column) {
        gl::VertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kMatrixBytes,
                                reinterpret_cast<void*>(offset + column * 4 * sizeof(float)));
    }
    gl::DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)), count);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, id] : _textures) gl::DeleteTextures(1, &id);
}

// Returns 0 for no texture; OpenGL never hands that id out, so it marks a new entry. An upload
// binds to the active texture unit, so the caller must select the unit first.
unsigned GlTextureCache::Get(const Texture& texture) {
    unsigned& id = _textures[&texture];
    if (id) return id;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The sRGB format makes sampling return linear colour; alpha is stored as it is.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, texture.width, texture.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, texture.rgba.data());
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace cardrive::platform
