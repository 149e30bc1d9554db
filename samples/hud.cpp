// A HUD over a 3D scene: a lit cube on a floor, drawn through the
// transforms and a directional light, and over it a head-up display of
// pre-transformed vertices (D3DFVF_XYZRHW), given in pixels of the window:
//   - a translucent panel along the bottom holding a bar filled seven
//     tenths, shading from green to yellow, inside a dark frame;
//   - three small red squares at the top left;
//   - a ring icon at the top right, a 32 x 32 texture made here with alpha
//     round the ring, from a vertex buffer, each texel two pixels wide;
//   - a chequered radar plate at the bottom right, a trapezoid whose far
//     edge has rhw 1/2 against its near edge's 1, so its squares shrink
//     towards the top as on a floor seen in perspective;
//   - a crosshair of four thin bars in the middle.
// The HUD is drawn last with the depth test off and alpha blending on. The
// picture stands still. Esc ends the program.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

struct LitVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
};
const DWORD kLitVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL;

struct ScreenVertex {
  FLOAT x, y, z, rhw;
  D3DCOLOR colour;
  FLOAT u, v;
};
const DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const int kIconSize = 32;  // texels
const int kPlateSquares = 8;

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DVERTEXBUFFER9 g_scene = NULL;  // the cube's 36 vertices, then the floor's 6
LPDIRECT3DVERTEXBUFFER9 g_icon = NULL;   // the icon's quad
LPDIRECT3DTEXTURE9 g_ring = NULL;
LPDIRECT3DTEXTURE9 g_chequer = NULL;
FLOAT g_width = 0.0f;  // the back buffer, in pixels
FLOAT g_height = 0.0f;

HRESULT CreateDevice(HWND window) {
  g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (g_d3d == NULL) return E_FAIL;

  D3DPRESENT_PARAMETERS params;
  ZeroMemory(&params, sizeof(params));
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = D3DFMT_UNKNOWN;
  params.EnableAutoDepthStencil = TRUE;
  params.AutoDepthStencilFormat = D3DFMT_D16;
  params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  return g_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &g_device);
}

// One face: corners a, b, c, d clockwise as seen from outside.
LitVertex* PutFace(LitVertex* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                   const D3DXVECTOR3& d, const D3DXVECTOR3& normal) {
  const D3DXVECTOR3 order[6] = {a, b, c, a, c, d};
  for (int i = 0; i < 6; ++i) {
    out[i].position = order[i];
    out[i].normal = normal;
  }
  return out + 6;
}

HRESULT CreateScene() {
  if (FAILED(g_device->CreateVertexBuffer(42 * sizeof(LitVertex), D3DUSAGE_WRITEONLY, kLitVertexFvf,
                                          D3DPOOL_MANAGED, &g_scene, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_scene->Lock(0, 0, &data, 0))) return E_FAIL;
  const D3DXVECTOR3 lbn(-1, -1, -1), rbn(1, -1, -1), ltn(-1, 1, -1), rtn(1, 1, -1);
  const D3DXVECTOR3 lbf(-1, -1, 1), rbf(1, -1, 1), ltf(-1, 1, 1), rtf(1, 1, 1);
  LitVertex* v = static_cast<LitVertex*>(data);
  v = PutFace(v, ltn, rtn, rbn, lbn, D3DXVECTOR3(0, 0, -1));
  v = PutFace(v, rtf, ltf, lbf, rbf, D3DXVECTOR3(0, 0, 1));
  v = PutFace(v, ltf, rtf, rtn, ltn, D3DXVECTOR3(0, 1, 0));
  v = PutFace(v, lbn, rbn, rbf, lbf, D3DXVECTOR3(0, -1, 0));
  v = PutFace(v, ltf, ltn, lbn, lbf, D3DXVECTOR3(-1, 0, 0));
  v = PutFace(v, rtn, rtf, rbf, rbn, D3DXVECTOR3(1, 0, 0));
  // The floor, a square of side 12 under the cube, facing up.
  PutFace(v, D3DXVECTOR3(-6, -1, 6), D3DXVECTOR3(6, -1, 6), D3DXVECTOR3(6, -1, -6),
          D3DXVECTOR3(-6, -1, -6), D3DXVECTOR3(0, 1, 0));
  g_scene->Unlock();
  return S_OK;
}

// Fills a one-level A8R8G8B8 texture of size x size from texel(x, y).
HRESULT CreateTexture(int size, D3DCOLOR (*texel)(int x, int y), LPDIRECT3DTEXTURE9* texture) {
  if (FAILED(g_device->CreateTexture(size, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture,
                                     NULL))) {
    return E_FAIL;
  }
  D3DLOCKED_RECT rect;
  if (FAILED((*texture)->LockRect(0, &rect, NULL, 0))) return E_FAIL;
  for (int y = 0; y < size; ++y) {
    DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(rect.pBits) + y * rect.Pitch);
    for (int x = 0; x < size; ++x) row[x] = texel(x, y);
  }
  (*texture)->UnlockRect(0);
  return S_OK;
}

