// Lights and materials: one sphere, built into a vertex buffer with its
// normals, drawn four times in a row with four materials: matte red, shiny
// green (specular highlights on for it alone), a blue that glows a little
// by itself (emissive) and a plain white one that shows the lights' colours.
// Three lights shine on them: a white directional light from the upper
// left, an orange point light in front of the middle two, fading with
// distance, and a narrow blue spot light from above on the rightmost
// sphere; a dim grey ambient light fills in. Lighting is per vertex, as
// Direct3D's fixed pipeline does it. Esc ends the program.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <math.h>

// Builds a triangle list for a unit sphere once, then redraws it under different world transforms
// and materials whenever the message queue is empty. WinMain creates the device, fills the vertex
// buffer and sets the camera and lights, in that order, because each step works through g_device.
// Render then changes only what differs from sphere to sphere, as the view, projection and lights
// stay set on the device. The vertex struct is copied raw into the buffer, so its field order has
// to match kLitVertexFvf: position, then normal.
struct LitVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
};
const DWORD kLitVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL;
const int kSlices = 32;  // round the vertical axis
const int kStacks = 16;  // from pole to pole
// Two triangles to each slice-and-stack cell: 32 * 16 * 2 = 1024, so 3072 vertices. CreateSphere
// sizes the buffer by this count and DrawSphere draws by it, so the fill loops have to write
// exactly that many.
const UINT kSphereTriangles = kSlices * kStacks * 2;

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DVERTEXBUFFER9 g_sphere = NULL;

HRESULT CreateDevice(HWND window) {
  g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (g_d3d == NULL) return E_FAIL;

  D3DPRESENT_PARAMETERS params;
  ZeroMemory(&params, sizeof(params));
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  // In windowed mode, unknown means the format of the current display mode.
  params.BackBufferFormat = D3DFMT_UNKNOWN;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  return g_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &g_device);
}

// The point of the unit sphere at a slice and a stack boundary; on a unit
// sphere the normal is the position.
LitVertex SpherePoint(int slice, int stack) {
  // Slice 32 comes round to slice 0, closing the seam. Stack 0 gives latitude -pi/2, the lower
  // pole, and stack 16 the upper one; slice 0 at stack 8 is (1, 0, 0) on the equator.
  const FLOAT longitude = 2.0f * D3DX_PI * static_cast<FLOAT>(slice) / kSlices;
  const FLOAT latitude = D3DX_PI * static_cast<FLOAT>(stack) / kStacks - D3DX_PI / 2;
  const D3DXVECTOR3 p(cosf(latitude) * cosf(longitude), sinf(latitude),
                      cosf(latitude) * sinf(longitude));
  LitVertex vertex;
  vertex.position = p;
  vertex.normal = p;
  return vertex;
}

