// The Direct3D 9 device, drawing with OpenGL 3.3 core. It keeps every state
// it is given (Get* answers what Set* stored, starting at Direct3D's
// defaults) and emulates the fixed-function pipeline with generated shaders.
//
// One class over five files:
//   device.cpp        creation, teardown, COM and reference counts, and every
//                     Set*/Get* of stored state (no GL but creation and teardown)
//   device_draw.cpp   DrawPrimitiveUP: state to GL, program choice, the draw,
//                     and the announcements of what a draw meets but cannot draw
//   device_buffers.cpp  vertex and index buffers, their bindings and the
//                     draws from them (DrawPrimitive, DrawIndexedPrimitive[UP])
//   device_frame.cpp  Clear, BeginScene/EndScene, Present
//   device_state.cpp  the stored state as plain data and its defaults
//
// The device stops at a finished frame in a framebuffer: each goes to the
// presenter it is handed when it is made (present/presenter.h), which owns
// the back buffer's colour storage, shows the frame and is where the run
// reads it from.
//
// Drawn: every primitive type from D3DFVF_XYZ and pre-transformed
// D3DFVF_XYZRHW vertices (see fvf_layout.h),
// from the caller's memory or from vertex and index buffers (stream 0),
// lighting with up to eight directional, point or spot lights, vertex fog
// and pixel (table) fog (from z under an affine projection, from w under any
// other), eight texture stages (each with its texture, sampler state,
// coordinate set or generated coordinates, texture matrix, operations and
// arguments, TEMP and RESULTARG), alpha test, blending, depth, culling, fill
// and shade modes, colour write mask, viewport.
//
// Stored but not drawn, each announced once on stderr ("pelto: ...") when a
// draw meets it set to a value that would change the picture: PREMODULATE
// and the bump-map stage operations, D3DTTFF_PROJECTED without a count,
// D3DRS_WRAP0-15, D3DTADDRESS_MIRRORONCE (drawn as mirror),
// anisotropic filtering (drawn as linear), sRGB reads and writes, depth bias,
// w-buffering (drawn as z-buffering), the last pixel of lines
// (D3DRS_LASTPIXEL, TRUE by default: GL leaves it out), point size, sprites
// and scaling (points are one pixel), user clip planes, vertex blending,
// stencil on a depth buffer without stencil bits and lights past the eighth.
// The stencil test of a D24S8 buffer is drawn (stencil_state.h); what the
// device draws is what its caps claim (device_caps.h).
#ifndef PELTO_PLATFORM_D3D9_DEVICE_H_
#define PELTO_PLATFORM_D3D9_DEVICE_H_

#include <d3d9.h>
#include <pelto_com.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gl/gl_surface.h"
#include "d3d9/buffer_bindings.h"
#include "host/run.h"
#include "d3d9/device_state.h"
#include "d3d9/ffp_key.h"
#include "d3d9/ffp_uniforms.h"
#include "d3d9/program_cache.h"
#include "present/presenter.h"
#include "gl/gl_api.h"
#include "gl/gl_context.h"
#include "gl/gl_dialect.h"
#include "gl/shader_program.h"
#include "d3d9/vertex_stream.h"

namespace pelto::d3d9 {

class Texture;

class Device final : public ComObject<Device, IDirect3DDevice9> {
 public:
  // Makes the device on `surface` with a width x height back buffer,
  // presenting as `options` say. On failure returns a failed HRESULT and
  // says why in *why.
  static HRESULT Create(IDirect3D9* parent, std::unique_ptr<platform::GlSurface> surface,
                        const D3DPRESENT_PARAMETERS& params, UINT width, UINT height,
                        const platform::PresentOptions& options, IDirect3DDevice9** out,
                        std::string* why);

  // IUnknown (AddRef and Release are ComObject's)
  HRESULT QueryInterface(REFIID riid, void** object) override;

