// A floor mirror drawn with the stencil buffer: a red cube standing on a
// square mirror, a tall green pillar behind it and a small gold cube
// floating over the mirror's front edge, on a stone rim that runs round
// the back and the sides. Each frame marks the mirror's pixels in the
// stencil (REPLACE with 1, nothing else written), draws the scene
// reflected in the floor plane only where the stencil EQUALs 1, lays the
// mirror's tinted glass over it with alpha blending, and then draws the
// rim and the objects themselves. The reflection ends at the mirror's
// edges: the gold cube's would reach past the front edge into the dark,
// and does not.
//
// The program asks for a D24S8 depth-stencil buffer when the adapter has
// one (CheckDepthStencilMatch) and the device can REPLACE and KEEP
// (D3DCAPS9::StencilCaps); without them it draws the mirror as plain,
// unreflecting glass on a D16 depth buffer. Esc ends the program.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

struct LitVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
};
const DWORD kLitVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL;
const UINT kCubeTriangles = 12;
// The floor's quads, two triangles each, in the plane y = 0: the mirror
// first, then the rim's back, left and right pieces.
const UINT kFloorQuads = 4;
const FLOAT kMirrorHalfWidth = 2.5f;  // x from -2.5 to 2.5
const FLOAT kMirrorHalfDepth = 2.0f;  // z from -2 to 2
const FLOAT kRimWidth = 1.0f;

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DVERTEXBUFFER9 g_cube = NULL;
LPDIRECT3DVERTEXBUFFER9 g_floor = NULL;
BOOL g_reflect = FALSE;  // the device has a stencil to draw the reflection with
D3DLIGHT9 g_sun;

// Whether the adapter gives a D24S8 depth-stencil buffer beside the display
// format, and the device can mark and test with it.
BOOL StencilAvailable(D3DFORMAT displayFormat) {
  if (FAILED(g_d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, displayFormat,
                                      D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D24S8)) ||
      FAILED(g_d3d->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, displayFormat,
                                           displayFormat, D3DFMT_D24S8))) {
    return FALSE;
  }
  D3DCAPS9 caps;
  if (FAILED(g_d3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps))) return FALSE;
  const DWORD needed = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_REPLACE;
  return (caps.StencilCaps & needed) == needed &&
         (caps.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) != 0;
}

HRESULT CreateDevice(HWND window) {
  g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (g_d3d == NULL) return E_FAIL;
  D3DDISPLAYMODE mode;
  if (FAILED(g_d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return E_FAIL;
  g_reflect = StencilAvailable(mode.Format);

  D3DPRESENT_PARAMETERS params;
  ZeroMemory(&params, sizeof(params));
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = mode.Format;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = g_reflect ? D3DFMT_D24S8 : D3DFMT_D16;
  params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  return g_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &g_device);
}

// A unit cube's six faces, each wound clockwise seen from outside.
HRESULT CreateCube() {
  if (FAILED(g_device->CreateVertexBuffer(kCubeTriangles * 3 * sizeof(LitVertex),
                                          D3DUSAGE_WRITEONLY, kLitVertexFvf, D3DPOOL_MANAGED,
                                          &g_cube, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_cube->Lock(0, 0, &data, 0))) return E_FAIL;
  LitVertex* out = static_cast<LitVertex*>(data);
  // Each face: its normal and two axes along it, chosen so that
  // centre - u - v, centre - u + v, centre + u + v runs clockwise from outside.
  const D3DXVECTOR3 normals[6] = {D3DXVECTOR3(0, 0, -1), D3DXVECTOR3(0, 0, 1),
                                  D3DXVECTOR3(-1, 0, 0), D3DXVECTOR3(1, 0, 0),
                                  D3DXVECTOR3(0, 1, 0),  D3DXVECTOR3(0, -1, 0)};
  const D3DXVECTOR3 ups[6] = {D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 1, 0),
                              D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 0, -1)};
  for (int face = 0; face < 6; ++face) {
    const D3DXVECTOR3 n = normals[face];
    const D3DXVECTOR3 v = ups[face];
    D3DXVECTOR3 u;
    D3DXVec3Cross(&u, &n, &v);  // left-handed: u points right when seen from outside
    const D3DXVECTOR3 centre = n * 0.5f;
    const D3DXVECTOR3 corners[4] = {centre - u * 0.5f - v * 0.5f, centre - u * 0.5f + v * 0.5f,
                                    centre + u * 0.5f + v * 0.5f, centre + u * 0.5f - v * 0.5f};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
      out->position = corners[order[i]];
      out->normal = n;
      ++out;
    }
  }
  g_cube->Unlock();
  return S_OK;
}