HRESULT CreateSphere() {
  // The vertices are not shared through indices: each cell writes six of its own. The write-only
  // usage suits the loop below, which never reads the buffer back.
  if (FAILED(g_device->CreateVertexBuffer(kSphereTriangles * 3 * sizeof(LitVertex),
                                          D3DUSAGE_WRITEONLY, kLitVertexFvf, D3DPOOL_MANAGED,
                                          &g_sphere, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_sphere->Lock(0, 0, &data, 0))) return E_FAIL;
  LitVertex* out = static_cast<LitVertex*>(data);
  // Cells touching a pole have two corners in the same place, so one of their two triangles has
  // practically no area and draws nothing.
  for (int stack = 0; stack < kStacks; ++stack) {
    for (int slice = 0; slice < kSlices; ++slice) {
      const LitVertex lowerLeft = SpherePoint(slice, stack);
      const LitVertex lowerRight = SpherePoint(slice + 1, stack);
      const LitVertex upperLeft = SpherePoint(slice, stack + 1);
      const LitVertex upperRight = SpherePoint(slice + 1, stack + 1);
      // Clockwise seen from outside: the default culling keeps these.
      *out++ = lowerLeft;
      *out++ = upperLeft;
      *out++ = upperRight;
      *out++ = lowerLeft;
      *out++ = upperRight;
      *out++ = lowerRight;
    }
  }
  g_sphere->Unlock();
  return S_OK;
}

D3DCOLORVALUE Colour(FLOAT r, FLOAT g, FLOAT b) {
  D3DCOLORVALUE colour = {r, g, b, 1.0f};
  return colour;
}

// Needs the device. Render leaves these states alone, so one call before the loop is enough.
void SetCameraAndLights(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const FLOAT aspect = static_cast<FLOAT>(client.right - client.left) /
                       static_cast<FLOAT>(client.bottom - client.top);

  D3DXVECTOR3 eye(0.0f, 1.5f, -9.0f);
  D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);

  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(45.0f), aspect, 1.0f, 50.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);

  D3DLIGHT9 sun;
  ZeroMemory(&sun, sizeof(sun));
  sun.Type = D3DLIGHT_DIRECTIONAL;
  sun.Diffuse = Colour(0.8f, 0.8f, 0.75f);
  sun.Specular = Colour(1.0f, 1.0f, 1.0f);
  // This is the way the light travels, not where it comes from: right, down and away from the
  // camera.
  D3DXVECTOR3 sunDirection(1.0f, -1.0f, 0.6f);
  D3DXVec3Normalize(static_cast<D3DXVECTOR3*>(&sun.Direction), &sunDirection);
  g_device->SetLight(0, &sun);
  g_device->LightEnable(0, TRUE);

  D3DLIGHT9 lamp;
  ZeroMemory(&lamp, sizeof(lamp));
  lamp.Type = D3DLIGHT_POINT;
  lamp.Diffuse = Colour(1.0f, 0.55f, 0.1f);
  lamp.Specular = Colour(1.0f, 0.7f, 0.3f);
  lamp.Position = D3DXVECTOR3(0.0f, -0.5f, -2.5f);
  lamp.Range = 20.0f;
  // Brightness is divided by 0.2 + 0.25 * distance. The middle spheres' centres lie about 2.82
  // away, giving a factor of about 1.11; the outer ones lie about 4.41 away, giving about 0.77.
  lamp.Attenuation0 = 0.2f;
  lamp.Attenuation1 = 0.25f;
  g_device->SetLight(1, &lamp);
  g_device->LightEnable(1, TRUE);

  D3DLIGHT9 spot;
  ZeroMemory(&spot, sizeof(spot));
  spot.Type = D3DLIGHT_SPOT;
  spot.Diffuse = Colour(0.3f, 0.5f, 1.0f);
  // The beam leans only in z, so it comes down to y = 0 at about (4.5, 0, -0.1), right of the
  // sphere's centre at x = 3.6 but within its radius of 1.
  spot.Position = D3DXVECTOR3(4.5f, 6.0f, -1.0f);
  D3DXVECTOR3 spotDirection(0.0f, -1.0f, 0.15f);
  D3DXVec3Normalize(static_cast<D3DXVECTOR3*>(&spot.Direction), &spotDirection);
  spot.Range = 30.0f;
  // The struct was zeroed, so without this all three attenuation terms would be 0 and the divisor
  // with them.
  spot.Attenuation0 = 1.0f;
  // Theta and Phi are whole cone angles: full light within 5 degrees of the axis, none beyond
  // 12.5. At y = 0 the cone is about 1.3 units in radius, too narrow to reach the blue sphere,
  // which ends at x = 2.2.
  spot.Theta = D3DXToRadian(10.0f);
  spot.Phi = D3DXToRadian(25.0f);
  spot.Falloff = 1.0f;
  g_device->SetLight(2, &spot);
  g_device->LightEnable(2, TRUE);

  g_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  g_device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(40, 40, 48));
}

