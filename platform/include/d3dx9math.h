// The utility library's math: vectors, matrices and colours with the C++
// operators D3DX gives them, and the functions that build transforms.
// Left-handed, row vectors (a point p transforms as p * M), single
// precision; declared from the public D3DX documentation.
#ifndef PELTO_PLATFORM_D3DX9MATH_H_
#define PELTO_PLATFORM_D3DX9MATH_H_

#include <d3d9.h>

// Supplies value types that do component arithmetic inline, and declares the functions that build
// and apply transforms. The vector and matrix structs keep their floats adjacent and convert to
// FLOAT pointers, so they can be passed to the device or indexed; the compound operators are
// mostly written through the binary ones. Functions write through pOut and return it, which lets
// calls be nested. Transforms compose left to right: in A * B, A acts on the point first.
#define D3DX_PI 3.141592654f
#define D3DX_1BYPI 0.318309886f
// Multiplies by a single-precision factor, so an integer argument is handled in floating point
// too: 90 gives about 1.5708.
#define D3DXToRadian(degree) ((degree) * (D3DX_PI / 180.0f))
#define D3DXToDegree(radian) ((radian) * (180.0f / D3DX_PI))

struct D3DXVECTOR2 {
  // A plain local declaration leaves the floats unset; D3DXVECTOR2() or empty braces zero them.
  D3DXVECTOR2() = default;
  // Reads two floats without a null check. The constructor is not explicit, so a float array
  // converts to a vector wherever one is expected.
  D3DXVECTOR2(CONST FLOAT* pf) : x(pf[0]), y(pf[1]) {}
  D3DXVECTOR2(FLOAT fx, FLOAT fy) : x(fx), y(fy) {}

  // Makes v[1] read or write y, relying on y directly following x.
  operator FLOAT*() { return &x; }
  operator CONST FLOAT*() const { return &x; }

  // The sum is built as a temporary before it is assigned, so v += v works: (1, 2) becomes (2, 4).
  D3DXVECTOR2& operator+=(CONST D3DXVECTOR2& v) { return *this = *this + v; }
  D3DXVECTOR2& operator-=(CONST D3DXVECTOR2& v) { return *this = *this - v; }
  D3DXVECTOR2& operator*=(FLOAT f) { return *this = *this * f; }
  D3DXVECTOR2& operator/=(FLOAT f) { return *this = *this / f; }

  D3DXVECTOR2 operator+() const { return *this; }
  D3DXVECTOR2 operator-() const { return D3DXVECTOR2(-x, -y); }

  D3DXVECTOR2 operator+(CONST D3DXVECTOR2& v) const { return D3DXVECTOR2(x + v.x, y + v.y); }
  D3DXVECTOR2 operator-(CONST D3DXVECTOR2& v) const { return D3DXVECTOR2(x - v.x, y - v.y); }
  D3DXVECTOR2 operator*(FLOAT f) const { return D3DXVECTOR2(x * f, y * f); }
  // There is no test for zero: dividing by 0 gives infinities, or NaN for a component that is 0
  // itself.
  D3DXVECTOR2 operator/(FLOAT f) const { return D3DXVECTOR2(x / f, y / f); }
  friend D3DXVECTOR2 operator*(FLOAT f, CONST D3DXVECTOR2& v) { return v * f; }

  // Compares exactly, with no tolerance, so results reached by different roundings can differ. A
  // vector holding a NaN is unequal even to itself.
  BOOL operator==(CONST D3DXVECTOR2& v) const { return x == v.x && y == v.y; }
  BOOL operator!=(CONST D3DXVECTOR2& v) const { return !(*this == v); }

  FLOAT x, y;
};

