// Two character sprites that turn about the vertical axis to stay square to
// the camera.
#ifndef PELTO_WORLD_SPRITES_H_
#define PELTO_WORLD_SPRITES_H_

#include "world/map_vertex.h"

// The four triangle-strip records of a sprite standing at (px, pz) for the
// camera angle `angle`.
void BuildSprite(double angle, float px, float pz, MapVertex out[4]);

// Draws both sprites with alpha blending switched on around them.
void DrawSprites();

#endif  // PELTO_WORLD_SPRITES_H_
