/*
 * Pins down the conventions of Matrix4x4: element order and indexing, how TRS composes and comes
 * apart again, inversion, projection depth and LookAt. Expected values come from small hand-worked
 * matrices or from a second route to the same result, such as a quaternion rotation or a product
 * of simpler matrices. NearMatrix compares all sixteen elements and prints both matrices on a
 * mismatch. The tests share no state, so they can run in any order.
 */
#include "platform/tests/math_test_util.h"

#include <stdexcept>

using namespace engine;
using engine::testing::Near3;
using engine::testing::SameRotation;

namespace {

::testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tol)
{
    for (int i = 0; i < 16; ++i) {
        if (Mathf::Abs(a(i) - b(i)) > tol)
            return ::testing::AssertionFailure() << "element " << i << ": " << a(i) << " vs " << b(i) << "\n"
                                                 << a.ToString() << "vs\n" << b.ToString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(MatrixTest, StorageIsColumnMajorWithRowColumnNames)
{
    // Each element is 4 * row + column + 1, so a wrong index shows at once: row 2, column 3 holds
    // 12.
    Matrix4x4 m = Matrix4x4::FromRows({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    EXPECT_EQ(m.m01, 2.0f); // row 0, column 1
    EXPECT_EQ(m.m10, 5.0f);
    EXPECT_EQ(m(2, 3), 12.0f);
    EXPECT_EQ(m[2][3], 12.0f);
    // The single index runs down the columns as row + 4 * column, so m(4) is row 0 of column 1.
    EXPECT_EQ(m(1), 5.0f); // second stored element is row 1 of column 0
    EXPECT_EQ(m(4), 2.0f);
    m[3][0] = -1.0f;
    EXPECT_EQ(m.m30, -1.0f);
    const Matrix4x4& cm = m;
    EXPECT_EQ(cm[0][1], 2.0f);
    EXPECT_EQ(m.GetColumn(3), (Vector4{4, 8, 12, 16}));
    EXPECT_EQ(m.GetRow(1), (Vector4{5, 6, 7, 8}));
    EXPECT_EQ(m.transpose().GetRow(3), (Vector4{4, 8, 12, 16}));
    // The order matters: the column write leaves m30 at 1 and the later row write replaces it with
    // 9, while m00 keeps the column's 0.
    m.SetColumn(0, {0, 0, 0, 1});
    m.SetRow(3, {9, 9, 9, 9});
    EXPECT_EQ(m.m00, 0.0f);
    EXPECT_EQ(m.m30, 9.0f);
    EXPECT_EQ(m.m33, 9.0f);
    // Row 4 of column 0 would land on stored element 4, which exists, so the row has to be checked
    // by itself and not just the combined index.
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m(16), std::out_of_range);
    EXPECT_THROW(m[4][0], std::out_of_range);
    EXPECT_THROW(m.GetColumn(-1), std::out_of_range);
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    EXPECT_FALSE(m.isIdentity());
}

TEST(MatrixTest, TrsAgreesWithQuaternionRotation)
{
    // The negative z scale makes the matrix a mirror, with determinant 2 * 0.5 * -1.5 = -1.5.
    Vector3 pos{1, -2, 3}, scale{2, 0.5f, -1.5f};
    Quaternion rot = Quaternion::Euler(25, 130, -60);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -7, 2}, {10, 20, 30}};
    for (const Vector3& p : points) {
        // Scale acts first, then rotation, then translation; the origin in the table isolates the
        // translation.
        EXPECT_TRUE(Near3(m.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(p, scale), 1e-4f)) << p.ToString();
        EXPECT_TRUE(Near3(m.MultiplyPoint(p), m.MultiplyPoint3x4(p), 1e-4f));
        EXPECT_TRUE(Near3(m.MultiplyVector(p), rot * Vector3::Scale(p, scale), 1e-4f));
    }
    Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(NearMatrix(composed, m, 1e-5f));
    EXPECT_TRUE(Near3(m.GetPosition(), pos, 0.0f));
    EXPECT_TRUE(m.ValidTRS());

    // Decomposition gives back the parts (the mirror ends up on x).
    Vector3 s = m.lossyScale();
    // A matrix shows that it mirrors but not along which axis, so scale (2, 0.5, -1.5) reads back
    // as (-2, 0.5, 1.5). The rotation changes to match, which is why the rebuild uses m.rotation()
    // and not rot.
    EXPECT_NEAR(Mathf::Abs(s.x), 2.0f, 1e-5f);
    EXPECT_NEAR(s.y, 0.5f, 1e-5f);
    EXPECT_NEAR(s.z, 1.5f, 1e-5f);
    EXPECT_LT(s.x, 0.0f);
    Matrix4x4 rebuilt = Matrix4x4::TRS(pos, m.rotation(), s);
    EXPECT_TRUE(NearMatrix(rebuilt, m, 1e-4f));
    Matrix4x4 plain = Matrix4x4::TRS(pos, rot, {2, 3, 4});
    EXPECT_TRUE(SameRotation(plain.rotation(), rot, 1e-3f));
}

TEST(MatrixTest, InverseRoundTrips)
{
    // The projection matrix has a last row other than (0, 0, 0, 1), so a shortcut for affine
    // matrices would not pass here.
    Matrix4x4 cases[] = {
        Matrix4x4::TRS({5, -3, 2}, Quaternion::Euler(10, 200, 33), {1, 2, 3}),
        Matrix4x4::FromRows({2, 0, 1, 3}, {1, 4, 0, -1}, {0, 1, 3, 2}, {1, 1, 0, 5}),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-8, 8, -4.5f, 4.5f, 0.3f, 1000.0f),
    };
    for (const Matrix4x4& m : cases) {
        Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity(), 1e-4f)) << m.ToString();
        EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity(), 1e-4f)) << m.ToString();
        EXPECT_NEAR(m.determinant() * inv.determinant(), 1.0f, 1e-3f);
    }
    Matrix4x4 trs = cases[0];
    Vector3 p{0.5f, 7, -2};
    EXPECT_TRUE(Near3(trs.inverse().MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p, 1e-4f));
    // Expanding along the third column gives 1 * 12 + 3 * 33 = 111.
    EXPECT_NEAR(cases[1].determinant(), 111.0f, 1e-4f);

    // Row 1 is twice row 0, so no inverse exists and the zero matrix is returned instead.
    Matrix4x4 singular = Matrix4x4::FromRows({1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 1}, {1, 0, 0, 1});
    EXPECT_EQ(singular.determinant(), 0.0f);
    EXPECT_EQ(singular.inverse(), Matrix4x4::zero());
}

