#pragma once
// 4x4 float matrix. mRC is the element in row R, column C; storage is column-major
// (m00, m10, m20, m30, m01, ...), so aggregate initialisation lists the columns one after another.
// m[row][col] and m(row, col) address an element; m(i) is the i-th stored element (i = row + 4 * col).
// Points are column vectors: (A * B) applies B first; MultiplyPoint(p) = M * (p, 1).
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/vector.h"

#include <string>
#include <string_view>

namespace engine {

struct Matrix4x4 {
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity()
    {
        return {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    }
    static Matrix4x4 FromColumns(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3);
    static Matrix4x4 FromRows(const Vector4& r0, const Vector4& r1, const Vector4& r2, const Vector4& r3);

    // Element access; indices out of 0..3 (0..15) throw std::out_of_range.
    float& operator()(int row, int col);
    float operator()(int row, int col) const;
    float& operator()(int index);
    float operator()(int index) const;

    // m[row] is a row view so that m[row][col] reads and writes one element.
    struct RowRef {
        Matrix4x4* matrix;
        int row;
        float& operator[](int col) const { return (*matrix)(row, col); }
    };
    struct ConstRowRef {
        const Matrix4x4* matrix;
        int row;
        float operator[](int col) const { return (*matrix)(row, col); }
    };
    RowRef operator[](int row) { return {this, row}; }
    ConstRowRef operator[](int row) const { return {this, row}; }

    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);
    Vector3 GetPosition() const { return {m03, m13, m23}; }

    // Full projective transform (divides by w).
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform: ignores the bottom row.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Rotation/scale part only.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // General inverse; the zero matrix when singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    static float Determinant(const Matrix4x4& m) { return m.determinant(); }

    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
    void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) { *this = TRS(pos, q, s); }
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // OpenGL clip space: x, y, z in -1..1, camera looking down -z. fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix at from whose +z axis points at to (y towards up).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // Rotation of the upper 3x3 once the scale is taken out (identity when degenerate).
    Quaternion rotation() const;
    // Column lengths; x is negative when the 3x3 part mirrors.
    Vector3 lossyScale() const;
    // Finite, bottom row (0, 0, 0, 1) and mutually perpendicular basis columns (no shear).
    bool ValidTRS() const;

    std::string ToString() const { return ToString({}); }
    // Four rows of tab-separated values (default five decimals), each ending in '\n'.
    std::string ToString(std::string_view format) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
// Column-wise Vector4 equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

} // namespace engine

template <> struct fmt::formatter<engine::Matrix4x4> : engine::detail::ToStringFormatter<engine::Matrix4x4> {};