// Sets transform, material and specular switch on each call, since device states persist from one
// draw to the next. The world matrix only moves the sphere, so the normals keep unit length; a
// scale here would upset the lighting unless normals were renormalised.
void DrawSphere(FLOAT x, const D3DMATERIAL9& material, BOOL specular) {
  D3DXMATRIX place;
  D3DXMatrixTranslation(&place, x, 0.0f, 0.0f);
  g_device->SetTransform(D3DTS_WORLD, &place);
  g_device->SetMaterial(&material);
  g_device->SetRenderState(D3DRS_SPECULARENABLE, specular);
  g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kSphereTriangles);
}

void Render() {
  D3DMATERIAL9 matteRed;
  // Zeroing leaves the specular and emissive colours black unless they are set below.
  ZeroMemory(&matteRed, sizeof(matteRed));
  matteRed.Diffuse = matteRed.Ambient = Colour(0.85f, 0.2f, 0.15f);

  D3DMATERIAL9 shinyGreen;
  ZeroMemory(&shinyGreen, sizeof(shinyGreen));
  shinyGreen.Diffuse = shinyGreen.Ambient = Colour(0.15f, 0.6f, 0.25f);
  shinyGreen.Specular = Colour(0.9f, 0.9f, 0.9f);
  // A higher power makes a smaller, sharper highlight.
  shinyGreen.Power = 24.0f;

  D3DMATERIAL9 glowingBlue;
  ZeroMemory(&glowingBlue, sizeof(glowingBlue));
  glowingBlue.Diffuse = glowingBlue.Ambient = Colour(0.2f, 0.3f, 0.8f);
  glowingBlue.Emissive = Colour(0.05f, 0.1f, 0.3f);

  D3DMATERIAL9 white;
  ZeroMemory(&white, sizeof(white));
  white.Diffuse = white.Ambient = Colour(1.0f, 1.0f, 1.0f);

  g_device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(10, 10, 14), 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    g_device->SetStreamSource(0, g_sphere, 0, sizeof(LitVertex));
    g_device->SetFVF(kLitVertexFvf);
    DrawSphere(-3.6f, matteRed, FALSE);
    DrawSphere(-1.2f, shinyGreen, TRUE);
    DrawSphere(1.2f, glowingBlue, FALSE);
    DrawSphere(3.6f, white, FALSE);
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

// Releases in reverse order of creation. The null checks let it run after a start that failed
// partway.
void Release() {
  if (g_sphere != NULL) g_sphere->Release();
  if (g_device != NULL) g_device->Release();
  if (g_d3d != NULL) g_d3d->Release();
}

LRESULT WINAPI WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      // DestroyWindow sends WM_DESTROY before it returns, and that handler posts the quit message
      // which ends WinMain's loop.
      if (wParam == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

INT WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, INT) {
  WNDCLASSEX windowClass;
  ZeroMemory(&windowClass, sizeof(windowClass));
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_CLASSDC;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  windowClass.lpszClassName = "LightsSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("LightsSample", "pelto sample: lights", WS_OVERLAPPEDWINDOW, 100, 100,
                             640, 480, NULL, NULL, instance, NULL);
  int exitCode = 1;
  // The && keeps CreateSphere from running without a device.
  if (SUCCEEDED(CreateDevice(window)) && SUCCEEDED(CreateSphere())) {
    SetCameraAndLights(window);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    MSG msg;
    // The loop tests msg.message before the first PeekMessage has filled it, so it has to start as
    // something other than WM_QUIT.
    ZeroMemory(&msg, sizeof(msg));
    while (msg.message != WM_QUIT) {
      if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      } else {
        Render();
      }
    }
    // WM_QUIT carries the value given to PostQuitMessage, here 0; a failed start keeps the 1.
    exitCode = static_cast<int>(msg.wParam);
  } else {
    MessageBox(window, "Direct3D 9 could not draw in this window.", "lights", MB_OK);
  }
  Release();
  UnregisterClass("LightsSample", instance);
  return exitCode;
}
