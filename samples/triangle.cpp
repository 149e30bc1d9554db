// A triangle from a vertex buffer: three corners, each with its own colour,
// written once into a vertex buffer and drawn every frame with
// DrawPrimitive. Lighting is off, so the colours are the vertices' own,
// blended across the face. Esc ends the program.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

// Draws one triangle in a window through Direct3D 9's fixed-function pipeline. WinMain runs the
// setup in a fixed order, device, then vertex buffer, then camera, because the later steps work
// through the global g_device that CreateDevice fills. After that a message loop calls Render
// whenever no message is waiting. The transforms and the lighting state are set once and stay on
// the device, so Render only clears, binds the buffer, draws and presents.
struct ColouredVertex {
  FLOAT x, y, z;
  D3DCOLOR colour;
};
// Must describe ColouredVertex exactly: three position floats, then the 32-bit diffuse colour, 16
// bytes a vertex.
const DWORD kColouredVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DVERTEXBUFFER9 g_corners = NULL;

HRESULT CreateDevice(HWND window) {
  g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (g_d3d == NULL) return E_FAIL;

  D3DPRESENT_PARAMETERS params;
  ZeroMemory(&params, sizeof(params));
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  // In windowed mode, D3DFMT_UNKNOWN takes the current display format, so no mode query is needed.
  params.BackBufferFormat = D3DFMT_UNKNOWN;
  params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  return g_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &g_device);
}

HRESULT CreateTriangle() {
  // Clockwise as the camera sees them: the side Direct3D keeps by default.
  const ColouredVertex corners[] = {
      {0.0f, 1.0f, 0.0f, D3DCOLOR_XRGB(230, 60, 40)},
      {0.95f, -0.7f, 0.0f, D3DCOLOR_XRGB(40, 200, 80)},
      {-0.95f, -0.7f, 0.0f, D3DCOLOR_XRGB(50, 90, 240)},
  };
  if (FAILED(g_device->CreateVertexBuffer(sizeof(corners), D3DUSAGE_WRITEONLY, kColouredVertexFvf,
                                          D3DPOOL_MANAGED, &g_corners, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_corners->Lock(0, sizeof(corners), &data, 0))) return E_FAIL;
  // Copies 3 * 16 = 48 bytes, the size the buffer was created with.
  memcpy(data, corners, sizeof(corners));
  g_corners->Unlock();
  return S_OK;
}

void SetCamera(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const FLOAT aspect = static_cast<FLOAT>(client.right - client.left) /
                       static_cast<FLOAT>(client.bottom - client.top);

  D3DXVECTOR3 eye(0.0f, 0.0f, -2.6f);
  D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);

  D3DXMATRIX projection;
  // At 2.6 units from the eye, a 45 degree field shows 2.6 * tan(22.5 degrees), about 1.08 units,
  // above and below the centre, so the top corner at y = 1 just fits.
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, aspect, 0.5f, 10.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);

  // Lighting is on by default in Direct3D 9, and these vertices carry no normals for it to use.
  g_device->SetRenderState(D3DRS_LIGHTING, FALSE);
}

void Render() {
  // The device has no depth buffer, so only the target is cleared; the depth and stencil values
  // are ignored.
  g_device->Clear(0, NULL, D3DCLEAR_TARGET, D3DCOLOR_XRGB(16, 24, 48), 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    g_device->SetStreamSource(0, g_corners, 0, sizeof(ColouredVertex));
    g_device->SetFVF(kColouredVertexFvf);
    g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

void Release() {
  // The null tests let this run after a setup that stopped partway.
  if (g_corners != NULL) g_corners->Release();
  if (g_device != NULL) g_device->Release();
  if (g_d3d != NULL) g_d3d->Release();
}

LRESULT WINAPI WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      // DestroyWindow sends WM_DESTROY, whose handler posts the WM_QUIT that ends WinMain's loop.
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
  windowClass.lpszClassName = "TriangleSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("TriangleSample", "pelto sample: triangle", WS_OVERLAPPEDWINDOW, 100,
                             100, 640, 480, NULL, NULL, instance, NULL);
  int exitCode = 1;
  // The && stops at the first failure, so CreateTriangle never runs without a device.
  if (SUCCEEDED(CreateDevice(window)) && SUCCEEDED(CreateTriangle())) {
    SetCamera(window);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    MSG msg;
    // Zeroed because the loop tests msg.message before PeekMessage has filled it.
    ZeroMemory(&msg, sizeof(msg));
    while (msg.message != WM_QUIT) {
      if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      } else {
        Render();
      }
    }
    // WM_QUIT carries PostQuitMessage's 0 here; a failed setup leaves exitCode at 1.
    exitCode = static_cast<int>(msg.wParam);
  } else {
    MessageBox(window, "Direct3D 9 could not draw in this window.", "triangle", MB_OK);
  }
  Release();
  UnregisterClass("TriangleSample", instance);
  return exitCode;
}