// A ring of radius 10 to 14 texels about the centre, turning from cyan at
// the top to white at the bottom, with a dot in the middle; clear elsewhere.
D3DCOLOR RingTexel(int x, int y) {
  const int dx = 2 * x + 1 - kIconSize;  // twice the distance from the centre
  const int dy = 2 * y + 1 - kIconSize;
  const int d2 = dx * dx + dy * dy;
  const bool ring = d2 >= 20 * 20 && d2 <= 28 * 28;
  const bool dot = d2 <= 6 * 6;
  if (!ring && !dot) return D3DCOLOR_ARGB(0, 0, 0, 0);
  const int red = 80 + 175 * y / (kIconSize - 1);
  return D3DCOLOR_ARGB(255, red, 255, 255);
}

// Squares of 8 x 8 texels, dark and light green, the light ones a little
// see-through.
D3DCOLOR ChequerTexel(int x, int y) {
  return ((x / 8 + y / 8) % 2 == 0) ? D3DCOLOR_ARGB(230, 20, 70, 40)
                                    : D3DCOLOR_ARGB(200, 90, 200, 120);
}

ScreenVertex Screen(FLOAT x, FLOAT y, D3DCOLOR colour, FLOAT u = 0.0f, FLOAT v = 0.0f,
                    FLOAT rhw = 1.0f) {
  ScreenVertex vertex = {x, y, 0.0f, rhw, colour, u, v};
  return vertex;
}

// The two triangles of a rectangle from (x1, y1) to (x2, y2), clockwise,
// the left corners `left` and the right ones `right`.
void DrawRectangle(FLOAT x1, FLOAT y1, FLOAT x2, FLOAT y2, D3DCOLOR left, D3DCOLOR right) {
  const ScreenVertex corners[6] = {Screen(x1, y1, left),  Screen(x2, y1, right),
                                   Screen(x2, y2, right), Screen(x1, y1, left),
                                   Screen(x2, y2, right), Screen(x1, y2, left)};
  g_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, corners, sizeof(ScreenVertex));
}

// The icon's quad in its vertex buffer: 64 x 64 pixels, a texel two of them.
HRESULT CreateIcon() {
  if (FAILED(g_device->CreateVertexBuffer(4 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY,
                                          kScreenVertexFvf, D3DPOOL_MANAGED, &g_icon, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_icon->Lock(0, 0, &data, 0))) return E_FAIL;
  // Edges half a pixel before a pixel centre: exactly 64 pixels each way.
  const FLOAT left = g_width - 80.5f, top = 15.5f;
  const FLOAT size = 2.0f * kIconSize;
  const D3DCOLOR white = D3DCOLOR_XRGB(255, 255, 255);
  ScreenVertex* v = static_cast<ScreenVertex*>(data);
  v[0] = Screen(left, top, white, 0, 0);
  v[1] = Screen(left + size, top, white, 1, 0);
  v[2] = Screen(left, top + size, white, 0, 1);
  v[3] = Screen(left + size, top + size, white, 1, 1);
  g_icon->Unlock();
  return S_OK;
}

void SetUpScene() {
  D3DXVECTOR3 eye(3.0f, 3.0f, -6.0f), at(0.0f, -0.3f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view, projection, world;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(45.0f), g_width / g_height, 1.0f, 40.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);
  D3DXMatrixRotationY(&world, D3DXToRadian(30.0f));
  g_device->SetTransform(D3DTS_WORLD, &world);

  D3DLIGHT9 light;
  ZeroMemory(&light, sizeof(light));
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = 1.0f;
  D3DXVECTOR3 direction(-0.5f, -1.0f, 0.7f);
  D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&light.Direction), &direction);
  g_device->SetLight(0, &light);
  g_device->LightEnable(0, TRUE);
  g_device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(50, 50, 60));
}

void SetMaterial(FLOAT r, FLOAT g, FLOAT b) {
  D3DMATERIAL9 material;
  ZeroMemory(&material, sizeof(material));
  material.Diffuse.r = material.Ambient.r = r;
  material.Diffuse.g = material.Ambient.g = g;
  material.Diffuse.b = material.Ambient.b = b;
  material.Diffuse.a = material.Ambient.a = 1.0f;
  g_device->SetMaterial(&material);
}

void DrawScene() {
  g_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  g_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  g_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  g_device->SetTexture(0, NULL);
  g_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  g_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  g_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  g_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  g_device->SetStreamSource(0, g_scene, 0, sizeof(LitVertex));
  g_device->SetFVF(kLitVertexFvf);
  SetMaterial(0.85f, 0.45f, 0.25f);
  g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12);
  SetMaterial(0.35f, 0.4f, 0.5f);
  g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 36, 2);
}