TEST(MatrixTest, ProjectionsMapTheClipVolume)
{
    Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, 1.0f, 100.0f);
    // Camera looks down -z; near maps to depth -1, far to +1.
    EXPECT_TRUE(Near3(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(Near3(p.MultiplyPoint({0, 0, -100}), {0, 0, 1}, 1e-5f));
    // 90 degree vertical fov: y = depth is the top edge; aspect 2 widens x.
    EXPECT_TRUE(Near3(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}, 1e-5f));

    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near3(o.MultiplyPoint({4, -2, -1}), {1, -1, -1}, 1e-6f));
    EXPECT_TRUE(Near3(o.MultiplyPoint({0, 0, -11}), {0, 0, 1}, 1e-6f));
    EXPECT_FALSE(p.ValidTRS());

    // At near distance 1, edges at +-1 mean tan(45 degrees), which is a 90 degree view with aspect
    // 1.
    Matrix4x4 f = Matrix4x4::Frustum(-1, 1, -1, 1, 1, 100);
    EXPECT_TRUE(NearMatrix(f, Matrix4x4::Perspective(90, 1, 1, 100), 1e-5f));
}

TEST(MatrixTest, LookAtAndValidTrs)
{
    // The target lies straight along +z, so no rotation is left. The result places an object at
    // the eye facing the target; it is not a view matrix.
    Matrix4x4 m = Matrix4x4::LookAt({1, 2, 3}, {1, 2, 10}, Vector3::up());
    EXPECT_TRUE(NearMatrix(m, Matrix4x4::Translate({1, 2, 3}), 1e-6f));
    Matrix4x4 side = Matrix4x4::LookAt(Vector3::zero(), {5, 0, 0}, Vector3::up());
    EXPECT_TRUE(Near3(side.MultiplyVector(Vector3::forward()), Vector3::right(), 1e-6f));
    EXPECT_TRUE(Near3(side.MultiplyVector(Vector3::up()), Vector3::up(), 1e-6f));

    Matrix4x4 shear = Matrix4x4::identity();
    // Column 1 becomes (0.5, 1, 0), no longer perpendicular to column 0, and no mix of move, turn
    // and axis scale gives that.
    shear.m01 = 0.5f;
    EXPECT_FALSE(shear.ValidTRS());
    Matrix4x4 nan = Matrix4x4::identity();
    nan.m12 = std::nanf("");
    EXPECT_FALSE(nan.ValidTRS());
    EXPECT_TRUE(Matrix4x4::identity().ValidTRS());
}