  // IDirect3DDevice9
  HRESULT GetDirect3D(IDirect3D9** d3d) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT Present(CONST RECT* source, CONST RECT* dest, HWND override_window,
                  CONST void* dirty_region) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, CONST D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, CONST D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(CONST D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT SetMaterial(CONST D3DMATERIAL9* material) override;
  HRESULT GetMaterial(D3DMATERIAL9* material) override;
  HRESULT SetLight(DWORD index, CONST D3DLIGHT9* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, CONST void* vertices,
                          UINT stride) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD* fvf) override;
  // Buffers and the draws from them (device_buffers.cpp).
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                          UINT stride) override;
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                          UINT* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
  HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start_vertex, UINT count) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT base_vertex, UINT min_index,
                               UINT vertex_count, UINT start_index, UINT count) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT min_index, UINT vertex_count,
                                 UINT count, CONST void* indices, D3DFORMAT index_format,
                                 CONST void* vertices, UINT stride) override;

  // The back buffer (after Present: the frame just presented) as 8-bit RGB
  // rows from the top, as its presenter reads it.
  bool ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) {
    return presenter_->ReadRgb(rgb, width, height);
  }

  // Vertex uploads so far (the rest is reused from earlier draws).
  std::uint64_t vertex_uploads() const { return stream_ ? stream_->uploads() : 0; }

  // The fixed-function programs built so far (rebuilt ones included) and
  // those held now, at most kHeldPrograms.
  static constexpr std::size_t kHeldPrograms = 64;
  std::uint64_t programs_built() const { return programs_.added(); }
  std::size_t programs_held() const { return programs_.size(); }

 private:
  struct Program {
    GLuint name = 0;
    GLint uniforms = -1;
    bool uploaded = false;
    FfpUniforms last{};
    gl::PendingProgram started;  // its compile and link, not checked yet (deferred checks)
  };

  Device(IDirect3D9* parent, std::shared_ptr<gl::GlContext> context,
         std::unique_ptr<present::Presenter> presenter, const D3DPRESENT_PARAMETERS& params,
         UINT width, UINT height, const platform::PresentOptions& options);
  ~Device();
  friend ComObject;  // deletes the device at the last Release

  bool InitGl(std::string* why);
  // The layout of the current FVF, parsed once; null (and announced) when
  // it cannot be drawn.
  const FvfLayout* DrawLayout();
  // Everything a draw does before binding its vertices: the context made
  // current, the program for the state chosen and fed, the fixed state and
  // the texture applied.
  HRESULT PrepareDraw(D3DPRIMITIVETYPE type, const FvfLayout& layout);
  BufferBindings& buffers();  // made on first use
  Program* ProgramFor(const FfpKey& key);
  // `pretransformed`: the vertices carry their depth as stored (D3DFVF_XYZRHW).
  void ApplyFixedState(bool pretransformed);
  void ApplySampler(std::size_t stage);
  // Announces, once each, the stored states this draw meets but does not draw.
  void CheckUndrawnState(const FfpKey& key, D3DPRIMITIVETYPE type);
  void CheckUndrawnStage(const FfpKey& key, std::size_t stage);
  void CheckStateTheDialectCannotDraw(const FfpKey& key);  // what WebGL 2 draws otherwise
  // Where the dialect keeps uniforms in a block: uploads them when changed.
  void UploadUniformBlock(const FfpUniforms& uniforms);
  // Where the dialect defers program checks: checks the programs started
  // before a fence once it has passed (or, with `wait`, every started
  // program at once), reporting and forgetting those that failed; then
  // sends a fence after the ones started since.
  void CheckStartedPrograms(bool wait);
  void FinishStartedProgram(Program* program);
  // Deletes a program the cache let go of.
  void DeleteProgram(std::unique_ptr<Program> program);
  void WarnOnce(const std::string& message);
  // The frame being drawn is one nobody will see.
  bool DrawsNothing() const { return skip_drawing_ && IsIconic(params_.hDeviceWindow); }

  IDirect3D9* parent_;
  std::shared_ptr<gl::GlContext> context_;
  D3DPRESENT_PARAMETERS params_;
  UINT width_;
  UINT height_;
  bool has_depth_;
  int stencil_bits_ = 0;  // of the depth buffer; 0: none
  // The back buffer has no alpha of its own (X8R8G8B8, the display
  // format): its colour buffer keeps alpha at 1, which destination alpha
  // then reads, as Direct3D's does.
  bool opaque_alpha_;
  platform::PresentOptions options_;
  // The window was minimised at the last present and no screenshot needs
  // its frames: while it stays so, clears and draws are checked and then
  // skipped (DrawsNothing).
  bool skip_drawing_ = false;
  bool in_scene_ = false;
  bool drawn_ = false;      // a draw call has been made (start-up marks)
  bool presented_ = false;  // a frame has been presented (start-up marks)
  DeviceState state_;
  std::array<Texture*, kSamplerSlotCount> textures_{};  // bound (Texture::Bind)

  std::unique_ptr<present::Presenter> presenter_;
  GLuint framebuffer_ = 0;  // the presenter's, for the frame being drawn
  GLuint depth_buffer_ = 0;
  // One sampler object per drawn stage, at the stage's texture unit, and
  // the sampler state each was last given.
  struct AppliedSampler {
    std::array<DWORD, kSamplerStateCount> state{};
    bool known = false;
  };
  std::array<GLuint, kDrawnStages> samplers_{};
  std::array<AppliedSampler, kDrawnStages> samplers_applied_{};
  std::unique_ptr<VertexStream> stream_;
  ProgramCache<FfpKey, std::unique_ptr<Program>> programs_{kHeldPrograms};
  // Where the dialect keeps uniforms in a block: the programs' uniforms,
  // read from binding 0, and what it holds.
  GLuint uniform_buffer_ = 0;
  bool uniform_buffer_filled_ = false;
  FfpUniforms uniform_buffer_values_{};
  // Where the dialect defers program checks.
  std::vector<Program*> started_;       // programs whose status nobody asked yet
  std::vector<Program*> before_fence_;  // of those, the ones started before checks_fence_
  GLsync checks_fence_ = nullptr;
  std::map<DWORD, FvfLayout> layouts_;
  std::set<std::string> warned_;
  // Last, so that it goes first, while the context lives: letting go of the
  // bound buffers may delete them.
  std::unique_ptr<BufferBindings> buffers_;
};

}  // namespace pelto::d3d9

#endif  // PELTO_PLATFORM_D3D9_DEVICE_H_
