#include "platform/window/GlMeshCache.h"

#include <vector>

#include "platform/render/Mesh.h"
#include "platform/window/GlFunctions.h"

namespace cardrive::platform {

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, e] : _entries) {
        gl::DeleteVertexArrays(1, &e.vao);
        gl::DeleteBuffers(1, &e.vbo);
        gl::DeleteBuffers(1, &e.ebo);
    }
}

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
    // Interleaved position and normal; a mesh without normals gets "up" so it still lights.
    std::vector<float> vertices;
    vertices.reserve(mesh.positions.size() * 6);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 p = mesh.positions[i];
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    gl::BindVertexArray(e.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, e.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                   vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                            reinterpret_cast<void*>(3 * sizeof(float)));
    gl::BindVertexArray(0);
    e.indexCount = static_cast<int>(mesh.indices.size());
    e.vertexCount = mesh.positions.size();
}

void GlMeshCache::Draw(const Entry& e) {
    gl::BindVertexArray(e.vao);
    gl::DrawElements(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace cardrive::platform
