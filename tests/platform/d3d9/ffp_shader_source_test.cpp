// The fixed-function key and its GLSL: which state bits the key keeps, and
// that every kind of program the generator can write compiles and links.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/gl_surface.h"
#include "d3d9/device_state.h"
#include "d3d9/ffp_key.h"
#include "d3d9/ffp_pipeline.h"
#include "d3d9/ffp_shader_source.h"
#include "d3d9/ffp_uniforms.h"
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
  const FvfLayout screen = Layout(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
  EXPECT_TRUE(screen.pretransformed);
  EXPECT_FALSE(viewer.pretransformed);
  EXPECT_EQ(screen.diffuse, 16);  // after x, y, z and rhw
  EXPECT_EQ(screen.specular, 20);
  EXPECT_EQ(screen.texcoord[0], 24);
  EXPECT_EQ(screen.size, 32u);
  FvfLayout layout;
  std::string why;
  EXPECT_FALSE(ParseFvf(D3DFVF_XYZRHW | D3DFVF_NORMAL, &layout, &why));
  EXPECT_NE(why.find("normal"), std::string::npos);
  EXPECT_FALSE(ParseFvf(0x006, &layout, &why));  // XYZB1: blend weights
  EXPECT_NE(why.find("D3DFVF_XYZRHW"), std::string::npos);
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

// The viewer's key: lit, one directional light, textured, vertex fog.
FfpKey ViewerKey() {
  FfpKey key;
  key.Set(Attribute::kNormal, true);
  key.Set(Attribute::kTexcoord0, true);
  key.lighting = key.stages[0].texture = true;
  key.light_count = 1;
  key.light_types[0] = D3DLIGHT_DIRECTIONAL;
  key.fog = FogKind::kVertex;
  key.fog_mode = D3DFOG_LINEAR;
  key.range_fog = true;
  return key;
}

bool Has(const std::string& source, const std::string& text) {
  return source.find(text) != std::string::npos;
}

TEST(FfpShaderSourceTest, EqualKeysGiveEqualSources) {
  const FfpKey a = ViewerKey();
  const FfpKey b = ViewerKey();
  EXPECT_EQ(FfpVertexShader(a), FfpVertexShader(b));
  EXPECT_EQ(FfpFragmentShader(a), FfpFragmentShader(b));
}

// Each field the program depends on, changed alone from the viewer's key,
// changes the stage it belongs to: were it dropped, two draws would share
// a program that is right for only one of them. The attributes and the
// texture stage fields come from their tables, so that a new entry there is
// checked here without an edit.
struct FieldChange {
  std::string field;
  FfpKey key;
  bool vertex;    // the vertex shader changes
  bool fragment;  // the fragment shader changes
};

std::vector<FieldChange> EachFieldChanged(const FfpKey& base) {
  struct Scalar {
    const char* field;
    void (*change)(FfpKey* key);
    bool vertex;
    bool fragment;
  };
  const Scalar scalars[] = {
      {"pretransformed", [](FfpKey* k) { k->pretransformed = true; }, true, false},
      {"lighting", [](FfpKey* k) { k->lighting = false; }, true, false},
      {"light_count", [](FfpKey* k) { k->light_count = 2; }, true, false},
      {"light_types", [](FfpKey* k) { k->light_types[0] = D3DLIGHT_POINT; }, true, false},
      {"specular", [](FfpKey* k) { k->specular = true; }, true, true},
      {"normalize_normals", [](FfpKey* k) { k->normalize_normals = true; }, true, false},
      {"diffuse_source", [](FfpKey* k) { k->diffuse_source = MaterialSource::kVertexDiffuse; },
       true, false},
      {"ambient_source", [](FfpKey* k) { k->ambient_source = MaterialSource::kVertexDiffuse; },
       true, false},
      {"emissive_source", [](FfpKey* k) { k->emissive_source = MaterialSource::kVertexDiffuse; },
       true, false},
      {"fog_none", [](FfpKey* k) { k->fog = FogKind::kNone; }, true, true},
      {"fog_pixel", [](FfpKey* k) { k->fog = FogKind::kPixel; }, true, true},
      {"fog_mode", [](FfpKey* k) { k->fog_mode = D3DFOG_EXP; }, true, false},
      {"range_fog", [](FfpKey* k) { k->range_fog = false; }, true, false},
      {"flat_shading", [](FfpKey* k) { k->flat_shading = true; }, true, true},
      {"alpha_func", [](FfpKey* k) { k->alpha_func = D3DCMP_GREATER; }, false, true},
  };
  std::vector<FieldChange> changes;
  for (const Scalar& s : scalars) {
    FieldChange c{s.field, base, s.vertex, s.fragment};
    s.change(&c.key);
    changes.push_back(c);
  }
  // Each attribute after the position, added or taken away: the vertex
  // stage declares and reads it.
  for (const AttributeInfo& a : kAttributes) {
    if (a.id == Attribute::kPosition) continue;
    FieldChange c{a.name, base, true, false};
    c.key.Set(a.id, !base.Has(a.id));
    changes.push_back(c);
  }
  // Each enabled stage's texture and stage state: an operation made ADD, an
  // argument made TFACTOR, the result sent to TEMP; and where its
  // coordinates come from and how they are transformed.
  for (std::size_t i = 0; i < kDrawnStages && base.stages[i].color_op != D3DTOP_DISABLE; ++i) {
    const std::string stage = "stage " + std::to_string(i) + " ";
    FieldChange texture{stage + "texture", base, false, true};
    texture.key.stages[i].texture = !base.stages[i].texture;
    changes.push_back(texture);
    for (const StageField& field : kStageFields) {
      FieldChange c{stage + field.name, base, false, true};
      const bool result = field.member == &StageKey::result_arg;
      c.key.stages[i].*field.member =
          static_cast<std::uint8_t>(field.kind == StageFieldKind::kOperation ? D3DTOP_ADD
                                    : result                                 ? D3DTA_TEMP
                                                                             : D3DTA_TFACTOR);
      changes.push_back(c);
    }
    FieldChange source{stage + "source", base, true, false};
    source.key.stages[i].source = TexcoordSource::kCameraPosition;
    changes.push_back(source);
    FieldChange set{stage + "texcoord_set", base, true, false};
    set.key.stages[i].texcoord_set = static_cast<std::uint8_t>(base.stages[i].texcoord_set ^ 1);
    changes.push_back(set);
    FieldChange count{stage + "transform_count", base, true, false};
    count.key.stages[i].transform_count = 2;
    changes.push_back(count);
    FieldChange projected{stage + "projected", base, true, true};
    projected.key.stages[i].transform_count = 3;
    projected.key.stages[i].projected = true;
    changes.push_back(projected);
  }
  return changes;
}

TEST(FfpShaderSourceTest, EachFieldThatMattersChangesItsStage) {
  FfpKey base = ViewerKey();
  // Two stages whose operations read all three arguments, the second from
  // coordinate set 1.
  base.Set(Attribute::kTexcoord1, true);
  for (std::size_t i = 0; i < 2; ++i) {
    base.stages[i].color_op = base.stages[i].alpha_op = D3DTOP_LERP;
    base.stages[i].texture = true;
    base.stages[i].texcoord_set = static_cast<std::uint8_t>(i);
  }
  const std::string base_vertex = FfpVertexShader(base);
  const std::string base_fragment = FfpFragmentShader(base);
  for (const FieldChange& c : EachFieldChanged(base)) {
    SCOPED_TRACE(c.field);
    ASSERT_NE(c.key, base);
    EXPECT_EQ(FfpVertexShader(c.key) != base_vertex, c.vertex);
    EXPECT_EQ(FfpFragmentShader(c.key) != base_fragment, c.fragment);
  }
}

// What some fields must put in the program, and leave out without them.
TEST(FfpShaderSourceTest, FieldsWriteTheCodeTheyStandFor) {
  FfpKey key = ViewerKey();
  // Normals are made unit length only when asked: Direct3D lights them as
  // given otherwise.
  EXPECT_FALSE(Has(FfpVertexShader(key), "length(normal)"));
  key.normalize_normals = true;
  EXPECT_TRUE(Has(FfpVertexShader(key), "length(normal)"));

  // Range fog measures the distance to the eye; plain vertex fog the depth.
  key = ViewerKey();
  EXPECT_TRUE(Has(FfpVertexShader(key), "length(eye.xyz)"));
  key.range_fog = false;
  EXPECT_FALSE(Has(FfpVertexShader(key), "length(eye.xyz)"));

  // A program that never discards lets the driver test depth before shading.
  key = ViewerKey();
  EXPECT_FALSE(Has(FfpFragmentShader(key), "discard"));
  key.alpha_func = D3DCMP_GREATER;
  EXPECT_TRUE(Has(FfpFragmentShader(key), "discard"));

  // No texture bound: no sampler, and the stage reads opaque white.
  key = ViewerKey();
  EXPECT_TRUE(Has(FfpFragmentShader(key), "uniform sampler2D"));
  key.stages[0].texture = false;
  EXPECT_FALSE(Has(FfpFragmentShader(key), "sampler2D"));
  EXPECT_TRUE(Has(FfpFragmentShader(key), "vec4 tex0 = vec4(1.0);"));

  // Flat shading takes the colours from one vertex: flat on both sides.
  key = ViewerKey();
  EXPECT_FALSE(Has(FfpVertexShader(key), "flat out vec4 v_diffuse"));
  key.flat_shading = true;
  EXPECT_TRUE(Has(FfpVertexShader(key), "flat out vec4 v_diffuse"));
  EXPECT_TRUE(Has(FfpFragmentShader(key), "flat in vec4 v_diffuse"));
}

// A key for every branch of the generator.
std::vector<FfpKey> EveryKindOfKey() {
  std::vector<FfpKey> keys;
  FfpKey viewer;
  viewer.Set(Attribute::kNormal, true);
  viewer.Set(Attribute::kTexcoord0, true);
  viewer.lighting = viewer.stages[0].texture = true;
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
  lights.Set(Attribute::kDiffuse, true);
  lights.Set(Attribute::kSpecular, true);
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
  supplied.Set(Attribute::kSpecular, true);
  supplied.fog = FogKind::kSupplied;
  supplied.lighting = false;
  supplied.stages[0].texture = false;
  keys.push_back(supplied);
  // Screen-space vertices, unlit, with each kind of fog they can have.
  for (FogKind kind : {FogKind::kNone, FogKind::kSupplied, FogKind::kPixel}) {
    FfpKey screen = supplied;
    screen.pretransformed = true;
    screen.Set(Attribute::kNormal, false);
    screen.Set(Attribute::kDiffuse, true);
    screen.stages[0].texture = true;
    screen.fog = kind;
    keys.push_back(screen);
  }

  for (std::uint8_t func = D3DCMP_NEVER; func <= D3DCMP_ALWAYS; ++func) {
    FfpKey test = viewer;
    test.alpha_func = func;
    keys.push_back(test);
  }
  for (std::uint8_t op = D3DTOP_DISABLE; op <= D3DTOP_LERP; ++op) {
    FfpKey stage = viewer;
    stage.stages[0].color_op = op;
    stage.stages[0].alpha_op = op;
    stage.stages[0].color_arg1 = D3DTA_TFACTOR | D3DTA_COMPLEMENT;
    stage.stages[0].alpha_arg2 = D3DTA_SPECULAR | D3DTA_ALPHAREPLICATE;
    stage.stages[0].color_arg0 = D3DTA_TEMP;
    keys.push_back(stage);
  }
  // Eight stages, each its own texture, coordinates and register; then
  // each way of making coordinates.
  FfpKey eight = viewer;
  for (std::size_t i = 0; i < kDrawnStages; ++i) {
    StageKey& stage = eight.stages[i];
    stage = StageKey{};
    stage.texture = true;
    stage.color_op = static_cast<std::uint8_t>(D3DTOP_SELECTARG1 + i * 3);
    stage.alpha_op = D3DTOP_ADD;
    stage.result_arg = i % 2 == 0 ? D3DTA_CURRENT : D3DTA_TEMP;
    stage.texcoord_set = static_cast<std::uint8_t>(7 - i);
    eight.Set(TexcoordAttribute(static_cast<UINT>(7 - i)), true);
  }
  keys.push_back(eight);
  for (std::uint8_t source = 0; source <= kLastTexcoordSource; ++source) {
    for (std::uint8_t count = 0; count <= 4; ++count) {
      FfpKey generated = viewer;
      generated.stages[0].source = static_cast<TexcoordSource>(source);
      generated.stages[0].transform_count = count;
      generated.stages[0].texcoord_dims = static_cast<std::uint8_t>(count == 0 ? 0 : count);
      generated.stages[0].projected = count >= 2;
      generated.local_viewer = count % 2 == 0;
      keys.push_back(generated);
    }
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

// The text after the first line, with GLSL ES's precision lines, its
// uniform block around the array and its byte order for vertex colours taken
// out.
std::string Body(std::string text) {
  text.erase(0, text.find('\n') + 1);
  for (const std::string part : {"precision highp float;\n", "precision highp int;\n", ".bgra",
                                 "layout(std140) ", "Ffp { ", " };"}) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) {
      text.erase(at, part.size());
    }
  }
  return text;
}

// WebGL 2's GLSL ES 3.00 computes what GLSL 3.30 does: the same body under
// its own version line and high default precisions, the uniform array in a
// block, vertex colours read in memory order (ES has no BGRA attribute size)
// and swapped back.
TEST(FfpShaderSourceTest, GlslEsDiffersOnlyInHeaderAndColourByteOrder) {
  for (const FfpKey& key : EveryKindOfKey()) {
    SCOPED_TRACE(KeyString(key));
    const std::string vertex = FfpVertexShader(key, gl::kEs300);
    const std::string fragment = FfpFragmentShader(key, gl::kEs300);
    for (const std::string& text : {vertex, fragment}) {
      EXPECT_EQ(text.rfind("#version 300 es\nprecision highp float;\nprecision highp int;\n", 0),
                0u);
    }
    EXPECT_EQ(FfpVertexShader(key).rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(Body(vertex), Body(FfpVertexShader(key)));
    EXPECT_EQ(Body(fragment), Body(FfpFragmentShader(key)));
    EXPECT_EQ(vertex.find("a_diffuse;") != std::string::npos,
              vertex.find("a_diffuse.bgra;") != std::string::npos);
    for (const std::string& text : {vertex, fragment}) {
      EXPECT_NE(text.find("layout(std140) uniform Ffp { vec4 u["), std::string::npos);
    }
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
    const GLuint program =
        gl::BuildProgram(FfpVertexShader(key, gl::kEs300), FfpFragmentShader(key, gl::kEs300));
    EXPECT_NE(program, 0u);
    if (program != 0) GL_CALL(glDeleteProgram(program));
  }
}

// A linked program reads each attribute at the location the vertex stream
// binds it to, and holds the whole uniform array the packer fills (in the
// block the device uploads, where the dialect has one): a key that reads
// every attribute (eight stages, each from its own coordinate set) and
// every row of eight spot lights.
void ExpectTheTablesInterface(const gl::GlDialect& dialect) {
  FfpKey key = ViewerKey();
  for (const AttributeInfo& a : kAttributes) key.Set(a.id, true);
  for (std::size_t i = 0; i < kDrawnStages; ++i) {  // each stage reads its own set
    key.stages[i] = StageKey{};
    key.stages[i].texture = true;
    key.stages[i].texcoord_set = static_cast<std::uint8_t>(i);
  }
  key.specular = true;
  key.diffuse_source = MaterialSource::kVertexDiffuse;
  key.specular_source = MaterialSource::kVertexSpecular;
  key.light_count = kMaxActiveLights;
  key.light_types.fill(D3DLIGHT_SPOT);
  const GLuint program =
      gl::BuildProgram(FfpVertexShader(key, dialect), FfpFragmentShader(key, dialect));
  ASSERT_NE(program, 0u);
  for (const AttributeInfo& a : kAttributes) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(GL_CALL(glGetAttribLocation(program, a.name)), static_cast<GLint>(Location(a.id)));
  }
  GLint uniforms = 0;
  GL_CALL(glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms));
  GLint array_size = 0;
  for (GLint i = 0; i < uniforms; ++i) {
    char name[64];
    GLint size = 0;
    GLenum type = 0;
    GL_CALL(glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type,
                               name));
    if (std::string(name) == "u[0]") {
      EXPECT_EQ(type, static_cast<GLenum>(GL_FLOAT_VEC4));
      array_size = size;
    }
  }
  EXPECT_EQ(array_size, kUniformSlots);
  EXPECT_EQ(sizeof(FfpUniforms), sizeof(float) * 4 * static_cast<std::size_t>(kUniformSlots));
  if (dialect.uniform_block) {
    GLint block_bytes = 0;
    GL_CALL(glGetActiveUniformBlockiv(program, 0, GL_UNIFORM_BLOCK_DATA_SIZE, &block_bytes));
    EXPECT_EQ(static_cast<std::size_t>(block_bytes), sizeof(FfpUniforms));
  }
  GL_CALL(glDeleteProgram(program));
}

