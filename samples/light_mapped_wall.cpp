// A light-mapped wall: a brick texture repeated across a wall and a light
// map stretched once over it, both made in code with LockRect. Where the
// device blends two texture stages, stage 1 modulates the light map over
// stage 0's bricks in one pass, each stage reading its own coordinate set.
// Where the caps say one stage, the wall is drawn twice: the bricks, then
// the light map multiplied over them by the frame buffer blend
// (DESTCOLOR x ZERO). Started with "passes" on the command line, it takes
// the two-pass path whatever the caps say. The wall stands still, seen a
// little from the left. Esc ends the program.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <string.h>

struct WallVertex {
  FLOAT x, y, z;
  FLOAT u0, v0;  // the bricks, repeated
  FLOAT u1, v1;  // the light map, once
};
const DWORD kWallVertexFvf = D3DFVF_XYZ | D3DFVF_TEX2;
const UINT kColumns = 8;  // the wall in a grid of quads, so that it bends the light map
const UINT kRows = 4;
const UINT kWallVertices = kColumns * kRows * 6;

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DTEXTURE9 g_bricks = NULL;
LPDIRECT3DTEXTURE9 g_light = NULL;
WallVertex g_wall[kWallVertices];
bool g_two_passes = false;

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

// A size x size texture whose texel (x, y) is texel(x, y, size).
HRESULT MakeTexture(UINT size, D3DCOLOR (*texel)(UINT, UINT, UINT), LPDIRECT3DTEXTURE9* out) {
  if (FAILED(
          g_device->CreateTexture(size, size, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, out, NULL))) {
    return E_FAIL;
  }
  D3DLOCKED_RECT locked;
  if (FAILED((*out)->LockRect(0, &locked, NULL, 0))) return E_FAIL;
  for (UINT y = 0; y < size; ++y) {
    D3DCOLOR* row =
        reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
    for (UINT x = 0; x < size; ++x) row[x] = texel(x, y, size);
  }
  (*out)->UnlockRect(0);
  return S_OK;
}

// Two rows of bricks, two to a row, the second shifted by half a brick, in
// pale mortar.
D3DCOLOR BrickTexel(UINT x, UINT y, UINT size) {
  const UINT brick_height = size / 2;
  const UINT shift = y < brick_height ? 0 : size / 4;
  const UINT bx = (x + shift) % size;
  const bool mortar = y % brick_height < 3 || bx % (size / 2) < 3;
  if (mortar) return D3DCOLOR_XRGB(200, 196, 186);
  const UINT grain = (x * 7 + y * 13) % 23;  // a little unevenness in the clay
  return D3DCOLOR_XRGB(170 + grain, 72 + grain / 2, 48);
}

// Two warm pools of light and a dim blue fill between them.
D3DCOLOR LightTexel(UINT x, UINT y, UINT size) {
  const FLOAT fx = (x + 0.5f) / size;
  const FLOAT fy = (y + 0.5f) / size;
  FLOAT r = 0.18f, g = 0.2f, b = 0.3f;
  const FLOAT centres[2][2] = {{0.28f, 0.35f}, {0.74f, 0.6f}};
  for (int i = 0; i < 2; ++i) {
    const FLOAT dx = fx - centres[i][0];
    const FLOAT dy = fy - centres[i][1];
    FLOAT glow = 1.0f - (dx * dx + dy * dy) * 14.0f;
    if (glow < 0.0f) glow = 0.0f;
    r += glow * 0.95f;
    g += glow * 0.8f;
    b += glow * 0.45f;
  }
  if (r > 1.0f) r = 1.0f;
  if (g > 1.0f) g = 1.0f;
  if (b > 1.0f) b = 1.0f;
  return D3DCOLOR_XRGB(static_cast<int>(r * 255), static_cast<int>(g * 255),
                       static_cast<int>(b * 255));
}

