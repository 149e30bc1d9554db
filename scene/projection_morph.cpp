#include "scene/projection_morph.h"

#include <d3dx9.h>

#include <cmath>

ProjectionMorph::ProjectionMorph(IDirect3DDevice9* device)
    : SceneComponent(device), m_matrices{}, m_orthographic(0), m_step(0) {
  BuildTable();
  Apply();
}

void ProjectionMorph::BuildTable() {
  D3DXMATRIX perspective;
  D3DXMatrixPerspectiveFovLH(&perspective, D3DX_PI / 4.0f, 4.0f / 3.0f, 1.0f, 100.0f);
  D3DXMATRIX orthographic;
  D3DXMatrixOrthoOffCenterLH(&orthographic, -6.0f, 6.0f, -4.5f, 4.5f, 1.0f, 100.0f);

  const double log_base = std::log(0.01);
  for (int i = 0; i <= kLastEntry; ++i) {
    // The weight of the orthographic matrix is log base 100 of (i + 0.1),
    // that is ln(1 / (i + 0.1)) / ln(0.01): leaving perspective is fast at
    // first and slow at the end.
    const double log_of_inverse = std::log(1.0 / (i + 0.1f));
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        const double p = perspective.m[row][col];
        const double o = orthographic.m[row][col];
        m_matrices[i].m[row][col] = static_cast<float>(p + ((o - p) * log_of_inverse) / log_base);
      }
    }
  }
  // The formula gives weights of -0.5 and 1.000217 at the ends; the ends are
  // the exact projections instead.
  m_matrices[0] = perspective;
  m_matrices[kLastEntry] = orthographic;
}

void ProjectionMorph::RequestState(int orthographic) {
  if (orthographic != m_orthographic) ++m_step;
}

void ProjectionMorph::Apply() {
  int entry;
  if (m_step <= 0) {
    entry = m_orthographic == 1 ? kLastEntry : 0;
  } else {
    entry = m_orthographic == 0 ? m_step : kLastEntry - m_step;
    ++m_step;
    if (m_step >= kLastEntry) {
      m_step = 0;
      m_orthographic = m_orthographic == 0 ? 1 : 0;
    }
  }
  const D3DMATRIX projection = m_matrices[entry];
  m_device->SetTransform(D3DTS_PROJECTION, &projection);
}

int ProjectionMorph::Update(int, int) {
  if (m_step > 0) Apply();
  return 0;
}
