// A small Direct3D 9 program of the ordinary kind, written as for Windows
// with the generic Win32 names only: its own WinMain, a WNDCLASSEX, a
// window from CreateWindow, and a GetMessage loop. It draws only when told
// to paint: each WM_PAINT clears to the next of three colours and draws a
// rectangle placed with D3DX matrices, between BeginPaint and EndPaint.
// Esc closes the window. (No <string.h>: <windows.h> brings strlen.)
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

struct Vertex {
  FLOAT x, y, z;
  D3DCOLOR colour;
};
#define VERTEX_FVF (D3DFVF_XYZ | D3DFVF_DIFFUSE)

static LPDIRECT3D9 g_d3d = NULL;
static LPDIRECT3DDEVICE9 g_device = NULL;
static int g_paints = 0;

static const D3DCOLOR kClearColours[3] = {D3DCOLOR_XRGB(200, 0, 0), D3DCOLOR_XRGB(0, 200, 0),
                                          D3DCOLOR_XRGB(0, 0, 200)};

static HRESULT InitDevice(HWND hwnd) {
  g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (g_d3d == NULL) return E_FAIL;
  D3DPRESENT_PARAMETERS params;
  ZeroMemory(&params, sizeof(params));
  params.Windowed = TRUE;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.BackBufferFormat = D3DFMT_UNKNOWN;
  return g_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, hwnd,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &g_device);
}

static VOID Render(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  const FLOAT width = static_cast<FLOAT>(client.right);
  const FLOAT height = static_cast<FLOAT>(client.bottom);

  // Client coordinates, y down: a unit square scaled to 200 x 100 and moved
  // to (50, 60), so it covers x 50..250 and y 60..160.
  D3DXMATRIX scale, move, world, projection;
  D3DXMatrixScaling(&scale, 200.0f, 100.0f, 1.0f);
  D3DXMatrixTranslation(&move, 50.0f, 60.0f, 0.0f);
  world = scale * move;
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, width, height, 0.0f, 0.0f, 1.0f);
  D3DXMATRIX view;
  D3DXMatrixIdentity(&view);

  const D3DXCOLOR white(1.0f, 1.0f, 1.0f, 1.0f);
  const Vertex square[6] = {{0, 0, 0.5f, white}, {1, 0, 0.5f, white}, {0, 1, 0.5f, white},
                            {1, 0, 0.5f, white}, {1, 1, 0.5f, white}, {0, 1, 0.5f, white}};

  g_device->Clear(0, NULL, D3DCLEAR_TARGET, kClearColours[g_paints % 3], 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    g_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    g_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    g_device->SetTransform(D3DTS_WORLD, &world);
    g_device->SetTransform(D3DTS_VIEW, &view);
    g_device->SetTransform(D3DTS_PROJECTION, &projection);
    g_device->SetFVF(VERTEX_FVF);
    g_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, square, sizeof(Vertex));
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
  ++g_paints;
}

static LRESULT CALLBACK MsgProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd, &paint);
      Render(hwnd);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      if (LOWORD(wparam) == VK_ESCAPE) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

INT WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, INT) {
  const char* class_name = "Paint_Program";
  WNDCLASSEX wc = {sizeof(WNDCLASSEX),
                   CS_HREDRAW | CS_VREDRAW,
                   MsgProc,
                   0,
                   0,
                   instance,
                   LoadIcon(NULL, IDI_APPLICATION),
                   LoadCursor(NULL, IDC_ARROW),
                   (HBRUSH)GetStockObject(BLACK_BRUSH),
                   NULL,
                   class_name,
                   NULL};
  if (strlen(wc.lpszClassName) == 0 || RegisterClassEx(&wc) == 0) return 1;

  HWND hwnd = CreateWindow(class_name, "Paint program", WS_OVERLAPPEDWINDOW, 100, 100, 640, 480,
                           NULL, NULL, wc.hInstance, NULL);
  if (hwnd == NULL || FAILED(InitDevice(hwnd))) {
    MessageBox(NULL, "Could not create the Direct3D device.", "Paint program",
               MB_OK | MB_ICONERROR);
    return 1;
  }
  ShowWindow(hwnd, SW_SHOWDEFAULT);
  UpdateWindow(hwnd);

  MSG msg;
  while (GetMessage(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }

  if (g_device != NULL) g_device->Release();
  if (g_d3d != NULL) g_d3d->Release();
  UnregisterClass(class_name, wc.hInstance);
  return 0;
}
