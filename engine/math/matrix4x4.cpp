/*
 * Implements the matrix operations: glm does the products, inverses, transposes and determinants
 * on converted copies, and plain arithmetic on the fields does the point and vector transforms.
 * Indexed access goes through one table of member pointers, and the row and column accessors are
 * built on it. TRS composes a matrix from Rotate and those accessors, while lossyScale and
 * rotation take one apart again through its column lengths.
 */
#include "engine/math/matrix4x4.h"

#include "engine/math/glm_interop.h"

namespace engine {

namespace {

// Column-major order, the order of the fields.
constexpr float Matrix4x4::*kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// Negative indices go to 15 as well, not to 0, so the table is never read outside its 16 entries.
int ClampIndex(int index) {
  return index < 0 || index > 15 ? 15 : index;
}

}  // namespace

float& Matrix4x4::operator[](int index) {
  return this->*kElements[ClampIndex(index)];
}
float Matrix4x4::operator[](int index) const {
  return this->*kElements[ClampIndex(index)];
}

Vector4 Matrix4x4::GetColumn(int index) const {
  const Matrix4x4& m = *this;
  return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  const Matrix4x4& m = *this;
  return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  for (int row = 0; row < 4; ++row)
    (*this)(row, index) = column[row];
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  for (int column = 0; column < 4; ++column)
    (*this)(index, column) = row[column];
}

Matrix4x4 Matrix4x4::inverse() const {
  const glm::mat4 m = ToGlm(*this);
  // Only a determinant of exactly 0 counts as singular; a tiny nonzero one is still inverted and
  // can give very large elements.
  if (glm::determinant(m) == 0.0f) return zero;
  return FromGlm(glm::inverse(m));
}

Matrix4x4 Matrix4x4::transpose() const {
  return FromGlm(glm::transpose(ToGlm(*this)));
}

float Matrix4x4::determinant() const {
  return glm::determinant(ToGlm(*this));
}

// Compares exactly, unlike operator==, so a matrix that has picked up rounding error is not
// identity here.
bool Matrix4x4::isIdentity() const {
  for (int i = 0; i < 16; ++i)
    if ((*this)[i] != identity[i]) return false;
  return true;
}

Quaternion Matrix4x4::rotation() const {
  const Vector3 scale = lossyScale();
  // A zero-length column has no direction to recover and would divide by zero below.
  if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) return Quaternion::identity;
  const glm::mat3 basis(ToGlm(static_cast<Vector3>(GetColumn(0)) / scale.x),
                        ToGlm(static_cast<Vector3>(GetColumn(1)) / scale.y),
                        ToGlm(static_cast<Vector3>(GetColumn(2)) / scale.z));
  return FromGlm(glm::quat_cast(basis)).normalized();
}

Vector3 Matrix4x4::lossyScale() const {
  return {static_cast<Vector3>(GetColumn(0)).magnitude(),
          static_cast<Vector3>(GetColumn(1)).magnitude(),
          static_cast<Vector3>(GetColumn(2)).magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector3 affine = MultiplyPoint3x4(p);
  const float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
  return affine / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
          m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation,
                         const Vector3& scale) {
  // Scaling the columns of the rotation gives rotation * scale without a full product. With no
  // rotation, scale.x = 2 and position.x = 5, a point at x = 1 lands at 1 * 2 + 5 = 7.
  Matrix4x4 m = Rotate(rotation);
  m.SetColumn(0, m.GetColumn(0) * scale.x);
  m.SetColumn(1, m.GetColumn(1) * scale.y);
  m.SetColumn(2, m.GetColumn(2) * scale.z);
  m.SetColumn(3, Vector4(position, 1.0f));
  return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
  Matrix4x4 m = identity;
  m.SetColumn(3, Vector4(offset, 1.0f));
  return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  // The columns are the rotated axes; q is taken as a unit quaternion.
  return {Vector4(q * Vector3::right, 0.0f), Vector4(q * Vector3::up, 0.0f),
          Vector4(q * Vector3::forward, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f)};
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
  // Starts from the zero matrix, so m33 must be set to 1 for points to keep w = 1.
  Matrix4x4 m;
  m.m00 = scale.x;
  m.m11 = scale.y;
  m.m22 = scale.z;
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  return FromGlm(ToGlm(a) * ToGlm(b));
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  return {Vector4::Dot(m.GetRow(0), v), Vector4::Dot(m.GetRow(1), v), Vector4::Dot(m.GetRow(2), v),
          Vector4::Dot(m.GetRow(3), v)};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int column = 0; column < 4; ++column)
    if (a.GetColumn(column) != b.GetColumn(column)) return false;
  return true;
}

}  // namespace engine