// Adds operators but no data to D3DVECTOR, so its address can be given where the device interface
// wants that struct, and light positions and directions convert both ways.
struct D3DXVECTOR3 : public D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(CONST FLOAT* pf) : D3DVECTOR{pf[0], pf[1], pf[2]} {}
  D3DXVECTOR3(CONST D3DVECTOR& v) : D3DVECTOR(v) {}
  D3DXVECTOR3(FLOAT fx, FLOAT fy, FLOAT fz) : D3DVECTOR{fx, fy, fz} {}

  operator FLOAT*() { return &x; }
  operator CONST FLOAT*() const { return &x; }

  D3DXVECTOR3& operator+=(CONST D3DXVECTOR3& v) { return *this = *this + v; }
  D3DXVECTOR3& operator-=(CONST D3DXVECTOR3& v) { return *this = *this - v; }
  D3DXVECTOR3& operator*=(FLOAT f) { return *this = *this * f; }
  D3DXVECTOR3& operator/=(FLOAT f) { return *this = *this / f; }

  D3DXVECTOR3 operator+() const { return *this; }
  D3DXVECTOR3 operator-() const { return D3DXVECTOR3(-x, -y, -z); }

  D3DXVECTOR3 operator+(CONST D3DXVECTOR3& v) const {
    return D3DXVECTOR3(x + v.x, y + v.y, z + v.z);
  }
  D3DXVECTOR3 operator-(CONST D3DXVECTOR3& v) const {
    return D3DXVECTOR3(x - v.x, y - v.y, z - v.z);
  }
  D3DXVECTOR3 operator*(FLOAT f) const { return D3DXVECTOR3(x * f, y * f, z * f); }
  D3DXVECTOR3 operator/(FLOAT f) const { return D3DXVECTOR3(x / f, y / f, z / f); }
  friend D3DXVECTOR3 operator*(FLOAT f, CONST D3DXVECTOR3& v) { return v * f; }

  BOOL operator==(CONST D3DXVECTOR3& v) const { return x == v.x && y == v.y && z == v.z; }
  BOOL operator!=(CONST D3DXVECTOR3& v) const { return !(*this == v); }
};

struct D3DXVECTOR4 {
  D3DXVECTOR4() = default;
  D3DXVECTOR4(CONST FLOAT* pf) : x(pf[0]), y(pf[1]), z(pf[2]), w(pf[3]) {}
  // A w of 1 makes a point, which the translation row of a matrix moves; a w of 0 makes a
  // direction, which it leaves in place.
  D3DXVECTOR4(CONST D3DVECTOR& xyz, FLOAT fw) : x(xyz.x), y(xyz.y), z(xyz.z), w(fw) {}
  D3DXVECTOR4(FLOAT fx, FLOAT fy, FLOAT fz, FLOAT fw) : x(fx), y(fy), z(fz), w(fw) {}

  operator FLOAT*() { return &x; }
  operator CONST FLOAT*() const { return &x; }

  D3DXVECTOR4& operator+=(CONST D3DXVECTOR4& v) { return *this = *this + v; }
  D3DXVECTOR4& operator-=(CONST D3DXVECTOR4& v) { return *this = *this - v; }
  D3DXVECTOR4& operator*=(FLOAT f) { return *this = *this * f; }
  D3DXVECTOR4& operator/=(FLOAT f) { return *this = *this / f; }

  D3DXVECTOR4 operator+() const { return *this; }
  D3DXVECTOR4 operator-() const { return D3DXVECTOR4(-x, -y, -z, -w); }

  D3DXVECTOR4 operator+(CONST D3DXVECTOR4& v) const {
    return D3DXVECTOR4(x + v.x, y + v.y, z + v.z, w + v.w);
  }
  D3DXVECTOR4 operator-(CONST D3DXVECTOR4& v) const {
    return D3DXVECTOR4(x - v.x, y - v.y, z - v.z, w - v.w);
  }
  D3DXVECTOR4 operator*(FLOAT f) const { return D3DXVECTOR4(x * f, y * f, z * f, w * f); }
  D3DXVECTOR4 operator/(FLOAT f) const { return D3DXVECTOR4(x / f, y / f, z / f, w / f); }
  friend D3DXVECTOR4 operator*(FLOAT f, CONST D3DXVECTOR4& v) { return v * f; }

  BOOL operator==(CONST D3DXVECTOR4& v) const {
    return x == v.x && y == v.y && z == v.z && w == v.w;
  }
  BOOL operator!=(CONST D3DXVECTOR4& v) const { return !(*this == v); }

  FLOAT x, y, z, w;
};

// The multiplication is declared ahead of the struct because the inline operators inside call it,
// and pointers to an incomplete type are enough for that.
struct D3DXMATRIX;
D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* pOut, CONST D3DXMATRIX* pM1,
                                      CONST D3DXMATRIX* pM2);

