// A scene with a camera steered by the keyboard: a chequered ground with a
// grid of lit pillars, fading into fog. Each key press (and each repeat of
// a held key) moves the camera one step:
//   Left / Right  turn 10 degrees
//   Up / Down     walk one unit forward / back
//   A / Z         rise / sink half a unit
//   Space         back to where it started
//   Esc           end the program
// The camera's place follows from the key presses alone, so the same keys
// give the same picture, however fast the frames come.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <math.h>

// Setup runs once, in a fixed order: WinMain creates the device, then the vertex buffers, then the
// lasting render states, each step using g_device from the first. After that the loop handles
// waiting messages and draws a frame whenever there are none. The two halves meet in g_camera:
// WindowProc passes key presses to Steer, which changes it, and Render builds the view matrix from
// it afresh for each frame. The geometry never changes; all pillars are one box, scaled and placed
// by its world matrix.
struct LitVertex {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  D3DCOLOR colour;
};
// Has to match LitVertex member for member: position, normal, colour, 12 + 12 + 4 = 28 bytes. A
// change to one needs the same change to the other.
const DWORD kLitVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;
const int kGroundCells = 24;  // along each side, each 2 x 2 units
// DrawPillar's offset of 12 follows from this: five pillars 6 apart span 24 units, half of it on
// each side of the centre.
const int kPillarRows = 5;    // pillars along each side, 6 units apart
// Serves as both fog colour and clear colour, so what fades out merges with the background.
const D3DCOLOR kFog = D3DCOLOR_XRGB(150, 160, 175);

LPDIRECT3D9 g_d3d = NULL;
LPDIRECT3DDEVICE9 g_device = NULL;
LPDIRECT3DVERTEXBUFFER9 g_ground = NULL;
LPDIRECT3DVERTEXBUFFER9 g_box = NULL;
FLOAT g_aspect = 1.0f;

struct Camera {
  FLOAT x, y, z;
  FLOAT yawDegrees;  // 0 looks along +z, positive turns right
};
// Six units in front of the nearest row of pillars, which stands at z = -12.
const Camera kStartCamera = {0.0f, 2.0f, -18.0f, 0.0f};
Camera g_camera = kStartCamera;

