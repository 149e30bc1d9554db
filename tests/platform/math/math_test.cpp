// The utility library's matrix and vector functions against values worked
// out by hand.
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectMatrix(const D3DMATRIX& m, const float (&e)[16], float tol = 1e-6f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i / 4][i % 4], e[i], tol) << i;
}

TEST(MathTest, NormaliseGivesUnitLengthAndZeroStaysZero) {
  D3DXVECTOR3 v(3, 0, -4);
  D3DXVec3Normalize(&v, &v);  // in place
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.z, -0.8f);
  const D3DXVECTOR3 zero(0, 0, 0);
  D3DXVECTOR3 out(9, 9, 9);
  EXPECT_EQ(D3DXVec3Normalize(&out, &zero), &out);
  EXPECT_EQ(out.x, 0.0f);
  EXPECT_EQ(out.y, 0.0f);
  EXPECT_EQ(out.z, 0.0f);
}

TEST(MathTest, LookAtFromTheSideAndDegenerateCases) {
  // From (0, 0, -5) at the origin: axes are the identity, the eye 5 behind.
  D3DXMATRIX m;
  const D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
  EXPECT_EQ(D3DXMatrixLookAtLH(&m, &eye, &at, &up), &m);
  ExpectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1});

  // Eye on the target: the viewing axis cannot be normalised; all axes zero.
  D3DXMatrixLookAtLH(&m, &at, &at, &up);
  ExpectMatrix(m, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});

  // Looking straight down the up vector: only the viewing axis survives.
  const D3DXVECTOR3 above(0, 3, 0);
  D3DXMatrixLookAtLH(&m, &above, &at, &up);
  ExpectMatrix(m, {0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 3, 1});
}

TEST(MathTest, PerspectiveAndOrthographicFormulas) {
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 2, 2.0f, 1.0f, 3.0f);
  // h = cot(π/4) = 1, w = h / 2; zf / (zf - zn) = 1.5; -zn zf / (zf - zn) = -1.5.
  ExpectMatrix(p, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.5f, 1, 0, 0, -1.5f, 0});

  D3DXMATRIX o;
  D3DXMatrixOrthoOffCenterLH(&o, -2, 6, -1, 3, 1, 5);
  ExpectMatrix(o, {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.25f, 0, -0.5f, -0.5f, -0.25f, 1});
}

TEST(MathTest, MultiplyActsOnRowVectorsAndMayAliasItsInput) {
  D3DXMATRIX a, b;
  D3DXMatrixIdentity(&a);
  a._41 = 1;  // translate x by 1
  D3DXMatrixIdentity(&b);
  b._11 = 2;  // then scale x by 2
  D3DXMatrixMultiply(&a, &a, &b);
  EXPECT_EQ(a._41, 2.0f);
  EXPECT_EQ(a._11, 2.0f);
}

}  // namespace
