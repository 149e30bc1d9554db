// The C++ operators of the math types: each against its component-wise
// definition, with values that make a swapped operand or component show.
#include <d3dx9.h>

#include <gtest/gtest.h>

namespace {

// Builds matrices of consecutive numbers, and vectors and colours from short literals, then
// applies the operators and compares the results with ==, element by element or with the matching
// D3DX function. Counting fills row by row, so element (r, c) is start + 4r + c and no two
// elements are alike. Small whole numbers, halves and quarters are exact in a float, which is why
// most checks can demand strict equality. EXPECT_FLOAT_EQ is kept for channels such as 0.1f or
// 64/255 that a float only approximates. The tests share no state and can run in any order.
D3DXMATRIX Counting(float start) {
  D3DXMATRIX m;
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = start + static_cast<float>(i);
  return m;
}

TEST(OperatorsTest, MatrixConstructionAndAccess) {
  const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const D3DXMATRIX from_array(values);
  const D3DXMATRIX from_floats(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_TRUE(from_array == from_floats);
  EXPECT_EQ(from_array(1, 2), 7.0f);  // row 1, column 2: _23
  // Named members count from 1 and call indices from 0, so _32 is (2, 1), flat index 2 * 4 + 1 =
  // 9, which holds 10. The mirrored element _23 holds 7, so swapped row and column would fail.
  EXPECT_EQ(from_array._32, 10.0f);
  const FLOAT* flat = from_array;  // rows one after the other
  EXPECT_EQ(flat[4], 5.0f);
  D3DMATRIX plain = from_array;
  const D3DXMATRIX from_plain = plain;
  EXPECT_FALSE(from_plain != from_array);
}

TEST(OperatorsTest, MatrixArithmetic) {
  const D3DXMATRIX a = Counting(1);
  // Holds -3 to 12, each element 4 less than its counterpart in a.
  const D3DXMATRIX b = Counting(-3);
  D3DXMATRIX product;
  D3DXMatrixMultiply(&product, &a, &b);
  EXPECT_TRUE(a * b == product);
  // The first element already tells them apart: a * b gives 1*-3 + 2*1 + 3*5 + 4*9 = 50, b * a
  // gives -3*1 - 2*5 - 1*9 + 0*13 = -22.
  EXPECT_FALSE(b * a == product);  // not commutative: the order is kept
  D3DXMATRIX c = a;
  c *= b;
  EXPECT_TRUE(c == product);

  const D3DXMATRIX sum = a + b, difference = a - b, doubled = a * 2.0f, halved = a / 2.0f;
  const D3DXMATRIX tripled = 3.0f * a, negated = -a;
  for (int i = 0; i < 16; ++i) {
    const float x = 1.0f + static_cast<float>(i), y = -3.0f + static_cast<float>(i);
    EXPECT_EQ(sum.m[i / 4][i % 4], x + y);
    EXPECT_EQ(difference.m[i / 4][i % 4], 4.0f);
    EXPECT_EQ(doubled.m[i / 4][i % 4], 2 * x);
    EXPECT_EQ(halved.m[i / 4][i % 4], x / 2);
    EXPECT_EQ(tripled.m[i / 4][i % 4], 3 * x);
    EXPECT_EQ(negated.m[i / 4][i % 4], -x);
  }
  // c goes from a to a + b, back to a, to 2a and back to a; all steps are whole numbers, so
  // nothing is lost to rounding.
  c = a;
  c += b;
  EXPECT_TRUE(c == sum);
  c -= b;
  EXPECT_TRUE(c == a);
  c *= 2.0f;
  EXPECT_TRUE(c == doubled);
  c /= 2.0f;
  EXPECT_TRUE(c == +a);
}

TEST(OperatorsTest, Vectors) {
  const D3DXVECTOR2 a2(1, 2), b2(10, 20);
  EXPECT_TRUE(a2 + b2 == D3DXVECTOR2(11, 22));
  EXPECT_TRUE(b2 - a2 == D3DXVECTOR2(9, 18));
  EXPECT_TRUE(a2 * 3 == D3DXVECTOR2(3, 6));
  EXPECT_TRUE(3 * a2 == D3DXVECTOR2(3, 6));
  EXPECT_TRUE(b2 / 10 == D3DXVECTOR2(1, 2));
  EXPECT_TRUE(-a2 == D3DXVECTOR2(-1, -2));
  EXPECT_TRUE(a2 != b2);

  D3DXVECTOR3 v(1, 2, 3);
  const D3DXVECTOR3 w(10, 20, 30);
  EXPECT_TRUE(v + w == D3DXVECTOR3(11, 22, 33));
  EXPECT_TRUE(w - v == D3DXVECTOR3(9, 18, 27));
  EXPECT_TRUE(2 * v == D3DXVECTOR3(2, 4, 6));
  EXPECT_TRUE(w / 10 == v);
  EXPECT_TRUE(-v == D3DXVECTOR3(-1, -2, -3));
  // Traced: (11, 22, 33), then (10, 21, 32), then (20, 42, 64), then (5, 10.5, 16). The 10.5 shows
  // that the division is not a whole-number one.
  v += w;
  v -= D3DXVECTOR3(1, 1, 1);
  v *= 2;
  v /= 4;
  EXPECT_TRUE(v == D3DXVECTOR3(5, 10.5f, 16));
  const D3DVECTOR plain = {4, 5, 6};
  const float array[3] = {4, 5, 6};
  EXPECT_TRUE(D3DXVECTOR3(plain) == D3DXVECTOR3(array));
  const FLOAT* components = w;
  EXPECT_EQ(components[2], 30.0f);

  D3DXVECTOR4 q(1, 2, 3, 4);
  EXPECT_TRUE(D3DXVECTOR4(plain, 7) == D3DXVECTOR4(4, 5, 6, 7));
  EXPECT_TRUE(q + q == 2 * q);
  EXPECT_TRUE(q - D3DXVECTOR4(1, 1, 1, 1) == D3DXVECTOR4(0, 1, 2, 3));
  EXPECT_TRUE(q / 2 == D3DXVECTOR4(0.5f, 1, 1.5f, 2));
  EXPECT_TRUE(-q == q * -1);
  q *= 3;
  EXPECT_EQ(q.w, 12.0f);
}

TEST(OperatorsTest, ColourFromAndToD3dColor) {
  const D3DXCOLOR c(0x80FF4000u);  // a = 0x80, r = 0xFF, g = 0x40, b = 0
  EXPECT_FLOAT_EQ(c.a, 128.0f / 255);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 64.0f / 255);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4000u);  // every byte survives the round trip
  // Out of range clamps; 0.5 is 127.5, which rounds up.
  const D3DCOLOR clamped = D3DXCOLOR(1.5f, -0.2f, 0.5f, 1.0f);
  // By channel: alpha 1.0 gives FF, red 1.5 is held at FF, green -0.2 at 00, and blue 0.5 becomes
  // 0x80.
  EXPECT_EQ(clamped, 0xFFFF0080u);
}