HRESULT CreateDevice(HWND window) {
  g_d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (g_d3d == NULL) return E_FAIL;

  D3DPRESENT_PARAMETERS params;
  // The zeroed back buffer width and height make Direct3D take the size of the window's client
  // area.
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

// Two triangles of a quad a, b, c, d (clockwise from the side it faces).
LitVertex* PutQuad(LitVertex* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                   const D3DXVECTOR3& d, const D3DXVECTOR3& normal, D3DCOLOR colour) {
  // Both triangles keep the quad's clockwise order; the default cull mode would drop one that ran
  // the other way.
  const D3DXVECTOR3 order[6] = {a, b, c, a, c, d};
  for (int i = 0; i < 6; ++i) {
    out[i].position = order[i];
    out[i].normal = normal;
    out[i].colour = colour;
  }
  // Returns the place after the six vertices written, so that calls can be chained through one
  // locked buffer.
  return out + 6;
}

HRESULT CreateGeometry() {
  const UINT groundVertices = kGroundCells * kGroundCells * 6;
  if (FAILED(g_device->CreateVertexBuffer(groundVertices * sizeof(LitVertex), D3DUSAGE_WRITEONLY,
                                          kLitVertexFvf, D3DPOOL_MANAGED, &g_ground, NULL))) {
    return E_FAIL;
  }
  void* data = NULL;
  if (FAILED(g_ground->Lock(0, 0, &data, 0))) return E_FAIL;
  LitVertex* v = static_cast<LitVertex*>(data);
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  for (int row = 0; row < kGroundCells; ++row) {
    for (int column = 0; column < kGroundCells; ++column) {
      // Centres the ground on the origin: column 0 starts at -24, and column 23 at 22, ending at
      // 24.
      const FLOAT x0 = static_cast<FLOAT>(2 * column - kGroundCells);
      const FLOAT z0 = static_cast<FLOAT>(2 * row - kGroundCells);
      const D3DCOLOR colour =
          (row + column) % 2 == 0 ? D3DCOLOR_XRGB(200, 190, 160) : D3DCOLOR_XRGB(90, 110, 80);
      // The corners run clockwise as seen from above, so the ground is drawn only for an eye above
      // it.
      v = PutQuad(v, D3DXVECTOR3(x0, 0, z0), D3DXVECTOR3(x0, 0, z0 + 2),
                  D3DXVECTOR3(x0 + 2, 0, z0 + 2), D3DXVECTOR3(x0 + 2, 0, z0), up, colour);
    }
  }
  g_ground->Unlock();

  // A unit box standing on the ground: x and z in -0.5..0.5, y in 0..1.
  if (FAILED(g_device->CreateVertexBuffer(36 * sizeof(LitVertex), D3DUSAGE_WRITEONLY, kLitVertexFvf,
                                          D3DPOOL_MANAGED, &g_box, NULL))) {
    return E_FAIL;
  }
  if (FAILED(g_box->Lock(0, 0, &data, 0))) return E_FAIL;
  // The letters give the corner: l or r for x, b or t for y, n or f for z, the n side being the
  // one towards the starting camera.
  const D3DXVECTOR3 lbn(-0.5f, 0, -0.5f), rbn(0.5f, 0, -0.5f), ltn(-0.5f, 1, -0.5f),
      rtn(0.5f, 1, -0.5f);
  const D3DXVECTOR3 lbf(-0.5f, 0, 0.5f), rbf(0.5f, 0, 0.5f), ltf(-0.5f, 1, 0.5f),
      rtf(0.5f, 1, 0.5f);
  const D3DCOLOR white = D3DCOLOR_XRGB(255, 255, 255);
  v = static_cast<LitVertex*>(data);
  v = PutQuad(v, ltn, rtn, rbn, lbn, D3DXVECTOR3(0, 0, -1), white);
  v = PutQuad(v, rtf, ltf, lbf, rbf, D3DXVECTOR3(0, 0, 1), white);
  v = PutQuad(v, ltf, rtf, rtn, ltn, D3DXVECTOR3(0, 1, 0), white);
  v = PutQuad(v, lbn, rbn, rbf, lbf, D3DXVECTOR3(0, -1, 0), white);
  v = PutQuad(v, ltf, ltn, lbn, lbf, D3DXVECTOR3(-1, 0, 0), white);
  PutQuad(v, rtn, rtf, rbf, rbn, D3DXVECTOR3(1, 0, 0), white);
  g_box->Unlock();
  return S_OK;
}

// Render states that hold a float take its bits.
DWORD FloatBits(FLOAT value) {
  DWORD bits;
  // Copies the bits unchanged, where a cast would convert the number: 8.0f has to arrive as
  // 0x41000000, not as 8.
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

void SetSceneStates(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  // Measured on the client area, as the 640 x 480 given to CreateWindow includes the border and
  // title bar.
  g_aspect = static_cast<FLOAT>(client.right - client.left) /
             static_cast<FLOAT>(client.bottom - client.top);
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DXToRadian(60.0f), g_aspect, 0.5f, 100.0f);
  g_device->SetTransform(D3DTS_PROJECTION, &projection);

  D3DLIGHT9 sun;
  ZeroMemory(&sun, sizeof(sun));
  sun.Type = D3DLIGHT_DIRECTIONAL;
  sun.Diffuse.r = sun.Diffuse.g = sun.Diffuse.b = 0.8f;
  D3DXVECTOR3 direction(0.4f, -1.0f, 0.7f);
  D3DXVec3Normalize(static_cast<D3DXVECTOR3*>(&sun.Direction), &direction);
  g_device->SetLight(0, &sun);
  g_device->LightEnable(0, TRUE);
  g_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  g_device->SetRenderState(D3DRS_AMBIENT, D3DCOLOR_XRGB(90, 90, 100));
  // Pillars are scaled unevenly; their normals are made unit length again.
  g_device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
  // The vertices' colour is white on the pillars: the material colours them.
  g_device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);

  g_device->SetRenderState(D3DRS_FOGENABLE, TRUE);
  g_device->SetRenderState(D3DRS_FOGCOLOR, kFog);
  g_device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  // Fog goes by the distance from the eye instead of depth, so a pillar's fog stays the same while
  // the camera turns on the spot.
  g_device->SetRenderState(D3DRS_RANGEFOGENABLE, TRUE);
  // Between the two distances the fog grows evenly: at 24 units it is (24 - 8) / (40 - 8), one
  // half. From 40 on it hides everything, well before the far plane at 100 cuts anything off.
  g_device->SetRenderState(D3DRS_FOGSTART, FloatBits(8.0f));
  g_device->SetRenderState(D3DRS_FOGEND, FloatBits(40.0f));
}

// Keys without a case change nothing. The angle is not wrapped: after 36 right turns it is 360,
// which sine and cosine treat as 0.
void Steer(WPARAM key) {
  const FLOAT yaw = D3DXToRadian(g_camera.yawDegrees);
  switch (key) {
    case VK_LEFT:
      g_camera.yawDegrees -= 10.0f;
      break;
    case VK_RIGHT:
      g_camera.yawDegrees += 10.0f;
      break;
    case VK_UP:
      // At 0 degrees the step is all along +z, at 90 all along +x. Height plays no part, although
      // the view tilts down a little.
      g_camera.x += sinf(yaw);
      g_camera.z += cosf(yaw);
      break;
    case VK_DOWN:
      g_camera.x -= sinf(yaw);
      g_camera.z -= cosf(yaw);
      break;
    case 'A':
      g_camera.y += 0.5f;
      break;
    case 'Z':
      // Keeps the eye above the ground: from the starting height of 2, three presses reach 0.5 and
      // a fourth does nothing. Steps of one half are exact in a float, so the comparison is too.
      if (g_camera.y > 0.5f) g_camera.y -= 0.5f;
      break;
    case VK_SPACE:
      g_camera = kStartCamera;
      break;
  }
}