struct D3DXMATRIX : public D3DMATRIX {
  D3DXMATRIX() = default;
  D3DXMATRIX(CONST FLOAT* pf) {
    // Row is i / 4 and column i % 4, so element 6 goes to m[1][2], which is _23. The source must
    // hold sixteen floats in row order.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = pf[i];
  }
  D3DXMATRIX(CONST D3DMATRIX& mat) : D3DMATRIX(mat) {}
  // Arguments go row by row, which puts a translation in f41, f42 and f43.
  D3DXMATRIX(FLOAT f11, FLOAT f12, FLOAT f13, FLOAT f14, FLOAT f21, FLOAT f22, FLOAT f23, FLOAT f24,
             FLOAT f31, FLOAT f32, FLOAT f33, FLOAT f34, FLOAT f41, FLOAT f42, FLOAT f43,
             FLOAT f44) {
    _11 = f11, _12 = f12, _13 = f13, _14 = f14;
    _21 = f21, _22 = f22, _23 = f23, _24 = f24;
    _31 = f31, _32 = f32, _33 = f33, _34 = f34;
    _41 = f41, _42 = f42, _43 = f43, _44 = f44;
  }

  // Indices count from 0, unlike the member names: mat(3, 0) is _41. Neither is range checked.
  FLOAT& operator()(UINT row, UINT col) { return m[row][col]; }
  FLOAT operator()(UINT row, UINT col) const { return m[row][col]; }

  operator FLOAT*() { return &_11; }
  operator CONST FLOAT*() const { return &_11; }

  D3DXMATRIX& operator*=(CONST D3DXMATRIX& mat) {
    // The output is also the first input here, and both inputs when a matrix is multiplied by
    // itself, so D3DXMatrixMultiply has to finish reading before it overwrites.
    D3DXMatrixMultiply(this, this, &mat);
    return *this;
  }
  D3DXMATRIX& operator+=(CONST D3DXMATRIX& mat) { return *this = *this + mat; }
  D3DXMATRIX& operator-=(CONST D3DXMATRIX& mat) { return *this = *this - mat; }
  D3DXMATRIX& operator*=(FLOAT f) { return *this = *this * f; }
  D3DXMATRIX& operator/=(FLOAT f) { return *this = *this / f; }

  D3DXMATRIX operator+() const { return *this; }
  D3DXMATRIX operator-() const { return *this * -1.0f; }

  // The order matters: p * (A * B) equals (p * A) * B. A world matrix that scales and then moves
  // is therefore scaling * translation; swapped, the offset would be scaled as well.
  D3DXMATRIX operator*(CONST D3DXMATRIX& mat) const {
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, this, &mat);
    return product;
  }
  D3DXMATRIX operator+(CONST D3DXMATRIX& mat) const {
    D3DXMATRIX sum;
    for (int i = 0; i < 16; ++i) sum.m[i / 4][i % 4] = m[i / 4][i % 4] + mat.m[i / 4][i % 4];
    return sum;
  }
  D3DXMATRIX operator-(CONST D3DXMATRIX& mat) const {
    D3DXMATRIX difference;
    for (int i = 0; i < 16; ++i) {
      difference.m[i / 4][i % 4] = m[i / 4][i % 4] - mat.m[i / 4][i % 4];
    }
    return difference;
  }
  D3DXMATRIX operator*(FLOAT f) const {
    D3DXMATRIX scaled;
    for (int i = 0; i < 16; ++i) scaled.m[i / 4][i % 4] = m[i / 4][i % 4] * f;
    return scaled;
  }
  // Divides all sixteen elements, _44 included, so the result is no longer an affine transform
  // unless f is 1.
  D3DXMATRIX operator/(FLOAT f) const {
    D3DXMATRIX scaled;
    for (int i = 0; i < 16; ++i) scaled.m[i / 4][i % 4] = m[i / 4][i % 4] / f;
    return scaled;
  }
  friend D3DXMATRIX operator*(FLOAT f, CONST D3DXMATRIX& mat) { return mat * f; }

  BOOL operator==(CONST D3DXMATRIX& mat) const {
    for (int i = 0; i < 16; ++i) {
      // Leaves at the first unequal element; a NaN counts as unequal.
      if (m[i / 4][i % 4] != mat.m[i / 4][i % 4]) return FALSE;
    }
    return TRUE;
  }
  BOOL operator!=(CONST D3DXMATRIX& mat) const { return !(*this == mat); }
};

