// The projection passes between perspective and a matching orthographic view
// through a table of 101 matrices computed once, one entry per frame.
#ifndef PELTO_SCENE_PROJECTION_MORPH_H_
#define PELTO_SCENE_PROJECTION_MORPH_H_

#include <d3d9.h>

#include "scene/scene_component.h"

class ProjectionMorph final : public SceneComponent {
 public:
  static constexpr int kLastEntry = 100;

  explicit ProjectionMorph(IDirect3DDevice9* device);

  // Fills m_matrices: entry 0 perspective, entry 100 orthographic, the ones
  // between blended with a logarithmic weight.
  void BuildTable();

  // Asks for a side (0 perspective, 1 orthographic); a request for the other
  // side starts a morph, or moves a running one on by one extra entry.
  void RequestState(int orthographic);

  // Selects the entry, advances a running morph and sends the projection.
  void Apply();

  // Advances a running morph by one step; a resting morph sends nothing.
  int Update(int a, int b) override;

  D3DMATRIX m_matrices[kLastEntry + 1];
  int m_orthographic;  // 0: perspective side, 1: orthographic side
  int m_step;          // 0: resting; else the number of the next step
};

#endif  // PELTO_SCENE_PROJECTION_MORPH_H_