// Counts on Render having selected g_box and the material as colour source.
void DrawPillar(int column, int row, FLOAT height) {
  D3DXMATRIX size, place;
  D3DXMatrixScaling(&size, 1.2f, height, 1.2f);
  D3DXMatrixTranslation(&place, static_cast<FLOAT>(6 * column - 12), 0.0f,
                        static_cast<FLOAT>(6 * row - 12));
  // Scaling has to come first. The other way round the offset would be scaled as well, and a
  // pillar meant for x = -12 would stand at -14.4. The box's foot is at y = 0, so its height
  // stretches upwards only.
  const D3DXMATRIX world = size * place;
  g_device->SetTransform(D3DTS_WORLD, &world);

  // A colour of its own for each pillar, from its place in the grid.
  D3DMATERIAL9 material;
  ZeroMemory(&material, sizeof(material));
  // Red runs from 0.35 to 0.95 across the columns, as blue does along the rows, and green from 0.3
  // to 0.5, so no part passes 1.
  material.Diffuse.r = 0.35f + 0.15f * static_cast<FLOAT>(column);
  material.Diffuse.g = 0.3f + 0.1f * static_cast<FLOAT>((column + row) % 3);
  material.Diffuse.b = 0.35f + 0.15f * static_cast<FLOAT>(row);
  material.Diffuse.a = 1.0f;
  material.Ambient = material.Diffuse;
  g_device->SetMaterial(&material);
  g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 12);
}

void Render() {
  const FLOAT yaw = D3DXToRadian(g_camera.yawDegrees);
  D3DXVECTOR3 eye(g_camera.x, g_camera.y, g_camera.z);
  // A point one unit ahead and 0.15 lower, which tilts the view down by about 8.5 degrees. It is
  // never straight above or below the eye, where the up vector would give no usable view matrix.
  D3DXVECTOR3 at = eye + D3DXVECTOR3(sinf(yaw), -0.15f, cosf(yaw));
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  g_device->SetTransform(D3DTS_VIEW, &view);

  g_device->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kFog, 1.0f, 0);
  if (SUCCEEDED(g_device->BeginScene())) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    g_device->SetTransform(D3DTS_WORLD, &identity);
    // The ground takes its colours from its vertices. This is set again for each frame because the
    // pillars leave both sources on the material.
    g_device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    g_device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    g_device->SetStreamSource(0, g_ground, 0, sizeof(LitVertex));
    g_device->SetFVF(kLitVertexFvf);
    g_device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kGroundCells * kGroundCells * 2);

    g_device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    g_device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    g_device->SetStreamSource(0, g_box, 0, sizeof(LitVertex));
    for (int row = 0; row < kPillarRows; ++row) {
      for (int column = 0; column < kPillarRows; ++column) {
        // Heights run from 2 to 6: row 1, column 1 gives 5 % 5 = 0 and so 2, while row 0, column 2
        // gives 4 and so 6.
        DrawPillar(column, row, 2.0f + static_cast<FLOAT>((row * 3 + column * 2) % 5));
      }
    }
    g_device->EndScene();
  }
  g_device->Present(NULL, NULL, NULL, NULL);
}

// Lets go in the reverse order of creation. The null checks allow for a setup that stopped
// partway.
void Release() {
  if (g_box != NULL) g_box->Release();
  if (g_ground != NULL) g_ground->Release();
  if (g_device != NULL) g_device->Release();
  if (g_d3d != NULL) g_d3d->Release();
}

LRESULT WINAPI WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        // Sends WM_DESTROY to this same procedure, which posts the quit that ends the loop in
        // WinMain.
        DestroyWindow(window);
      } else {
        Steer(wParam);
      }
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
  windowClass.lpszClassName = "CameraSample";
  RegisterClassEx(&windowClass);

  HWND window = CreateWindow("CameraSample", "pelto sample: camera", WS_OVERLAPPEDWINDOW, 100, 100,
                             640, 480, NULL, NULL, instance, NULL);
  // Stands if setup fails; otherwise the quit message's code replaces it.
  int exitCode = 1;
  if (SUCCEEDED(CreateDevice(window)) && SUCCEEDED(CreateGeometry())) {
    SetSceneStates(window);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    MSG msg;
    // The loop tests msg.message before the first PeekMessage has filled it in.
    ZeroMemory(&msg, sizeof(msg));
    while (msg.message != WM_QUIT) {
      // Waiting messages are all handled before the next frame, so a picture shows the effect of
      // each key press taken so far.
      if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      } else {
        Render();
      }
    }
    exitCode = static_cast<int>(msg.wParam);
  } else {
    MessageBox(window, "Direct3D 9 could not draw in this window.", "camera", MB_OK);
  }
  Release();
  UnregisterClass("CameraSample", instance);
  return exitCode;
}