// A colour of four floats, usually 0..1 (nothing clamps them but the
// conversion to a D3DCOLOR, which clamps each to 0..1 and rounds it to the
// nearest of 0..255).
struct D3DXCOLOR {
  D3DXCOLOR() = default;
  // Unpacks alpha from the top byte, then red, green and blue. 0x80FF0000 becomes r 1, g 0, b 0
  // and a 128 / 255, about 0.502.
  D3DXCOLOR(DWORD argb)
      : r(static_cast<FLOAT>((argb >> 16) & 0xFF) / 255.0f),
        g(static_cast<FLOAT>((argb >> 8) & 0xFF) / 255.0f),
        b(static_cast<FLOAT>(argb & 0xFF) / 255.0f),
        a(static_cast<FLOAT>(argb >> 24) / 255.0f) {}
  // The array order is r, g, b, a, which differs from the packed order with alpha on top.
  D3DXCOLOR(CONST FLOAT* pf) : r(pf[0]), g(pf[1]), b(pf[2]), a(pf[3]) {}
  D3DXCOLOR(CONST D3DCOLORVALUE& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
  D3DXCOLOR(FLOAT fr, FLOAT fg, FLOAT fb, FLOAT fa) : r(fr), g(fg), b(fb), a(fa) {}

  // D3DXCOLOR(1, 0.5f, 0, 1) packs to 0xFFFF8000, since 0.5 * 255 + 0.5 is 128. Values outside
  // 0..1 are lost here, so a round trip restores neither them nor the finer steps.
  operator DWORD() const { return (Byte(a) << 24) | (Byte(r) << 16) | (Byte(g) << 8) | Byte(b); }
  operator FLOAT*() { return &r; }
  operator CONST FLOAT*() const { return &r; }
  // The same four floats in the same order as D3DCOLORVALUE.
  operator D3DCOLORVALUE*() { return reinterpret_cast<D3DCOLORVALUE*>(&r); }
  operator CONST D3DCOLORVALUE*() const { return reinterpret_cast<CONST D3DCOLORVALUE*>(&r); }
  // Refers to this object and makes no copy: writes through it change the colour, and it must not
  // outlive the colour.
  operator D3DCOLORVALUE&() { return *reinterpret_cast<D3DCOLORVALUE*>(&r); }
  operator CONST D3DCOLORVALUE&() const { return *reinterpret_cast<CONST D3DCOLORVALUE*>(&r); }

  D3DXCOLOR& operator+=(CONST D3DXCOLOR& c) { return *this = *this + c; }
  D3DXCOLOR& operator-=(CONST D3DXCOLOR& c) { return *this = *this - c; }
  D3DXCOLOR& operator*=(FLOAT f) { return *this = *this * f; }
  D3DXCOLOR& operator/=(FLOAT f) { return *this = *this / f; }

  D3DXCOLOR operator+() const { return *this; }
  D3DXCOLOR operator-() const { return D3DXCOLOR(-r, -g, -b, -a); }

  D3DXCOLOR operator+(CONST D3DXCOLOR& c) const {
    return D3DXCOLOR(r + c.r, g + c.g, b + c.b, a + c.a);
  }
  D3DXCOLOR operator-(CONST D3DXCOLOR& c) const {
    return D3DXCOLOR(r - c.r, g - c.g, b - c.b, a - c.a);
  }
  // Scales alpha along with the colour channels; to darken without changing opacity, put alpha
  // back afterwards.
  D3DXCOLOR operator*(FLOAT f) const { return D3DXCOLOR(r * f, g * f, b * f, a * f); }
  D3DXCOLOR operator/(FLOAT f) const { return D3DXCOLOR(r / f, g / f, b / f, a / f); }
  friend D3DXCOLOR operator*(FLOAT f, CONST D3DXCOLOR& c) { return c * f; }

  BOOL operator==(CONST D3DXCOLOR& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
  BOOL operator!=(CONST D3DXCOLOR& c) const { return !(*this == c); }

  // The pointer constructor and the casts to D3DCOLORVALUE depend on this order and on there being
  // no other data members.
  FLOAT r, g, b, a;

 private:
  static DWORD Byte(FLOAT v) {
    const FLOAT clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Adding 0.5 before the truncating cast does the rounding. The clamp has to come first, or a
    // large value would spill into the neighbouring channel.
    return static_cast<DWORD>(clamped * 255.0f + 0.5f);
  }
};

typedef D3DXVECTOR2* LPD3DXVECTOR2;
typedef D3DXVECTOR3* LPD3DXVECTOR3;
typedef D3DXVECTOR4* LPD3DXVECTOR4;
typedef D3DXMATRIX* LPD3DXMATRIX;
typedef D3DXCOLOR* LPD3DXCOLOR;

D3DXMATRIX* WINAPI D3DXMatrixIdentity(D3DXMATRIX* pOut);
// Builds the view matrix. pAt must differ from pEye, and pUp must not be parallel to the line
// between them, because the camera's axes come from cross products of those directions.
D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* pOut, CONST D3DXVECTOR3* pEye,
                                      CONST D3DXVECTOR3* pAt, CONST D3DXVECTOR3* pUp);
// fovy is the whole vertical angle in radians and Aspect is width over height. Depth zn maps to 0
// and zf to 1, so zn must be above 0 and differ from zf. An angle of pi / 2 gives a vertical scale
// of 1, and with an aspect of 4/3 a horizontal one of 0.75.
D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fovy, FLOAT Aspect, FLOAT zn,
                                              FLOAT zf);
