// The steering keys, polled once per frame from the asynchronous key state.
#ifndef PELTO_APP_KEYBOARD_CONTROLS_H_
#define PELTO_APP_KEYBOARD_CONTROLS_H_

// Right/Left orbit the camera, Up/Down raise and lower it, A/Z change its
// distance, Space asks the projection morph for the other side.
void ApplyKeyboardControls();

#endif  // PELTO_APP_KEYBOARD_CONTROLS_H_
