// The utility library's matrix and vector functions: left-handed, for row
// vectors, single precision, each writing through its output pointer.
#include <d3dx9.h>

#include <cmath>

namespace {

D3DXVECTOR3 Sub(const D3DVECTOR& a, const D3DVECTOR& b) {
  return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

D3DXVECTOR3 Cross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void Zero(D3DMATRIX* out) {
  for (auto& row : out->m)
    for (float& v : row) v = 0.0f;
}

}  // namespace

D3DXMATRIX* WINAPI D3DXMatrixIdentity(D3DXMATRIX* pOut) {
  Zero(pOut);
  pOut->_11 = pOut->_22 = pOut->_33 = pOut->_44 = 1.0f;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* pOut, CONST D3DXMATRIX* pM1,
                                      CONST D3DXMATRIX* pM2) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += pM1->m[i][k] * pM2->m[k][j];
      r.m[i][j] = sum;
    }
  }
  *static_cast<D3DMATRIX*>(pOut) = r;  // pOut may alias an input
  return pOut;
}

D3DXVECTOR3* WINAPI D3DXVec3Normalize(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV) {
  const float length = std::sqrt(Dot(*pV, *pV));
  if (length == 0.0f) {
    // A zero vector has no direction; it stays zero rather than turning into NaN.
    *pOut = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return pOut;
  }
  *pOut = D3DXVECTOR3(pV->x / length, pV->y / length, pV->z / length);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* pOut, CONST D3DXVECTOR3* pEye,
                                      CONST D3DXVECTOR3* pAt, CONST D3DXVECTOR3* pUp) {
  D3DXVECTOR3 z = Sub(*pAt, *pEye);
  D3DXVec3Normalize(&z, &z);
  D3DXVECTOR3 x = Cross(*pUp, z);
  D3DXVec3Normalize(&x, &x);
  const D3DXVECTOR3 y = Cross(z, x);

  pOut->_11 = x.x;
  pOut->_12 = y.x;
  pOut->_13 = z.x;
  pOut->_14 = 0.0f;
  pOut->_21 = x.y;
  pOut->_22 = y.y;
  pOut->_23 = z.y;
  pOut->_24 = 0.0f;
  pOut->_31 = x.z;
  pOut->_32 = y.z;
  pOut->_33 = z.z;
  pOut->_34 = 0.0f;
  pOut->_41 = -Dot(x, *pEye);
  pOut->_42 = -Dot(y, *pEye);
  pOut->_43 = -Dot(z, *pEye);
  pOut->_44 = 1.0f;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fovy, FLOAT Aspect, FLOAT zn,
                                              FLOAT zf) {
  const float h = 1.0f / std::tan(fovy / 2.0f);
  const float w = h / Aspect;
  Zero(pOut);
  pOut->_11 = w;
  pOut->_22 = h;
  pOut->_33 = zf / (zf - zn);
  pOut->_34 = 1.0f;
  pOut->_43 = -zn * zf / (zf - zn);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, FLOAT l, FLOAT r, FLOAT b, FLOAT t,
                                              FLOAT zn, FLOAT zf) {
  Zero(pOut);
  pOut->_11 = 2.0f / (r - l);
  pOut->_22 = 2.0f / (t - b);
  pOut->_33 = 1.0f / (zf - zn);
  pOut->_41 = (l + r) / (l - r);
  pOut->_42 = (t + b) / (b - t);
  pOut->_43 = zn / (zn - zf);
  pOut->_44 = 1.0f;
  return pOut;
}

FLOAT WINAPI D3DXVec3Length(CONST D3DXVECTOR3* pV) { return std::sqrt(Dot(*pV, *pV)); }

D3DXVECTOR3* WINAPI D3DXVec3TransformCoord(D3DXVECTOR3* pOut, CONST D3DXVECTOR3* pV,
                                           CONST D3DXMATRIX* pM) {
  const D3DXVECTOR3 v = *pV;  // pOut may alias pV
  const float x = v.x * pM->_11 + v.y * pM->_21 + v.z * pM->_31 + pM->_41;
  const float y = v.x * pM->_12 + v.y * pM->_22 + v.z * pM->_32 + pM->_42;
  const float z = v.x * pM->_13 + v.y * pM->_23 + v.z * pM->_33 + pM->_43;
  const float w = v.x * pM->_14 + v.y * pM->_24 + v.z * pM->_34 + pM->_44;
  *pOut = D3DXVECTOR3(x / w, y / w, z / w);
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixTranspose(D3DXMATRIX* pOut, CONST D3DXMATRIX* pM) {
  D3DMATRIX t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t.m[i][j] = pM->m[j][i];
  *static_cast<D3DMATRIX*>(pOut) = t;  // pOut may alias pM
  return pOut;
}
