// A texture from a file: tile.bmp, 512 x 64 pixels holding fourteen
// 32 x 32 tile pictures in a row, loaded with D3DXCreateTextureFromFile from
// the working directory and worn by a lit cube, one tile on each face,
// filtered linearly between mip levels.
// The cube stands still, turned so that three faces show. A missing or
// unreadable file is said in a message box and ends the program with exit
// code 1. Esc ends the program.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

struct TexturedVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  FLOAT u, v;
};
const DWORD kTexturedVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
// Tile t's picture starts at pixel column 36 t + 2 and row 2 of the file.
const FLOAT kFileWidth = 512.0f;
const FLOAT kFileHeight = 64.0f;

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DVERTEXBUFFER9 g_cube = NULL;
LPDIRECT3DTEXTURE9 g_tiles = NULL;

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

// One face: corners a, b, c, d clockwise as seen from outside, wearing
// tile `tile` of the strip upright (a is its top left corner).
TexturedVertex* PutFace(TexturedVertex* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b,
                        const D3DXVECTOR3& c, const D3DXVECTOR3& d, int tile) {
  D3DXVECTOR3 normal = (a + c) * 0.5f;  // the face's centre, the cube's centre at the origin
  const FLOAT left = static_cast<FLOAT>(36 * tile + 2) / kFileWidth;
  const FLOAT right = left + 32.0f / kFileWidth;
  const FLOAT top = 2.0f / kFileHeight;
  const FLOAT bottom = top + 32.0f / kFileHeight;
  const TexturedVertex corners[4] = {
      {a, normal, left, top},
      {b, normal, right, top},
      {c, normal, right, bottom},
      {d, normal, left, bottom},
  };
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) out[i] = corners[order[i]];
  return out + 6;
}

HRESULT CreateCube() {
  if (FAILED(g_device->CreateVertexBuffer(36 * sizeof(TexturedVertex), D3DUSAGE_WRITEONLY,
                                          kTexturedVertexFvf, D3DPOOL_MANAGED, &g_cube, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_cube->Lock(0, 0, &data, 0))) return E_FAIL;
  // The corners: l/r, b/t, n/f for x, y and z at -1 or +1.
  const D3DXVECTOR3 lbn(-1, -1, -1), rbn(1, -1, -1), ltn(-1, 1, -1), rtn(1, 1, -1);
  const D3DXVECTOR3 lbf(-1, -1, 1), rbf(1, -1, 1), ltf(-1, 1, 1), rtf(1, 1, 1);
  TexturedVertex* v = static_cast<TexturedVertex*>(data);
  v = PutFace(v, ltn, rtn, rbn, lbn, 4);  // near: bricks
  v = PutFace(v, rtf, ltf, lbf, rbf, 2);  // far: planks
  v = PutFace(v, ltf, rtf, rtn, ltn, 6);  // top: flowers
  v = PutFace(v, lbn, rbn, rbf, lbf, 1);  // bottom: earth
  v = PutFace(v, ltf, ltn, lbn, lbf, 0);  // left: water
  PutFace(v, rtn, rtf, rbf, rbn, 3);      // right: lava
  g_cube->Unlock();
  return S_OK;
}

void SetSceneStates(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const FLOAT aspect = static_cast<FLOAT>(client.right - client.left) /
                       static_cast<FLOAT>(client.bottom - client.top);

  D3DXMATRIX world;
  D3DXMatrixRotationYawPitchRoll(&world, D3DXToRadian(-35.0f), D3DXToRadian(-25.0f), 0.0f);
  g_device->SetTransform(D3DTS_WORLD, &world);

  D3DXVECTOR3 eye(0.0f, 0.0f, -5.5f);
  D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);

  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(45.0f), aspect, 1.0f, 20.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);

  D3DLIGHT9 light;
  ZeroMemory(&light, sizeof(light));
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse.r = light.Diffuse.g = light.Diffuse.b = 0.9f;
  D3DXVECTOR3 direction(0.3f, -0.6f, 0.8f);
  D3DXVec3Normalize(static_cast<D3DXVECTOR3*>(&light.Direction), &direction);
  g_device->SetLight(0, &light);
  g_device->LightEnable(0, TRUE);
  g_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  g_device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(90, 90, 90));

  D3DMATERIAL9 material;
  ZeroMemory(&material, sizeof(material));
  material.Diffuse.r = material.Diffuse.g = material.Diffuse.b = material.Diffuse.a = 1.0f;
  material.Ambient = material.Diffuse;
  g_device->SetMaterial(&material);

  g_device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  g_device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  g_device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
  g_device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  g_device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

void Render() {
  g_device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(30, 34, 40), 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    g_device->SetTexture(0, g_tiles);
    g_device->SetStreamSource(0, g_cube, 0, sizeof(TexturedVertex));
    g_device->SetFVF(kTexturedVertexFvf);
    g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12);
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

void Release() {
  if (g_tiles != NULL) g_tiles->Release();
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
  windowClass.lpszClassName = "TexturedCubeSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("TexturedCubeSample", "pelto sample: textured cube",
                             WS_OVERLAPPEDWINDOW, 100, 100, 640, 480, NULL, NULL, instance, NULL);
  int exitCode = 1;
  if (FAILED(CreateDevice(window)) || FAILED(CreateCube())) {
    MessageBox(window, "Direct3D 9 could not draw in this window.", "textured cube", MB_OK);
  } else if (FAILED(D3DXCreateTextureFromFile(g_device, "tile.bmp", &g_tiles))) {
    MessageBox(window, "tile.bmp is not in the working directory, or is not a picture.",
               "textured cube", MB_OK);
  } else {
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
  UnregisterClass("TexturedCubeSample", instance);
  return exitCode;
}
