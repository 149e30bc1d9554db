// An indexed mesh drawn on WM_PAINT: a height field of hills, a grid of
// vertices in a vertex buffer and its triangles as 16-bit indices in an
// index buffer, drawn with DrawIndexedPrimitive. The program draws only
// when Windows asks it to paint (after the window shows, and whenever part
// of it is uncovered or invalidated); between paints it waits in
// GetMessage, taking no time. The vertices carry their colours (grass low,
// rock high), which lighting takes as the diffuse material. Esc ends the
// program.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <math.h>

struct GroundVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  D3DCOLOR colour;
};
const DWORD kGroundVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;
const int kCells = 40;  // along each side
const int kSide = kCells + 1;
const UINT kVertexCount = kSide * kSide;
const UINT kTriangleCount = kCells * kCells * 2;
const FLOAT kExtent = 8.0f;  // the field spans -kExtent..kExtent in x and z

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DVERTEXBUFFER9 g_vertices = NULL;
LPDIRECT3DINDEXBUFFER9 g_indices = NULL;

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

// The hills: a height for each point of the ground, and its slopes.
FLOAT Height(FLOAT x, FLOAT z) {
  return 1.1f * sinf(0.55f * x) * cosf(0.45f * z) + 0.3f * sinf(x + z);
}
FLOAT SlopeX(FLOAT x, FLOAT z) {
  return 0.605f * cosf(0.55f * x) * cosf(0.45f * z) + 0.3f * cosf(x + z);
}
FLOAT SlopeZ(FLOAT x, FLOAT z) {
  return -0.495f * sinf(0.55f * x) * sinf(0.45f * z) + 0.3f * cosf(x + z);
}

D3DCOLOR GroundColour(FLOAT height) {
  // From grass at the lowest (-1.4) to pale rock at the highest (+1.4).
  FLOAT t = (height + 1.4f) / 2.8f;
  if (t < 0.0f) t = 0.0f;
  if (t > 1.0f) t = 1.0f;
  const int r = static_cast<int>(60 + t * 140);
  const int g = static_cast<int>(140 + t * 55);
  const int b = static_cast<int>(50 + t * 135);
  return D3DCOLOR_XRGB(r, g, b);
}

HRESULT CreateGround() {
  if (FAILED(g_device->CreateVertexBuffer(kVertexCount * sizeof(GroundVertex), D3DUSAGE_WRITEONLY,
                                          kGroundVertexFvf, D3DPOOL_MANAGED, &g_vertices, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_vertices->Lock(0, 0, &data, 0))) return E_FAIL;
  GroundVertex* vertex = static_cast<GroundVertex*>(data);
  for (int row = 0; row < kSide; ++row) {
    for (int column = 0; column < kSide; ++column) {
      const FLOAT x = -kExtent + 2.0f * kExtent * static_cast<FLOAT>(column) / kCells;
      const FLOAT z = -kExtent + 2.0f * kExtent * static_cast<FLOAT>(row) / kCells;
      const FLOAT y = Height(x, z);
      D3DXVECTOR3 normal(-SlopeX(x, z), 1.0f, -SlopeZ(x, z));
      vertex->position = D3DXVECTOR3(x, y, z);
      D3DXVec3Normalize(&vertex->normal, &normal);
      vertex->colour = GroundColour(y);
      ++vertex;
    }
  }
  g_vertices->Unlock();

  if (FAILED(g_device->CreateIndexBuffer(kTriangleCount * 3 * sizeof(WORD), D3DUSAGE_WRITEONLY,
                                         D3DFMT_INDEX16, D3DPOOL_MANAGED, &g_indices, NULL))) {
    return E_FAIL;
  }
  if (FAILED(g_indices->Lock(0, 0, &data, 0))) return E_FAIL;
  WORD* index = static_cast<WORD*>(data);
  for (int row = 0; row < kCells; ++row) {
    for (int column = 0; column < kCells; ++column) {
      // Rows run away from the camera (+z), so near-left, far-left,
      // far-right is clockwise seen from above.
      const WORD nearLeft = static_cast<WORD>(row * kSide + column);
      const WORD farLeft = static_cast<WORD>(nearLeft + kSide);
      *index++ = nearLeft;
      *index++ = farLeft;
      *index++ = static_cast<WORD>(farLeft + 1);
      *index++ = nearLeft;
      *index++ = static_cast<WORD>(farLeft + 1);
      *index++ = static_cast<WORD>(nearLeft + 1);
    }
  }
  g_indices->Unlock();
  return S_OK;
}

void SetSceneStates(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const FLOAT aspect = static_cast<FLOAT>(client.right - client.left) /
                       static_cast<FLOAT>(client.bottom - client.top);

  D3DXVECTOR3 eye(0.0f, 7.0f, -12.0f);
  D3DXVECTOR3 at(0.0f, -1.0f, 2.0f);
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);

  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(45.0f), aspect, 1.0f, 60.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);

  D3DLIGHT9 sun;
  ZeroMemory(&sun, sizeof(sun));
  sun.Type = D3DLIGHT_DIRECTIONAL;
  sun.Diffuse.r = 1.0f;
  sun.Diffuse.g = 0.95f;
  sun.Diffuse.b = 0.85f;
  D3DXVECTOR3 direction(-0.6f, -0.7f, 0.4f);
  D3DXVec3Normalize(static_cast<D3DXVECTOR3*>(&sun.Direction), &direction);
  g_device->SetLight(0, &sun);
  g_device->LightEnable(0, TRUE);
  g_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  g_device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(50, 55, 70));

  // Ambient light takes the material's ambient colour; the diffuse colour
  // comes from the vertices (D3DRS_DIFFUSEMATERIALSOURCE is D3DMCS_COLOR1).
  D3DMATERIAL9 material;
  ZeroMemory(&material, sizeof(material));
  material.Ambient.r = material.Ambient.g = material.Ambient.b = 1.0f;
  g_device->SetMaterial(&material);
}

void Render() {
  g_device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(120, 160, 210), 1.0f,
                  0);
  if (SUCCEEDED(g_device->BeginScene())) {
    g_device->SetStreamSource(0, g_vertices, 0, sizeof(GroundVertex));
    g_device->SetIndices(g_indices);
    g_device->SetFVF(kGroundVertexFvf);
    g_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kVertexCount, 0, kTriangleCount);
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

void Release() {
  if (g_indices != NULL) g_indices->Release();
  if (g_vertices != NULL) g_vertices->Release();
  if (g_device != NULL) g_device->Release();
  if (g_d3d != NULL) g_d3d->Release();
}

LRESULT WINAPI WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      if (g_device != NULL) Render();
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SIZE:
      InvalidateRect(window, NULL, FALSE);
      return 0;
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
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  windowClass.lpszClassName = "PaintMeshSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("PaintMeshSample", "pelto sample: paint mesh", WS_OVERLAPPEDWINDOW,
                             100, 100, 640, 480, NULL, NULL, instance, NULL);
  int exitCode = 1;
  if (SUCCEEDED(CreateDevice(window)) && SUCCEEDED(CreateGround())) {
    SetSceneStates(window);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    MSG msg;
    ZeroMemory(&msg, sizeof(msg));
    while (GetMessage(&msg, NULL, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    exitCode = static_cast<int>(msg.wParam);
  } else {
    MessageBox(window, "Direct3D 9 could not draw in this window.", "paint mesh", MB_OK);
  }
  Release();
  UnregisterClass("PaintMeshSample", instance);
  return exitCode;
}