// Maps l..r and b..t to -1..1 and zn..zf to 0..1, so no pair may be equal. Passing the height as b
// and 0 as t puts the origin at the top left, as in window coordinates.
D3DXMATRIX* WINAPI D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t,
                                              FLOAT zn, FLOAT zf);
D3DXVECTOR3* WINAPI D3DXVec3Normalize(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV);

inline FLOAT D3DXVec3Dot(CONST D3DXVECTOR3* pV1, CONST D3DXVECTOR3* pV2) {
  return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}
// The x axis crossed with the y axis gives +z. Swapping the inputs flips the sign, and parallel
// inputs give the zero vector, which has no direction to normalise.
inline D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV1,
                                  CONST D3DXVECTOR3* pV2) {
  *pOut = D3DXVECTOR3(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                      pV1->x * pV2->y - pV1->y * pV2->x);  // pOut may alias an input
  return pOut;
}
FLOAT WINAPI D3DXVec3Length(CONST D3DXVECTOR3* pV);
// (x, y, z, 1) * M, divided by its w.
D3DXVECTOR3* WINAPI D3DXVec3TransformCoord(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV,
                                           CONST D3DXMATRIX* pM);
// For a pure rotation the transpose is also the inverse.
D3DXMATRIX* WINAPI D3DXMatrixTranspose(D3DXMATRIX* pOut, CONST D3DXMATRIX* pM);

// Rotations by an angle in radians, clockwise looking along the axis
// towards the origin (left-handed).
D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* pOut, FLOAT Angle);
// A positive quarter turn takes +z to +x; about z, it takes +x to +y.
D3DXMATRIX* WINAPI D3DXMatrixRotationY(D3DXMATRIX* pOut, FLOAT Angle);
D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* pOut, FLOAT Angle);
// About an axis through the origin (normalised here), by the same rule.
D3DXMATRIX* WINAPI D3DXMatrixRotationAxis(D3DXMATRIX* pOut, CONST D3DXVECTOR3* pV, FLOAT Angle);
// Roll about z first, then pitch about x, then yaw about y.
D3DXMATRIX* WINAPI D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT Yaw, FLOAT Pitch,
                                                  FLOAT Roll);
// Puts the offsets in the last row of an identity matrix: (1, 2, 3) moved by (10, 0, 0) becomes
// (11, 2, 3).
D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z);
// A factor of 0 flattens that axis and leaves a matrix with no inverse; an odd number of negative
// factors mirrors, which reverses the winding that culling looks at.
D3DXMATRIX* WINAPI D3DXMatrixScaling(D3DXMATRIX* pOut, FLOAT sx, FLOAT sy, FLOAT sz);
// Scaling about a centre along axes turned by ScalingRotation, then a
// rotation about a centre, then a translation, all in the xy plane; a null
// vector leaves out its part.
D3DXMATRIX* WINAPI D3DXMatrixTransformation2D(D3DXMATRIX* pOut, CONST D3DXVECTOR2* pScalingCenter,
                                              FLOAT ScalingRotation, CONST D3DXVECTOR2* pScaling,
                                              CONST D3DXVECTOR2* pRotationCenter, FLOAT Rotation,
                                              CONST D3DXVECTOR2* pTranslation);

#endif  // PELTO_PLATFORM_D3DX9MATH_H_
