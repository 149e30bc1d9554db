// Matrices and a turning mesh: one cube of six coloured faces, from one
// vertex buffer, drawn twice a frame with two world matrices built from
// D3DX's rotations, scaling and translation. The large cube turns about its
// tilted vertical axis; the small one circles it twice as fast, turning on
// its own. Each frame advances the turn by one step, a whole turn taking
// kStepsPerTurn frames. Presents wait for the display; where it does not
// sync, a frame waits with timeGetTime and Sleep until kFrameMs have passed
// since the one before, so the turn never races. Esc ends the program.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <mmsystem.h>

struct ColouredVertex {
  FLOAT x, y, z;
  D3DCOLOR colour;
};
const DWORD kColouredVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
const UINT kStepsPerTurn = 240;
const DWORD kFrameMs = 16;  // the shortest frame: about 60 a second

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DVERTEXBUFFER9 g_cube = NULL;
UINT g_step = 0;
DWORD g_lastFrame = 0;  // when the previous frame began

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

// Writes the two triangles of one face: corners a, b, c, d clockwise as
// seen from outside the cube.
ColouredVertex* PutFace(ColouredVertex* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b,
                        const D3DXVECTOR3& c, const D3DXVECTOR3& d, D3DCOLOR colour) {
  const D3DXVECTOR3 order[6] = {a, b, c, a, c, d};
  for (int i = 0; i < 6; ++i) {
    out[i].x = order[i].x;
    out[i].y = order[i].y;
    out[i].z = order[i].z;
    out[i].colour = colour;
  }
  return out + 6;
}

HRESULT CreateCube() {
  if (FAILED(g_device->CreateVertexBuffer(36 * sizeof(ColouredVertex), D3DUSAGE_WRITEONLY,
                                          kColouredVertexFvf, D3DPOOL_MANAGED, &g_cube, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_cube->Lock(0, 0, &data, 0))) return E_FAIL;
  // The corners: l/r, b/t, n/f for x, y and z at -1 or +1.
  const D3DXVECTOR3 lbn(-1, -1, -1), rbn(1, -1, -1), ltn(-1, 1, -1), rtn(1, 1, -1);
  const D3DXVECTOR3 lbf(-1, -1, 1), rbf(1, -1, 1), ltf(-1, 1, 1), rtf(1, 1, 1);
  ColouredVertex* v = static_cast<ColouredVertex*>(data);
  v = PutFace(v, ltn, rtn, rbn, lbn, D3DCOLOR_XRGB(220, 70, 50));   // near
  v = PutFace(v, rtf, ltf, lbf, rbf, D3DCOLOR_XRGB(60, 170, 220));  // far
  v = PutFace(v, ltf, rtf, rtn, ltn, D3DCOLOR_XRGB(240, 210, 80));  // top
  v = PutFace(v, lbn, rbn, rbf, lbf, D3DCOLOR_XRGB(90, 60, 150));   // bottom
  v = PutFace(v, ltf, ltn, lbn, lbf, D3DCOLOR_XRGB(70, 190, 100));  // left
  PutFace(v, rtn, rtf, rbf, rbn, D3DCOLOR_XRGB(230, 130, 190));     // right
  g_cube->Unlock();
  return S_OK;
}

void SetCamera(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const FLOAT aspect = static_cast<FLOAT>(client.right - client.left) /
                       static_cast<FLOAT>(client.bottom - client.top);

  D3DXVECTOR3 eye(0.0f, 2.5f, -7.0f);
  D3DXVECTOR3 at(0.0f, 0.0f, 0.0f);
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);

  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(50.0f), aspect, 1.0f, 50.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);

  g_device->SetRenderState(D3DRS_LIGHTING, FALSE);
}

void Render() {
  const FLOAT angle = 2.0f * D3DX_PI * static_cast<FLOAT>(g_step) / kStepsPerTurn;
  g_step = (g_step + 1) % kStepsPerTurn;

  // The large cube: turned about y, then its top tilted a little towards the
  // camera.
  D3DXMATRIX spin, tilt;
  D3DXMatrixRotationY(&spin, angle);
  D3DXMatrixRotationYawPitchRoll(&tilt, 0.0f, D3DXToRadian(-20.0f), D3DXToRadian(-10.0f));
  const D3DXMATRIX body = spin * tilt;

  // The small one: a third of the size, turning on its own x axis, carried
  // out to 3 units and round the large one's centre twice per turn.
  D3DXMATRIX shrink, roll, out, orbit;
  D3DXMatrixScaling(&shrink, 0.35f, 0.35f, 0.35f);
  D3DXMatrixRotationX(&roll, 3.0f * angle);
  D3DXMatrixTranslation(&out, 3.0f, 0.0f, 0.0f);
  D3DXMatrixRotationY(&orbit, -2.0f * angle);
  const D3DXMATRIX moon = shrink * roll * out * orbit * tilt;

  g_device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(24, 24, 32), 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    g_device->SetStreamSource(0, g_cube, 0, sizeof(ColouredVertex));
    g_device->SetFVF(kColouredVertexFvf);
    g_device->SetTransform(D3DTS_WORLD, &body);
    g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12);
    g_device->SetTransform(D3DTS_WORLD, &moon);
    g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12);
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

void Release() {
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
  windowClass.lpszClassName = "TurningMeshSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("TurningMeshSample", "pelto sample: turning mesh", WS_OVERLAPPEDWINDOW,
                             100, 100, 640, 480, NULL, NULL, instance, NULL);
  int exitCode = 1;
  if (SUCCEEDED(CreateDevice(window)) && SUCCEEDED(CreateCube())) {
    SetCamera(window);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    MSG msg;
    ZeroMemory(&msg, sizeof(msg));
    while (msg.message != WM_QUIT) {
      if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      } else {
        const DWORD since = timeGetTime() - g_lastFrame;
        if (since < kFrameMs) Sleep(kFrameMs - since);
        g_lastFrame = timeGetTime();
        Render();
      }
    }
    exitCode = static_cast<int>(msg.wParam);
  } else {
    MessageBox(window, "Direct3D 9 could not draw in this window.", "turning mesh", MB_OK);
  }
  Release();
  UnregisterClass("TurningMeshSample", instance);
  return exitCode;
}
