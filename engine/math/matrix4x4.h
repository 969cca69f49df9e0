// Matrix4x4: a 4x4 transformation matrix in single precision. Element mRC is row R, column C;
// points are columns multiplied on the right (M * p), so A * B applies B first. The fields are
// declared column by column, the layout of the graphics libraries. A default matrix is zero.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct Matrix4x4 {
  float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
  float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
  float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
  float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

  static const Matrix4x4 zero;
  static const Matrix4x4 identity;

  constexpr Matrix4x4() = default;
  constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                      const Vector4& column3)
      : m00(column0.x),
        m10(column0.y),
        m20(column0.z),
        m30(column0.w),
        m01(column1.x),
        m11(column1.y),
        m21(column1.z),
        m31(column1.w),
        m02(column2.x),
        m12(column2.y),
        m22(column2.z),
        m32(column2.w),
        m03(column3.x),
        m13(column3.y),
        m23(column3.z),
        m33(column3.w) {}

  /// Element by column-major index 0..15 (row + column * 4); other indices read m33.
  float& operator[](int index);
  float operator[](int index) const;
  float& operator()(int row, int column) { return (*this)[row + column * 4]; }
  float operator()(int row, int column) const { return (*this)[row + column * 4]; }

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);
  /// The translation column.
  Vector3 GetPosition() const { return {m03, m13, m23}; }

  /// The inverse; zero for a singular matrix.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;
  /// The rotation of a TRS matrix (its upper 3x3 with the scale divided out).
  Quaternion rotation() const;
  /// The lengths of the first three columns: the scale of a TRS matrix without shear, with its
  /// signs lost.
  Vector3 lossyScale() const;

  /// Full transformation with the perspective divide by the resulting w.
  Vector3 MultiplyPoint(const Vector3& point) const;
  /// Affine transformation: rotation, scale and translation, no divide. Faster and enough for
  /// anything built by TRS.
  Vector3 MultiplyPoint3x4(const Vector3& point) const;
  /// Rotation and scale only, for directions.
  Vector3 MultiplyVector(const Vector3& vector) const;

  void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    *this = TRS(position, rotation, scale);
  }

  /// Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Scale(const Vector3& scale);
  static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
  static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }

  template <class V>
  void Fields(V& v) {
    v("m00", m00);
    v("m10", m10);
    v("m20", m20);
    v("m30", m30);
    v("m01", m01);
    v("m11", m11);
    v("m21", m21);
    v("m31", m31);
    v("m02", m02);
    v("m12", m12);
    v("m22", m22);
    v("m32", m32);
    v("m03", m03);
    v("m13", m13);
    v("m23", m23);
    v("m33", m33);
  }
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{{1.0f, 0.0f, 0.0f, 0.0f},
                                               {0.0f, 1.0f, 0.0f, 0.0f},
                                               {0.0f, 0.0f, 1.0f, 0.0f},
                                               {0.0f, 0.0f, 0.0f, 1.0f}};

/// Applies b first, then a.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
/// Column by column, as Vector4's ==: approximate.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
