#include "platform/engine/math/matrix.h"

#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

using Member = float Matrix4x4::*;
// Stored order: column-major.
constexpr Member kElements[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

void CheckIndex(int index, int limit)
{
    if (index < 0 || index >= limit) throw std::out_of_range("Invalid Matrix4x4 index");
}

} // namespace

Matrix4x4 Matrix4x4::FromColumns(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
{
    return {c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w};
}

Matrix4x4 Matrix4x4::FromRows(const Vector4& r0, const Vector4& r1, const Vector4& r2, const Vector4& r3)
{
    return FromColumns(r0, r1, r2, r3).transpose();
}

float& Matrix4x4::operator()(int row, int col)
{
    CheckIndex(row, 4);
    CheckIndex(col, 4);
    return this->*kElements[row + col * 4];
}

float Matrix4x4::operator()(int row, int col) const { return const_cast<Matrix4x4&>(*this)(row, col); }

float& Matrix4x4::operator()(int index)
{
    CheckIndex(index, 16);
    return this->*kElements[index];
}

float Matrix4x4::operator()(int index) const { return const_cast<Matrix4x4&>(*this)(index); }

Vector4 Matrix4x4::GetColumn(int index) const
{
    const Matrix4x4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const
{
    const Matrix4x4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& c)
{
    Matrix4x4& m = *this;
    m(0, index) = c.x;
    m(1, index) = c.y;
    m(2, index) = c.z;
    m(3, index) = c.w;
}

void Matrix4x4::SetRow(int index, const Vector4& r)
{
    Matrix4x4& m = *this;
    m(index, 0) = r.x;
    m(index, 1) = r.y;
    m(index, 2) = r.z;
    m(index, 3) = r.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const
{
    float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const
{
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03,
            m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    return {m00 * v.x + m01 * v.y + m02 * v.z,
            m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

namespace {
// The 2x2 sub-determinants of the top (s) and bottom (c) row pairs, from which the determinant and the
// cofactors follow.
struct SubDeterminants {
    float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    explicit SubDeterminants(const Matrix4x4& m)
        : s0(m.m00 * m.m11 - m.m10 * m.m01), s1(m.m00 * m.m12 - m.m10 * m.m02), s2(m.m00 * m.m13 - m.m10 * m.m03),
          s3(m.m01 * m.m12 - m.m11 * m.m02), s4(m.m01 * m.m13 - m.m11 * m.m03), s5(m.m02 * m.m13 - m.m12 * m.m03),
          c0(m.m20 * m.m31 - m.m30 * m.m21), c1(m.m20 * m.m32 - m.m30 * m.m22), c2(m.m20 * m.m33 - m.m30 * m.m23),
          c3(m.m21 * m.m32 - m.m31 * m.m22), c4(m.m21 * m.m33 - m.m31 * m.m23), c5(m.m22 * m.m33 - m.m32 * m.m23)
    {
    }
    float determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
} // namespace

Matrix4x4 Matrix4x4::inverse() const
{
    const SubDeterminants d(*this);
    const float s0 = d.s0, s1 = d.s1, s2 = d.s2, s3 = d.s3, s4 = d.s4, s5 = d.s5;
    const float c0 = d.c0, c1 = d.c1, c2 = d.c2, c3 = d.c3, c4 = d.c4, c5 = d.c5;
    float det = d.determinant();
    if (det == 0.0f || !std::isfinite(det)) return zero();
    float inv = 1.0f / det;

    Matrix4x4 r;
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * inv;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * inv;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * inv;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * inv;

    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * inv;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * inv;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * inv;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * inv;

    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * inv;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * inv;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * inv;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * inv;

    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * inv;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * inv;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * inv;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * inv;
    return r;
}

Matrix4x4 Matrix4x4::transpose() const
{
    return {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33};
}

float Matrix4x4::determinant() const { return SubDeterminants(*this).determinant(); }

bool Matrix4x4::isIdentity() const
{
    const Matrix4x4 id = identity();
    for (int i = 0; i < 16; ++i)
        if ((*this)(i) != id(i)) return false;
    return true;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = (1.0f - (yy + zz)) * s.x;
    m.m10 = (xy + wz) * s.x;
    m.m20 = (xz - wy) * s.x;
    m.m01 = (xy - wz) * s.y;
    m.m11 = (1.0f - (xx + zz)) * s.y;
    m.m21 = (yz + wx) * s.y;
    m.m02 = (xz + wy) * s.z;
    m.m12 = (yz - wx) * s.z;
    m.m22 = (1.0f - (xx + yy)) * s.z;
    m.m03 = pos.x;
    m.m13 = pos.y;
    m.m23 = pos.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) { return TRS(v, Quaternion::identity(), Vector3::one()); }
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }
Matrix4x4 Matrix4x4::Scale(const Vector3& v) { return TRS(Vector3::zero(), Quaternion::identity(), v); }

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
    float f = 1.0f / Mathf::Tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = f / aspect;
    m.m11 = f;
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 m;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 m;
    m.m00 = 2.0f * zNear / (right - left);
    m.m11 = 2.0f * zNear / (top - bottom);
    m.m02 = (right + left) / (right - left);
    m.m12 = (top + bottom) / (top - bottom);
    m.m22 = -(zFar + zNear) / (zFar - zNear);
    m.m23 = -2.0f * zFar * zNear / (zFar - zNear);
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up)
{
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Vector3 Matrix4x4::lossyScale() const
{
    Vector3 c0{m00, m10, m20}, c1{m01, m11, m21}, c2{m02, m12, m22};
    float det3 = Vector3::Dot(Vector3::Cross(c0, c1), c2);
    float sx = c0.magnitude();
    return {det3 < 0.0f ? -sx : sx, c1.magnitude(), c2.magnitude()};
}

Quaternion Matrix4x4::rotation() const
{
    Vector3 s = lossyScale();
    Vector3 c[3] = {{m00, m10, m20}, {m01, m11, m21}, {m02, m12, m22}};
    float len[3] = {s.x, s.y, s.z};
    int zeroCount = 0, zeroIndex = -1;
    for (int i = 0; i < 3; ++i) {
        if (Mathf::Abs(len[i]) <= Mathf::Epsilon) {
            ++zeroCount;
            zeroIndex = i;
        } else {
            c[i] = c[i] / len[i];
        }
    }
    if (zeroCount > 1) return Quaternion::identity();
    if (zeroCount == 1) c[zeroIndex] = Vector3::Cross(c[(zeroIndex + 1) % 3], c[(zeroIndex + 2) % 3]).normalized();
    return Quaternion::FromBasis(c[0], c[1], c[2]);
}

bool Matrix4x4::ValidTRS() const
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite((*this)(i))) return false;
    if (m30 != 0.0f || m31 != 0.0f || m32 != 0.0f || m33 != 1.0f) return false;
    Vector3 c[3] = {{m00, m10, m20}, {m01, m11, m21}, {m02, m12, m22}};
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            float limit = 1e-4f * c[i].magnitude() * c[j].magnitude();
            if (Mathf::Abs(Vector3::Dot(c[i], c[j])) > limit) return false;
        }
    }
    return true;
}

std::string Matrix4x4::ToString(std::string_view format) const
{
    std::string_view f = format.empty() ? std::string_view("F5") : format;
    std::string out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            out += detail::FormatComponent((*this)(row, col), f);
            out += col == 3 ? '\n' : '\t';
        }
    }
    return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v)
{
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b)
{
    for (int i = 0; i < 4; ++i)
        if (a.GetColumn(i) != b.GetColumn(i)) return false;
    return true;
}

} // namespace engine
