// The fixed-function key and its GLSL: which state bits the key keeps, and
// that every kind of program the generator can write compiles and links.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gl_surface.h"
#include "d3d9/device_state.h"
#include "d3d9/ffp_key.h"
#include "d3d9/ffp_shader_source.h"
#include "d3d9/fvf_layout.h"
#include "gl/shader_program.h"

namespace pelto::d3d9 {
namespace {

FvfLayout Layout(DWORD fvf) {
  FvfLayout layout;
  std::string why;
  EXPECT_TRUE(ParseFvf(fvf, &layout, &why)) << why;
  return layout;
}

TEST(FvfLayoutTest, PlacesEachElementAndRefusesWhatIsNotDrawn) {
  const FvfLayout viewer = Layout(0x112);
  EXPECT_EQ(viewer.size, 32u);
  EXPECT_EQ(viewer.normal, 12);
  EXPECT_EQ(viewer.texcoord[0], 24);
  EXPECT_EQ(viewer.diffuse, -1);
  const FvfLayout coloured = Layout(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
  EXPECT_EQ(coloured.diffuse, 12);
  EXPECT_EQ(coloured.specular, 16);
  EXPECT_EQ(coloured.size, 20u);
  FvfLayout layout;
  std::string why;
  EXPECT_FALSE(ParseFvf(D3DFVF_XYZRHW | D3DFVF_TEX1, &layout, &why));
  EXPECT_NE(why.find("D3DFVF_XYZ"), std::string::npos);
  EXPECT_FALSE(ParseFvf(0x100, &layout, &why));  // no position
}

TEST(FfpKeyTest, KeepsOnlyTheStateThatChangesTheProgram) {
  DeviceState state = DefaultDeviceState(16, 16, true);
  const FvfLayout layout = Layout(0x112);
  const FfpKey base = MakeFfpKey(state, layout, StageTexture::kWithAlpha);
  EXPECT_TRUE(base.lighting);
  EXPECT_EQ(base.light_count, 0);
  EXPECT_EQ(base.fog, FogKind::kNone);

  // Colours, distances and matrices are uniforms, not key bits.
  state.render[D3DRS_AMBIENT] = 0x606060;
  state.render[D3DRS_FOGSTART] = FloatBits(8.0f);
  state.view._41 = 3.0f;
  EXPECT_EQ(MakeFfpKey(state, layout, StageTexture::kWithAlpha), base);

  // Vertex colour as material source needs a diffuse colour in the vertex.
  EXPECT_EQ(base.diffuse_source, MaterialSource::kMaterial);

  state.lights[4] = LightSlot{DefaultLight(), true};
  state.lights[2] = LightSlot{DefaultLight(), false};
  EXPECT_EQ(MakeFfpKey(state, layout, StageTexture::kWithAlpha).light_count, 1);

  // Table fog wins over vertex fog; range fog is a vertex fog choice.
  state.render[D3DRS_FOGENABLE] = TRUE;
  state.render[D3DRS_FOGVERTEXMODE] = D3DFOG_LINEAR;
  state.render[D3DRS_RANGEFOGENABLE] = TRUE;
  FfpKey fogged = MakeFfpKey(state, layout, StageTexture::kWithAlpha);
  EXPECT_EQ(fogged.fog, FogKind::kVertex);
  EXPECT_TRUE(fogged.range_fog);
  state.render[D3DRS_FOGTABLEMODE] = D3DFOG_EXP;
  fogged = MakeFfpKey(state, layout, StageTexture::kWithAlpha);
  EXPECT_EQ(fogged.fog, FogKind::kPixel);
  EXPECT_EQ(fogged.fog_mode, D3DFOG_EXP);

  // The alpha function matters only while the test is on.
  state.render[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
  EXPECT_EQ(MakeFfpKey(state, layout, StageTexture::kWithAlpha).alpha_func, D3DCMP_ALWAYS);
  state.render[D3DRS_ALPHATESTENABLE] = TRUE;
  EXPECT_EQ(MakeFfpKey(state, layout, StageTexture::kWithAlpha).alpha_func, D3DCMP_GREATER);

  // Alpha that can only be 1 (an X8R8G8B8 texture, or none) decides the test
  // in the key: passing against reference 0, failing against 255.
  EXPECT_EQ(MakeFfpKey(state, layout, StageTexture::kOpaque).alpha_func, D3DCMP_ALWAYS);
  EXPECT_EQ(MakeFfpKey(state, layout, StageTexture::kNone).alpha_func, D3DCMP_ALWAYS);
  state.render[D3DRS_ALPHAREF] = 255;
  EXPECT_EQ(MakeFfpKey(state, layout, StageTexture::kOpaque).alpha_func, D3DCMP_NEVER);
  // Not when the alpha comes from elsewhere.
  state.stage[0][D3DTSS_ALPHAOP] = D3DTOP_MODULATE;
  EXPECT_EQ(MakeFfpKey(state, layout, StageTexture::kOpaque).alpha_func, D3DCMP_GREATER);
}

TEST(FfpShaderSourceTest, IsAPureFunctionOfTheKey) {
  FfpKey a;
  a.has_normal = a.has_texcoord = a.lighting = true;
  FfpKey b = a;
  EXPECT_EQ(FfpVertexShader(a), FfpVertexShader(b));
  EXPECT_EQ(FfpFragmentShader(a), FfpFragmentShader(b));
  b.range_fog = true;
  b.fog = FogKind::kVertex;
  b.fog_mode = D3DFOG_LINEAR;
  EXPECT_NE(FfpVertexShader(a), FfpVertexShader(b));
}

// A key for every branch of the generator.
std::vector<FfpKey> EveryKindOfKey() {
  std::vector<FfpKey> keys;
  FfpKey viewer;
  viewer.has_normal = viewer.has_texcoord = viewer.lighting = viewer.texture = true;
  viewer.light_count = 1;
  viewer.light_types[0] = D3DLIGHT_DIRECTIONAL;
  viewer.fog = FogKind::kVertex;
  viewer.fog_mode = D3DFOG_LINEAR;
  viewer.range_fog = true;
  viewer.alpha_func = D3DCMP_GREATER;
  keys.push_back(viewer);

  FfpKey lights = viewer;
  lights.light_count = 3;
  lights.light_types = {D3DLIGHT_POINT, D3DLIGHT_SPOT, D3DLIGHT_DIRECTIONAL};
  lights.specular = true;
  lights.normalize_normals = true;
  lights.has_diffuse = lights.has_specular = true;
  lights.diffuse_source = MaterialSource::kVertexDiffuse;
  lights.specular_source = MaterialSource::kVertexSpecular;
  lights.flat_shading = true;
  keys.push_back(lights);
  lights.local_viewer = false;
  keys.push_back(lights);

  for (std::uint8_t mode : {D3DFOG_EXP, D3DFOG_EXP2, D3DFOG_LINEAR}) {
    for (FogKind kind : {FogKind::kVertex, FogKind::kPixel}) {
      FfpKey fog = viewer;
      fog.fog = kind;
      fog.fog_mode = mode;
      keys.push_back(fog);
    }
  }
  FfpKey supplied = viewer;
  supplied.has_specular = true;
  supplied.fog = FogKind::kSupplied;
  supplied.lighting = false;
  supplied.texture = false;
  keys.push_back(supplied);

  for (std::uint8_t func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func) {
    FfpKey test = viewer;
    test.alpha_func = func;
    keys.push_back(test);
  }
  for (std::uint8_t op = D3DTOP_DISABLE; op <= 26; ++op) {
    FfpKey stage = viewer;
    stage.color_op = op;
    stage.alpha_op = op;
    stage.color_arg1 = D3DTA_TFACTOR | 0x10;   // complement
    stage.alpha_arg2 = D3DTA_SPECULAR | 0x20;  // alpha replicate
    keys.push_back(stage);
  }
  return keys;
}

// Every branch of the generator, on a real GL 3.3 core context.
TEST(FfpShaderSourceTest, EveryKindOfProgramCompilesAndLinks) {
  std::string error;
  auto surface = platform::CreateSurfacelessGlSurface(4, 4, &error);
  ASSERT_NE(surface, nullptr) << error;
  for (const FfpKey& key : EveryKindOfKey()) {
    SCOPED_TRACE(KeyString(key));
    const GLuint program = gl::BuildProgram(FfpVertexShader(key), FfpFragmentShader(key));
    EXPECT_NE(program, 0u);
    if (program != 0) GL_CALL(glDeleteProgram(program));
  }
}

// The text after the first line, with GLSL ES's precision lines and its
// byte order for vertex colours taken out.
std::string Body(std::string text) {
  text.erase(0, text.find('\n') + 1);
  for (const std::string part : {"precision highp float;\n", "precision highp int;\n", ".bgra"}) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) {
      text.erase(at, part.size());
    }
  }
  return text;
}

// WebGL 2's GLSL ES 3.00 computes what GLSL 3.30 does: the same body under
// its own version line and high default precisions, vertex colours read in
// memory order (ES has no BGRA attribute size) and swapped back.
TEST(FfpShaderSourceTest, GlslEsDiffersOnlyInHeaderAndColourByteOrder) {
  for (const FfpKey& key : EveryKindOfKey()) {
    SCOPED_TRACE(KeyString(key));
    const std::string vertex = FfpVertexShader(key, GlslDialect::kEs300);
    const std::string fragment = FfpFragmentShader(key, GlslDialect::kEs300);
    for (const std::string& text : {vertex, fragment}) {
      EXPECT_EQ(text.rfind("#version 300 es\nprecision highp float;\nprecision highp int;\n", 0),
                0u);
    }
    EXPECT_EQ(FfpVertexShader(key).rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(Body(vertex), Body(FfpVertexShader(key)));
    EXPECT_EQ(Body(fragment), Body(FfpFragmentShader(key)));
    EXPECT_EQ(vertex.find("a_diffuse;") != std::string::npos,
              vertex.find("a_diffuse.bgra;") != std::string::npos);
  }
}

// An OpenGL ES 3.0 context from EGL (Mesa offers one headless), as WebGL 2.
class EsContext {
 public:
  bool Open(std::string* error) {
    display_ = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
      *error = "no surfaceless EGL display";
      return false;
    }
    const EGLint config_attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                     EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglBindAPI(EGL_OPENGL_ES_API) ||
        !eglChooseConfig(display_, config_attribs, &config, 1, &count) || count < 1) {
      *error = "no EGL configuration renders OpenGL ES 3";
      return false;
    }
    const EGLint context_attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, context_attribs);
    if (context_ == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      *error = "cannot make an OpenGL ES 3.0 context current";
      return false;
    }
    return true;
  }
  ~EsContext() {
    if (context_ == EGL_NO_CONTEXT) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglBindAPI(EGL_OPENGL_API);
  }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
};

// Every branch of the generator in GLSL ES 3.00, on a real OpenGL ES 3.0
// context: what the browser build compiles.
TEST(FfpShaderSourceTest, EveryKindOfProgramCompilesAndLinksAsGlslEs) {
  EsContext context;
  std::string error;
  ASSERT_TRUE(context.Open(&error)) << error;
  for (const FfpKey& key : EveryKindOfKey()) {
    SCOPED_TRACE(KeyString(key));
    const GLuint program = gl::BuildProgram(FfpVertexShader(key, GlslDialect::kEs300),
                                            FfpFragmentShader(key, GlslDialect::kEs300));
    EXPECT_NE(program, 0u);
    if (program != 0) GL_CALL(glDeleteProgram(program));
  }
}

}  // namespace
}  // namespace pelto::d3d9
