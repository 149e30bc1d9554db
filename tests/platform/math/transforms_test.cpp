// The transform builders against points moved by hand: each matrix is
// applied to a point as a row vector (p * M) and the result compared with
// where the documented rotation, scaling or translation puts it.
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

D3DXVECTOR3 Apply(const D3DXVECTOR3& p, const D3DMATRIX& m) {
  const float w = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
  EXPECT_FLOAT_EQ(w, 1.0f);  // these transforms are affine
  return D3DXVECTOR3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
                     p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                     p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

void ExpectPoint(const D3DXVECTOR3& got, float x, float y, float z) {
  EXPECT_NEAR(got.x, x, 1e-5f);
  EXPECT_NEAR(got.y, y, 1e-5f);
  EXPECT_NEAR(got.z, z, 1e-5f);
}

TEST(TransformsTest, AngleConversions) {
  EXPECT_FLOAT_EQ(D3DXToRadian(180.0f), D3DX_PI);
  EXPECT_FLOAT_EQ(D3DXToRadian(90), D3DX_PI / 2);
  EXPECT_FLOAT_EQ(D3DXToDegree(D3DX_PI / 4), 45.0f);
}

// Left-handed: a quarter turn about x takes +y to +z, about y takes +z to
// +x, about z takes +x to +y. A sixth of a turn shows cos and sin in their
// places (cos π/3 = 1/2, sin π/3 = √3/2).
TEST(TransformsTest, RotationsAboutEachAxis) {
  const float h = std::sqrt(3.0f) / 2;
  D3DXMATRIX m;
  EXPECT_EQ(D3DXMatrixRotationX(&m, D3DX_PI / 2), &m);
  ExpectPoint(Apply(D3DXVECTOR3(0, 1, 0), m), 0, 0, 1);
  ExpectPoint(Apply(D3DXVECTOR3(0, 0, 1), m), 0, -1, 0);
  D3DXMatrixRotationX(&m, D3DX_PI / 3);
  ExpectPoint(Apply(D3DXVECTOR3(5, 2, 0), m), 5, 1, 2 * h);

  EXPECT_EQ(D3DXMatrixRotationY(&m, D3DX_PI / 2), &m);
  ExpectPoint(Apply(D3DXVECTOR3(0, 0, 1), m), 1, 0, 0);
  ExpectPoint(Apply(D3DXVECTOR3(1, 0, 0), m), 0, 0, -1);
  D3DXMatrixRotationY(&m, D3DX_PI / 3);
  ExpectPoint(Apply(D3DXVECTOR3(0, 5, 2), m), 2 * h, 5, 1);

  EXPECT_EQ(D3DXMatrixRotationZ(&m, D3DX_PI / 2), &m);
  ExpectPoint(Apply(D3DXVECTOR3(1, 0, 0), m), 0, 1, 0);
  ExpectPoint(Apply(D3DXVECTOR3(0, 1, 0), m), -1, 0, 0);
  D3DXMatrixRotationZ(&m, D3DX_PI / 3);
  ExpectPoint(Apply(D3DXVECTOR3(2, 0, 5), m), 1, 2 * h, 5);
}

// Roll (z), then pitch (x), then yaw (y): with quarter turns of each, +x
// goes to +y, then +z, then back to +x; another order would not bring it back.
TEST(TransformsTest, YawPitchRollRollsThenPitchesThenYaws) {
  D3DXMATRIX m;
  EXPECT_EQ(D3DXMatrixRotationYawPitchRoll(&m, D3DX_PI / 2, D3DX_PI / 2, D3DX_PI / 2), &m);
  ExpectPoint(Apply(D3DXVECTOR3(1, 0, 0), m), 1, 0, 0);
  ExpectPoint(Apply(D3DXVECTOR3(0, 1, 0), m), 0, 0, 1);
  ExpectPoint(Apply(D3DXVECTOR3(0, 0, 1), m), 0, -1, 0);

  // Each angle alone is the rotation about its own axis.
  D3DXMATRIX alone, axis;
  D3DXMatrixRotationYawPitchRoll(&alone, 0.7f, 0, 0);
  D3DXMatrixRotationY(&axis, 0.7f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(alone.m[i / 4][i % 4], axis.m[i / 4][i % 4], 1e-6f);
  D3DXMatrixRotationYawPitchRoll(&alone, 0, 0.7f, 0);
  D3DXMatrixRotationX(&axis, 0.7f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(alone.m[i / 4][i % 4], axis.m[i / 4][i % 4], 1e-6f);
}

// An axis is normalised first; about z it is RotationZ, and a third of a
// turn about (1, 1, 1) takes x to y, y to z and z to x.
TEST(TransformsTest, RotationAboutAnAxis) {
  D3DXMATRIX m, z;
  const D3DXVECTOR3 long_z(0, 0, 2), diagonal(1, 1, 1);
  EXPECT_EQ(D3DXMatrixRotationAxis(&m, &long_z, 0.7f), &m);
  D3DXMatrixRotationZ(&z, 0.7f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i / 4][i % 4], z.m[i / 4][i % 4], 1e-6f);
  D3DXMatrixRotationAxis(&m, &diagonal, 2 * D3DX_PI / 3);
  ExpectPoint(Apply(D3DXVECTOR3(1, 0, 0), m), 0, 1, 0);
  ExpectPoint(Apply(D3DXVECTOR3(0, 1, 0), m), 0, 0, 1);
  ExpectPoint(Apply(D3DXVECTOR3(0, 0, 1), m), 1, 0, 0);
}

TEST(TransformsTest, VectorHelpersAndTranspose) {
  const D3DXVECTOR3 a(1, 2, 3), b(4, 5, 6);
  EXPECT_EQ(D3DXVec3Dot(&a, &b), 32.0f);
  D3DXVECTOR3 c;
  EXPECT_EQ(D3DXVec3Cross(&c, &a, &b), &c);
  EXPECT_TRUE(c == D3DXVECTOR3(-3, 6, -3));
  const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
  D3DXVec3Cross(&c, &x, &y);
  EXPECT_TRUE(c == D3DXVECTOR3(0, 0, 1));
  const D3DXVECTOR3 v345(3, 4, 0);
  EXPECT_FLOAT_EQ(D3DXVec3Length(&v345), 5.0f);

  // A perspective divides by w: z = 2 under a projection with w = z.
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 2, 1.0f, 1.0f, 3.0f);
  D3DXVECTOR3 point(1, 1, 2);
  EXPECT_EQ(D3DXVec3TransformCoord(&point, &point, &p), &point);  // in place
  ExpectPoint(point, 0.5f, 0.5f, 0.75f);                          // (1.5 * 2 - 1.5) / 2

  D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  D3DXMatrixTranspose(&m, &m);
  EXPECT_EQ(m._12, 5.0f);
  EXPECT_EQ(m._41, 4.0f);
  EXPECT_EQ(m._33, 11.0f);
}

TEST(TransformsTest, TranslationAndScaling) {
  D3DXMATRIX m;
  EXPECT_EQ(D3DXMatrixTranslation(&m, 1, -2, 3), &m);
  ExpectPoint(Apply(D3DXVECTOR3(1, 1, 1), m), 2, -1, 4);
  EXPECT_EQ(m._41, 1.0f);
  EXPECT_EQ(m._42, -2.0f);
  EXPECT_EQ(m._43, 3.0f);
  EXPECT_EQ(D3DXMatrixScaling(&m, 2, 3, -1), &m);
  ExpectPoint(Apply(D3DXVECTOR3(1, 1, 1), m), 2, 3, -1);
}

TEST(TransformsTest, Transformation2DScalesTurnsAndMovesAboutItsCentres) {
  // Scale by (2, 1) about (2, 0), turn a quarter about (1, 1), move by
  // (10, 0): (3, 1) scales to (4, 1), turns to (1, 4), moves to (11, 4).
  const D3DXVECTOR2 scaling_centre(2, 0), scaling(2, 1), rotation_centre(1, 1), translation(10, 0);
  D3DXMATRIX m;
  EXPECT_EQ(D3DXMatrixTransformation2D(&m, &scaling_centre, 0, &scaling, &rotation_centre,
                                       D3DX_PI / 2, &translation),
            &m);
  ExpectPoint(Apply(D3DXVECTOR3(3, 1, 5), m), 11, 4, 5);  // z is left alone

  // The scaling's axes turned a quarter: (2, 1) along them scales y by 2.
  D3DXMatrixTransformation2D(&m, nullptr, D3DX_PI / 2, &scaling, nullptr, 0, nullptr);
  ExpectPoint(Apply(D3DXVECTOR3(1, 1, 0), m), 1, 2, 0);

  // Without a centre a rotation turns about the origin; nothing at all is the identity.
  D3DXMatrixTransformation2D(&m, nullptr, 0, nullptr, nullptr, D3DX_PI / 2, nullptr);
  ExpectPoint(Apply(D3DXVECTOR3(3, 1, 0), m), -1, 3, 0);
  D3DXMatrixTransformation2D(&m, nullptr, 0, nullptr, nullptr, 0, nullptr);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  EXPECT_TRUE(m == identity);
}

}  // namespace