TEST(OperatorsTest, ColourArithmeticAndColourValue) {
  const D3DXCOLOR a(0.1f, 0.2f, 0.3f, 0.4f), b(0.5f, 0.25f, 0.125f, 1.0f);
  const D3DXCOLOR sum = a + b;
  EXPECT_FLOAT_EQ(sum.r, 0.6f);
  EXPECT_FLOAT_EQ(sum.b, 0.425f);
  EXPECT_TRUE(b - b == D3DXCOLOR(0, 0, 0, 0));
  // Float factors: a colour also converts to a DWORD, so an int factor
  // would be ambiguous, as with D3DX itself.
  EXPECT_TRUE(b * 2.0f == D3DXCOLOR(1, 0.5f, 0.25f, 2));
  EXPECT_TRUE(2.0f * b == b * 2.0f);
  EXPECT_TRUE(b / 0.5f == b * 2.0f);
  EXPECT_TRUE(-b == D3DXCOLOR(-0.5f, -0.25f, -0.125f, -1));
  // c becomes (1, 0.5, 0.25, 2), loses 1 from alpha alone, and is then halved and doubled back,
  // ending at (1, 0.5, 0.25, 1).
  D3DXCOLOR c = b;
  c += b;
  c -= D3DXCOLOR(0, 0, 0, 1);
  c *= 0.5f;
  c /= 0.5f;
  EXPECT_TRUE(c == D3DXCOLOR(1, 0.5f, 0.25f, 1));
  EXPECT_TRUE(c != b);

  // A material takes it as a D3DCOLORVALUE, and back.
  D3DMATERIAL9 material{};
  material.Diffuse = b;
  EXPECT_EQ(material.Diffuse.r, 0.5f);
  EXPECT_EQ(material.Diffuse.g, 0.25f);
  EXPECT_EQ(material.Diffuse.b, 0.125f);
  EXPECT_EQ(material.Diffuse.a, 1.0f);
  EXPECT_TRUE(D3DXCOLOR(material.Diffuse) == b);
  const FLOAT* floats = b;
  // The floats lie in the order r, g, b, a, so index 1 is green.
  EXPECT_EQ(floats[1], 0.25f);
}

}  // namespace