// The wall: 8 x 4 units in the plane z = 0, bricks 1 x 0.5 units.
void BuildWall() {
  WallVertex* v = g_wall;
  for (UINT row = 0; row < kRows; ++row) {
    for (UINT column = 0; column < kColumns; ++column) {
      WallVertex corners[4];
      for (int c = 0; c < 4; ++c) {
        const UINT cx = column + (c == 1 || c == 2 ? 1 : 0);
        const UINT cy = row + (c >= 2 ? 1 : 0);
        WallVertex& w = corners[c];
        w.x = static_cast<FLOAT>(cx) - kColumns / 2.0f;
        w.y = kRows / 2.0f - static_cast<FLOAT>(cy);
        w.z = 0.0f;
        w.u0 = static_cast<FLOAT>(cx);
        w.v0 = static_cast<FLOAT>(cy);
        w.u1 = static_cast<FLOAT>(cx) / kColumns;
        w.v1 = static_cast<FLOAT>(cy) / kRows;
      }
      const int order[6] = {0, 1, 3, 3, 1, 2};  // top left, top right, bottom right, bottom left
      for (int i = 0; i < 6; ++i) *v++ = corners[order[i]];
    }
  }
}

void SetSceneStates(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const FLOAT aspect = static_cast<FLOAT>(client.right - client.left) /
                       static_cast<FLOAT>(client.bottom - client.top);
  D3DXMATRIX world;
  D3DXMatrixRotationY(&world, D3DXToRadian(15.0f));
  g_device->SetTransform(D3DTS_WORLD, &world);
  D3DXVECTOR3 eye(0.0f, 0.3f, -9.0f);
  D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(45.0f), aspect, 1.0f, 30.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);

  g_device->SetRenderState(D3DRS_LIGHTING, FALSE);
  g_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  for (DWORD stage = 0; stage < 2; ++stage) {
    g_device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    g_device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  }
  g_device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  g_device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

// Stage 0: the bricks as they are, from coordinate set 0.
void SetBrickStage() {
  g_device->SetTexture(0, g_bricks);
  g_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  g_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  g_device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
}

void DrawWall() {
  g_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, kWallVertices / 3, g_wall, sizeof(WallVertex));
}

void Render() {
  g_device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(16, 18, 24), 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    g_device->SetFVF(kWallVertexFvf);
    SetBrickStage();
    if (!g_two_passes) {
      // Stage 1: the light map, from coordinate set 1, times the bricks.
      g_device->SetTexture(1, g_light);
      g_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
      g_device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      g_device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
      g_device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
      g_device->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
      DrawWall();
    } else {
      g_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
      DrawWall();
      // The light map alone, from set 1, multiplied into what the first
      // pass wrote: source x DESTCOLOR + destination x ZERO.
      g_device->SetTexture(0, g_light);
      g_device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 1);
      g_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
      g_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
      g_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      g_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_DESTCOLOR);
      g_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
      g_device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
      DrawWall();
      g_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      g_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
      g_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    }
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

void Release() {
  if (g_light != NULL) g_light->Release();
  if (g_bricks != NULL) g_bricks->Release();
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

INT WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, INT) {
  WNDCLASSEX windowClass;
  ZeroMemory(&windowClass, sizeof(windowClass));
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_CLASSDC;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  windowClass.lpszClassName = "LightMappedWallSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("LightMappedWallSample", "pelto sample: light-mapped wall",
                             WS_OVERLAPPEDWINDOW, 100, 100, 640, 480, NULL, NULL, instance, NULL);
  int exitCode = 1;
  if (FAILED(CreateDevice(window)) || FAILED(MakeTexture(64, BrickTexel, &g_bricks)) ||
      FAILED(MakeTexture(128, LightTexel, &g_light))) {
    MessageBox(window, "Direct3D 9 could not draw in this window.", "light-mapped wall", MB_OK);
  } else {
    D3DCAPS9 caps;
    g_device->GetDeviceCaps(&caps);
    const bool two_stages = caps.MaxTextureBlendStages >= 2 && caps.MaxSimultaneousTextures >= 2 &&
                            (caps.TextureOpCaps & D3DTEXOPCAPS_MODULATE) != 0;
    g_two_passes = !two_stages || (commandLine != NULL && strstr(commandLine, "passes") != NULL);
    BuildWall();
    SetSceneStates(window);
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
  }
  Release();
  UnregisterClass("LightMappedWallSample", instance);
  return exitCode;
}