// The plate: a trapezoid, its near (bottom) edge 150 pixels wide at rhw 1,
// its far edge 90 wide at rhw 1/2, the chequer once across it, filtered.
void DrawRadarPlate() {
  g_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  g_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  const FLOAT cx = g_width - 90.0f, bottom = g_height - 80.5f, top = bottom - 90.0f;
  const D3DCOLOR white = D3DCOLOR_XRGB(255, 255, 255);
  const ScreenVertex corners[4] = {
      Screen(cx - 45.0f, top, white, 0, 0, 0.5f), Screen(cx + 45.0f, top, white, 1, 0, 0.5f),
      Screen(cx - 75.0f, bottom, white, 0, 1), Screen(cx + 75.0f, bottom, white, 1, 1)};
  g_device->SetTexture(0, g_chequer);
  g_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, corners, sizeof(ScreenVertex));
}

void DrawHud() {
  g_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  g_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  g_device->SetFVF(kScreenVertexFvf);

  // Untextured: the vertex colours as they are.
  const FLOAT w = g_width, h = g_height;
  DrawRectangle(15.5f, h - 60.5f, w - 16.5f, h - 15.5f, D3DCOLOR_ARGB(160, 0, 0, 0),
                D3DCOLOR_ARGB(160, 0, 0, 0));
  DrawRectangle(31.5f, h - 46.5f, 332.5f, h - 29.5f, D3DCOLOR_XRGB(30, 30, 30),
                D3DCOLOR_XRGB(30, 30, 30));
  DrawRectangle(33.5f, h - 44.5f, 33.5f + 0.7f * 297.0f, h - 31.5f, D3DCOLOR_XRGB(40, 200, 60),
                D3DCOLOR_XRGB(230, 220, 40));
  for (int i = 0; i < 3; ++i) {
    const FLOAT x = 15.5f + 28.0f * i;
    DrawRectangle(x, 15.5f, x + 20.0f, 35.5f, D3DCOLOR_XRGB(220, 40, 50),
                  D3DCOLOR_XRGB(150, 20, 40));
  }
  const FLOAT cx = static_cast<FLOAT>(static_cast<int>(w / 2)) - 0.5f;
  const FLOAT cy = static_cast<FLOAT>(static_cast<int>(h / 2)) - 0.5f;
  const D3DCOLOR cross = D3DCOLOR_ARGB(220, 255, 255, 255);
  DrawRectangle(cx - 14, cy, cx - 4, cy + 2, cross, cross);
  DrawRectangle(cx + 5, cy, cx + 15, cy + 2, cross, cross);
  DrawRectangle(cx, cy - 14, cx + 2, cy - 4, cross, cross);
  DrawRectangle(cx, cy + 5, cx + 2, cy + 15, cross, cross);

  // Textured: texture times vertex colour, in colour and alpha.
  g_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  g_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  g_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  g_device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  g_device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  g_device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  g_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  g_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  g_device->SetTexture(0, g_ring);
  g_device->SetStreamSource(0, g_icon, 0, sizeof(ScreenVertex));
  g_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  DrawRadarPlate();
}

void Render() {
  g_device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(20, 28, 40), 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    DrawScene();
    DrawHud();
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

void Release() {
  if (g_chequer != NULL) g_chequer->Release();
  if (g_ring != NULL) g_ring->Release();
  if (g_icon != NULL) g_icon->Release();
  if (g_scene != NULL) g_scene->Release();
  if (g_device != NULL) g_device->Release();
  if (g_d3d != NULL) g_d3d->Release();
}

HRESULT CreateResources() {
  D3DVIEWPORT9 viewport;
  if (FAILED(g_device->GetViewport(&viewport))) return E_FAIL;
  g_width = static_cast<FLOAT>(viewport.Width);
  g_height = static_cast<FLOAT>(viewport.Height);
  if (FAILED(CreateScene()) || FAILED(CreateIcon())) return E_FAIL;
  if (FAILED(CreateTexture(kIconSize, RingTexel, &g_ring))) return E_FAIL;
  return CreateTexture(kPlateSquares * 8, ChequerTexel, &g_chequer);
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
  windowClass.lpszClassName = "HudSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("HudSample", "pelto sample: hud", WS_OVERLAPPEDWINDOW, 100, 100, 640,
                             480, NULL, NULL, instance, NULL);
  int exitCode = 1;
  if (SUCCEEDED(CreateDevice(window)) && SUCCEEDED(CreateResources())) {
    SetUpScene();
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
    MessageBox(window, "Direct3D 9 could not draw in this window.", "hud", MB_OK);
  }
  Release();
  UnregisterClass("HudSample", instance);
  return exitCode;
}
