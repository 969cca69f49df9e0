/*
 * Copies a mesh into four attribute buffers and one index buffer, recorded in a vertex array that
 * Bind restores later. Upload filters as it copies: an attribute whose length differs from the
 * positions becomes a constant, and triangles naming missing vertices are left out. Sub-mesh
 * ranges are rewritten to fit the filtered indices but keep their number and order, so callers can
 * still match them to materials by position.
 */
#include "engine/render/gpu_mesh.h"

#include "engine/render/gl.h"

namespace engine {
namespace {

template <class T>
void Attribute(GLuint buffer, GLuint location, GLint components, std::span<const T> values,
               size_t vertices, const float* fallback) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (values.size() == vertices && vertices > 0) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size_bytes()), values.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(T), nullptr);
  } else {
    glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
    // The constant read in place of a disabled array is context state, not part of the vertex
    // array, so a location must use the same fallback for every mesh.
    glDisableVertexAttribArray(location);
    glVertexAttrib4fv(location, fallback);
  }
}

}  // namespace

GpuMesh::GpuMesh() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(5, buffers_);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(5, buffers_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Upload(const Data& data) {
  ++uploads_;
  glBindVertexArray(vao_);
  const size_t vertices = data.positions.size();
  static constexpr float kZero[4] = {0, 0, 0, 1};
  static constexpr float kUp[4] = {0, 1, 0, 0};
  static constexpr float kWhite[4] = {1, 1, 1, 1};
  Attribute(buffers_[0], 0, 3, data.positions, vertices, kZero);
  Attribute(buffers_[1], 1, 3, data.normals, vertices, kUp);
  Attribute(buffers_[2], 2, 4, data.colors, vertices, kWhite);
  Attribute(buffers_[3], 3, 2, data.uvs, vertices, kZero);
  // Keep only whole triangles that name existing vertices.
  std::vector<uint32_t> indices;
  indices.reserve(data.indices.size());
  subMeshes_.clear();
  std::vector<SubMesh> wanted = data.subMeshes;
  if (wanted.empty()) wanted.push_back({0, static_cast<uint32_t>(data.indices.size())});
  for (const SubMesh& s : wanted) {
    SubMesh kept{static_cast<uint32_t>(indices.size()), 0};
    // Added as size_t so that the sum cannot wrap at 32 bits, then cut to the indices present.
    // With 7 indices and a range of 6 from index 3, end is 7 and only the triangle at 3..5 is
    // kept.
    const size_t end = std::min<size_t>(data.indices.size(), size_t{s.firstIndex} + s.indexCount);
    for (size_t i = s.firstIndex; i + 3 <= end; i += 3) {
      const uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
      if (a >= vertices || b >= vertices || c >= vertices) continue;
      indices.insert(indices.end(), {a, b, c});
    }
    kept.indexCount = static_cast<uint32_t>(indices.size()) - kept.firstIndex;
    subMeshes_.push_back(kept);
  }
  // The vertex array records this binding, so it has to happen before the vertex array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[4]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void GpuMesh::Bind() const {
  glBindVertexArray(vao_);
}

}  // namespace engine
