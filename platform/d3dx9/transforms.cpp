// The matrices that build a transform: rotations, translation, scaling and
// the 2D transformation, as D3DX defines them for row vectors.
#include <d3dx9.h>

#include <cmath>

namespace {

D3DXMATRIX* Identity(D3DXMATRIX* out) { return D3DXMatrixIdentity(out); }

// The transform that moves the point `at` of the xy plane to the origin
// (sign -1) or back (sign 1); identity for a null point.
D3DXMATRIX Shift(const D3DXVECTOR2* at, float sign) {
  D3DXMATRIX m;
  if (at == nullptr) return *Identity(&m);
  return *D3DXMatrixTranslation(&m, sign * at->x, sign * at->y, 0.0f);
}

D3DXMATRIX Turn(float angle) {
  D3DXMATRIX m;
  return *D3DXMatrixRotationZ(&m, angle);
}

}  // namespace

D3DXMATRIX* WINAPI D3DXMatrixRotationX(D3DXMATRIX* pOut, FLOAT Angle) {
  const float c = std::cos(Angle);
  const float s = std::sin(Angle);
  Identity(pOut);
  pOut->_22 = c;
  pOut->_23 = s;
  pOut->_32 = -s;
  pOut->_33 = c;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationY(D3DXMATRIX* pOut, FLOAT Angle) {
  const float c = std::cos(Angle);
  const float s = std::sin(Angle);
  Identity(pOut);
  pOut->_11 = c;
  pOut->_13 = -s;
  pOut->_31 = s;
  pOut->_33 = c;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationZ(D3DXMATRIX* pOut, FLOAT Angle) {
  const float c = std::cos(Angle);
  const float s = std::sin(Angle);
  Identity(pOut);
  pOut->_11 = c;
  pOut->_12 = s;
  pOut->_21 = -s;
  pOut->_22 = c;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationAxis(D3DXMATRIX* pOut, CONST D3DXVECTOR3* pV, FLOAT Angle) {
  D3DXVECTOR3 axis;
  D3DXVec3Normalize(&axis, pV);
  const float x = axis.x, y = axis.y, z = axis.z;
  const float c = std::cos(Angle);
  const float s = std::sin(Angle);
  const float t = 1.0f - c;
  Identity(pOut);
  pOut->_11 = t * x * x + c;
  pOut->_12 = t * x * y + s * z;
  pOut->_13 = t * x * z - s * y;
  pOut->_21 = t * x * y - s * z;
  pOut->_22 = t * y * y + c;
  pOut->_23 = t * y * z + s * x;
  pOut->_31 = t * x * z + s * y;
  pOut->_32 = t * y * z - s * x;
  pOut->_33 = t * z * z + c;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT Yaw, FLOAT Pitch,
                                                  FLOAT Roll) {
  D3DXMATRIX roll, pitch, yaw;
  D3DXMatrixRotationZ(&roll, Roll);
  D3DXMatrixRotationX(&pitch, Pitch);
  D3DXMatrixRotationY(&yaw, Yaw);
  *pOut = roll * pitch * yaw;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z) {
  Identity(pOut);
  pOut->_41 = x;
  pOut->_42 = y;
  pOut->_43 = z;
  return pOut;
}

D3DXMATRIX* WINAPI D3DXMatrixScaling(D3DXMATRIX* pOut, FLOAT sx, FLOAT sy, FLOAT sz) {
  Identity(pOut);
  pOut->_11 = sx;
  pOut->_22 = sy;
  pOut->_33 = sz;
  return pOut;
}

// Msc⁻¹ · Msr⁻¹ · Ms · Msr · Msc · Mrc⁻¹ · Mr · Mrc · Mt, left to right.
D3DXMATRIX* WINAPI D3DXMatrixTransformation2D(D3DXMATRIX* pOut, CONST D3DXVECTOR2* pScalingCenter,
                                              FLOAT ScalingRotation, CONST D3DXVECTOR2* pScaling,
                                              CONST D3DXVECTOR2* pRotationCenter, FLOAT Rotation,
                                              CONST D3DXVECTOR2* pTranslation) {
  D3DXMATRIX scaling;
  if (pScaling != nullptr) {
    D3DXMatrixScaling(&scaling, pScaling->x, pScaling->y, 1.0f);
  } else {
    Identity(&scaling);
  }
  const D3DXMATRIX scale_about = Shift(pScalingCenter, -1.0f) * Turn(-ScalingRotation) * scaling *
                                 Turn(ScalingRotation) * Shift(pScalingCenter, 1.0f);
  const D3DXMATRIX turn_about =
      Shift(pRotationCenter, -1.0f) * Turn(Rotation) * Shift(pRotationCenter, 1.0f);
  *pOut = scale_about * turn_about * Shift(pTranslation, 1.0f);
  return pOut;
}
