// One frame of the viewer, in a fixed order: keys, scene update, clear,
// world drawing, present.
#ifndef PELTO_APP_FRAME_H_
#define PELTO_APP_FRAME_H_

void RenderFrame();

// The world is built in world coordinates: each frame's drawing starts from
// the identity world transform.
void SetWorldIdentity();

#endif  // PELTO_APP_FRAME_H_
