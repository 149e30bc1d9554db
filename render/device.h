// Creation and teardown of the Direct3D object and the device, with the fixed
// state and the material every frame relies on.
#ifndef PELTO_RENDER_DEVICE_H_
#define PELTO_RENDER_DEVICE_H_

#include <d3d9.h>

class Scene;

extern IDirect3D9* g_d3d;
extern IDirect3DDevice9* g_device;
extern Scene* g_scene;

// Creates the Direct3D object, the device for `hwnd`, its fixed state, the
// material and the scene. Returns false when any of them cannot be created;
// what was created is left for TeardownDevice.
bool SetupDevice(HWND hwnd);

// Releases the world's textures, deletes the scene, releases the device and
// the Direct3D object; each only if it exists.
void TeardownDevice();

#endif  // PELTO_RENDER_DEVICE_H_