// A quad of the floor from (x1, z1) to (x2, z2), facing up, clockwise seen
// from above.
LitVertex* FloorQuad(LitVertex* out, FLOAT x1, FLOAT z1, FLOAT x2, FLOAT z2) {
  const D3DXVECTOR3 corners[4] = {D3DXVECTOR3(x1, 0, z1), D3DXVECTOR3(x1, 0, z2),
                                  D3DXVECTOR3(x2, 0, z2), D3DXVECTOR3(x2, 0, z1)};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    out->position = corners[order[i]];
    out->normal = D3DXVECTOR3(0, 1, 0);
    ++out;
  }
  return out;
}

HRESULT CreateFloor() {
  if (FAILED(g_device->CreateVertexBuffer(kFloorQuads * 6 * sizeof(LitVertex), D3DUSAGE_WRITEONLY,
                                          kLitVertexFvf, D3DPOOL_MANAGED, &g_floor, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_floor->Lock(0, 0, &data, 0))) return E_FAIL;
  LitVertex* out = static_cast<LitVertex*>(data);
  const FLOAT w = kMirrorHalfWidth;
  const FLOAT d = kMirrorHalfDepth;
  out = FloorQuad(out, -w, -d, w, d);                                     // the mirror
  out = FloorQuad(out, -w - kRimWidth, d, w + kRimWidth, d + kRimWidth);  // back
  out = FloorQuad(out, -w - kRimWidth, -d, -w, d);                        // left
  FloorQuad(out, w, -d, w + kRimWidth, d);                                // right
  g_floor->Unlock();
  return S_OK;
}

D3DMATERIAL9 Material(FLOAT r, FLOAT g, FLOAT b, FLOAT a) {
  D3DMATERIAL9 material;
  ZeroMemory(&material, sizeof(material));
  material.Diffuse.r = material.Ambient.r = r;
  material.Diffuse.g = material.Ambient.g = g;
  material.Diffuse.b = material.Ambient.b = b;
  material.Diffuse.a = material.Ambient.a = a;
  return material;
}

void SetCameraAndLight(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const FLOAT aspect = static_cast<FLOAT>(client.right - client.left) /
                       static_cast<FLOAT>(client.bottom - client.top);
  D3DXVECTOR3 eye(0.0f, 3.4f, -6.8f);
  D3DXVECTOR3 at(0.0f, 0.1f, 0.3f);
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(45.0f), aspect, 1.0f, 40.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);

  ZeroMemory(&g_sun, sizeof(g_sun));
  g_sun.Type = D3DLIGHT_DIRECTIONAL;
  g_sun.Diffuse.r = g_sun.Diffuse.g = 0.85f;
  g_sun.Diffuse.b = 0.8f;
  D3DXVECTOR3 direction(0.6f, -1.0f, 0.45f);
  D3DXVec3Normalize(static_cast<D3DXVECTOR3*>(&g_sun.Direction), &direction);
  g_device->SetLight(0, &g_sun);
  g_device->LightEnable(0, TRUE);
  g_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  g_device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(60, 60, 70));
  // The pillar and the gold cube are scaled: their normals come out of the
  // world matrix's inverse transpose longer than 1, and would light them
  // too brightly unless normalized.
  g_device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  // Nothing is textured: colour and alpha are the lit vertices' own, so
  // the glass's alpha is its material's.
  g_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  g_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  g_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  g_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

// The three objects, each placed by `world` after its own placement: the
// identity for the objects themselves, the floor's reflection for their
// mirror images.
void DrawObjects(const D3DXMATRIX& world) {
  g_device->SetStreamSource(0, g_cube, 0, sizeof(LitVertex));
  g_device->SetFVF(kLitVertexFvf);
  const struct {
    D3DXVECTOR3 size, position;
    FLOAT yaw, pitch;
    D3DMATERIAL9 material;
  } objects[3] = {
      {D3DXVECTOR3(1, 1, 1), D3DXVECTOR3(-1.0f, 0.5f, 0.4f), 0.5f, 0.0f,
       Material(0.85f, 0.18f, 0.15f, 1)},
      {D3DXVECTOR3(0.5f, 2.2f, 0.5f), D3DXVECTOR3(1.5f, 1.1f, 1.2f), 0.3f, 0.0f,
       Material(0.2f, 0.7f, 0.3f, 1)},
      {D3DXVECTOR3(0.7f, 0.7f, 0.7f), D3DXVECTOR3(0.6f, 0.85f, -1.2f), 0.8f, 0.6f,
       Material(0.95f, 0.75f, 0.2f, 1)},
  };
  for (int i = 0; i < 3; ++i) {
    D3DXMATRIX scale, turn, place, placed;
    D3DXMatrixScaling(&scale, objects[i].size.x, objects[i].size.y, objects[i].size.z);
    D3DXMatrixRotationYawPitchRoll(&turn, objects[i].yaw, objects[i].pitch, 0.0f);
    D3DXMatrixTranslation(&place, objects[i].position.x, objects[i].position.y,
                          objects[i].position.z);
    D3DXMatrixMultiply(&placed, &scale, &turn);
    D3DXMatrixMultiply(&placed, &placed, &place);
    D3DXMatrixMultiply(&placed, &placed, &world);
    g_device->SetTransform(D3DTS_WORLD, &placed);
    g_device->SetMaterial(&objects[i].material);
    g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kCubeTriangles);
  }
}

