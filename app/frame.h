// One frame of the viewer, in a fixed order: keys, scene update, clear,
// world drawing, present.
#ifndef PELTO_APP_FRAME_H_
#define PELTO_APP_FRAME_H_

void RenderFrame();

// Sets the world transform to the identity.
void SetWorldIdentity();

#endif  // PELTO_APP_FRAME_H_