TEST(FfpShaderSourceTest, ProgramReadsAttributesAndUniformsWhereTheTablesSay) {
  std::string error;
  auto surface = platform::CreateSurfacelessGlSurface(4, 4, &error);
  ASSERT_NE(surface, nullptr) << error;
  ExpectTheTablesInterface(gl::kCore330);
}

TEST(FfpShaderSourceTest, GlslEsProgramReadsAttributesAndUniformsWhereTheTablesSay) {
  EsContext context;
  std::string error;
  ASSERT_TRUE(context.Open(&error)) << error;
  ExpectTheTablesInterface(gl::kEs300);
}

// A program started and checked later (the browser build's way) reports a
// failure exactly as one built at once: the same lines, the same result.
TEST(StartedProgramTest, ReportsAsABuiltProgramDoes) {
  EsContext context;
  std::string error;
  ASSERT_TRUE(context.Open(&error)) << error;
  const FfpKey key = ViewerKey();
  const std::string vertex = FfpVertexShader(key, gl::kEs300);
  const std::string fragment = FfpFragmentShader(key, gl::kEs300);
  const std::string broken = "#version 300 es\nvoid main() { gl_Position = nowhere; }\n";
  // The fragment shader reads a varying the vertex shader does not write.
  const std::string unlinked =
      "#version 300 es\nprecision highp float;\nin vec4 v_elsewhere;\nout vec4 colour;\n"
      "void main() { colour = v_elsewhere; }\n";
  struct Case {
    const char* name;
    std::string vertex;
    std::string fragment;
    bool links;
    const char* says;
  };
  const Case cases[] = {
      {"good", vertex, fragment, true, ""},
      {"vertex does not compile", broken, fragment, false, "the vertex shader did not compile"},
      {"fragment does not compile", vertex, broken, false, "the fragment shader did not compile"},
      {"does not link", vertex, unlinked, false, "the shader program did not link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const GLuint built = gl::BuildProgram(c.vertex, c.fragment);
    const std::string built_says = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    gl::PendingProgram started = gl::StartProgram(c.vertex, c.fragment);
    const GLuint name = started.program;
    EXPECT_NE(name, 0u);  // drawn with before anyone asks
    const bool linked = gl::FinishProgram(&started) == gl::ProgramCheck::kLinked;
    const std::string started_says = testing::internal::GetCapturedStderr();
    EXPECT_EQ(built != 0, c.links);
    EXPECT_EQ(linked, c.links);
    EXPECT_EQ(started_says, built_says);
    EXPECT_NE(started_says.find(c.says), std::string::npos) << started_says;
    EXPECT_EQ(started.program, 0u);
    EXPECT_EQ(GL_CALL(glIsProgram(name)), c.links ? GL_TRUE : GL_FALSE);
    if (built != 0) GL_CALL(glDeleteProgram(built));
    if (linked) GL_CALL(glDeleteProgram(name));
  }
  // A program gone before its check (as all are in a lost context) is not
  // reported as one that failed.
  gl::PendingProgram gone = gl::StartProgram(vertex, unlinked);
  GL_CALL(glDeleteProgram(gone.program));
  testing::internal::CaptureStderr();
  EXPECT_EQ(gl::FinishProgram(&gone), gl::ProgramCheck::kGone);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace pelto::d3d9