void DrawFloorQuads(UINT first, UINT count, const D3DMATERIAL9& material) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  g_device->SetTransform(D3DTS_WORLD, &identity);
  g_device->SetStreamSource(0, g_floor, 0, sizeof(LitVertex));
  g_device->SetFVF(kLitVertexFvf);
  g_device->SetMaterial(&material);
  g_device->DrawPrimitive(D3DPT_TRIANGLELIST, first * 6, count * 2);
}

// The scene in the mirror: where the stencil holds 1, the objects mirrored
// in the plane y = 0, lit by the sun mirrored too (so each face is as
// bright as the face it shows). Mirroring turns clockwise triangles
// counter-clockwise, so the culling turns round with it.
void DrawReflection() {
  g_device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
  g_device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  g_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  D3DLIGHT9 mirroredSun = g_sun;
  mirroredSun.Direction.y = -mirroredSun.Direction.y;
  g_device->SetLight(0, &mirroredSun);
  D3DXMATRIX reflect;
  D3DXMatrixScaling(&reflect, 1.0f, -1.0f, 1.0f);
  DrawObjects(reflect);
  g_device->SetLight(0, &g_sun);
  g_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

void Render() {
  const D3DMATERIAL9 glass = Material(0.55f, 0.65f, 0.8f, g_reflect ? 0.35f : 1.0f);
  const D3DMATERIAL9 stone = Material(0.5f, 0.46f, 0.4f, 1);
  DWORD clear = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
  if (g_reflect) clear |= D3DCLEAR_STENCIL;
  g_device->Clear(0, NULL, clear, D3DCOLOR_XRGB(14, 16, 24), 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    if (g_reflect) {
      // The mirror's pixels get 1 in the stencil, and nothing else changes.
      g_device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
      g_device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
      g_device->SetRenderState(D3DRS_STENCILREF, 1);
      g_device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
      g_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
      g_device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
      DrawFloorQuads(0, 1, glass);
      g_device->SetRenderState(D3DRS_COLORWRITEENABLE, 0x0F);
      g_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);

      DrawReflection();

      // The glass over the reflection, still only on the mirror; its depth
      // replaces the reflection's, for the objects drawn next.
      g_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      g_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      g_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      g_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
      DrawFloorQuads(0, 1, glass);
      g_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
      g_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      g_device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    } else {
      DrawFloorQuads(0, 1, glass);
    }
    DrawFloorQuads(1, 3, stone);
    DrawObjects(identity);
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

void Release() {
  if (g_floor != NULL) g_floor->Release();
  if (g_cube != NULL) g_cube->Release();
  if (g_device != NULL) g_device->Release();
  if (g_d3d != NULL) g_d3d->Release();
}

LRESULT WINAPI WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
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
  windowClass.lpszClassName = "StencilMirrorSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("StencilMirrorSample", "pelto sample: stencil mirror",
                             WS_OVERLAPPEDWINDOW, 100, 100, 640, 480, NULL, NULL, instance, NULL);
  int exitCode = 1;
  if (SUCCEEDED(CreateDevice(window)) && SUCCEEDED(CreateCube()) && SUCCEEDED(CreateFloor())) {
    SetCameraAndLight(window);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    MSG msg;
    ZeroMemory(&msg, sizeof(msg));
    while (msg.message != WM_QUIT) {
      if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      } else {
        Render();
      }
    }
    exitCode = static_cast<int>(msg.wParam);
  } else {
    MessageBox(window, "Direct3D 9 could not draw in this window.", "stencil mirror", MB_OK);
  }
  Release();
  UnregisterClass("StencilMirrorSample", instance);
  return exitCode;
}
