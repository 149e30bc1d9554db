#include "d3d9/ffp_shader_source.h"

#include <string>
#include <string_view>

#include "d3d9/ffp_pipeline.h"
#include "d3d9/undeclared_states.h"
#include "text/decimal_text.h"

namespace pelto::d3d9 {
namespace {

// Joins the pieces by appending each in turn to one string. (The shorter
// "text" + std::string makes GCC 12 at -O3 report overlapping copies that
// cannot happen, a false -Wrestrict, so the sources are built this way.)
template <typename... Pieces>
std::string Cat(const Pieces&... pieces) {
  std::string s;
  s.reserve((std::string_view(pieces).size() + ...));
  (s.append(std::string_view(pieces)), ...);
  return s;
}

constexpr int kArgSelectMask = D3DTA_SELECTMASK;

std::string U(int slot) { return Cat("u[", pelto::platform::DecimalText(slot), "]"); }

// Row `row` of uniform `which`.
std::string U(Uniform which, int row = 0) { return U(Slot(which) + row); }

// Row `row` of drawn light `index`.
std::string U(int index, LightRow row) { return U(LightRowSlot(index, row)); }

// A matrix made of `rows` uniform rows from slot `first`: mat4(u[n], ...),
// or mat3 of their .xyz.
std::string Matrix(int first, int rows) {
  std::string s = Cat("mat", pelto::platform::DecimalText(rows), "(");
  for (int row = 0; row < rows; ++row) {
    s += Cat(row > 0 ? ", " : "", U(first + row), rows == 3 ? ".xyz" : "");
  }
  return s + ")";
}

std::string Matrix(Uniform which) { return Matrix(Slot(which), Rows(which)); }

// The GLSL name of an attribute.
std::string A(Attribute a) { return Info(a).name; }

std::string Interp(const FfpKey& key) { return key.flat_shading ? "flat " : ""; }

// A dialect with a uniform block keeps the array in one, which the program
// reads from binding 0 (every block's binding until told otherwise): the
// device uploads it without asking the program where its uniforms are, a
// query that would wait for the link (see Device::ProgramFor).
std::string UniformDecl(const gl::GlDialect& dialect) {
  const std::string array = Cat("vec4 u[", pelto::platform::DecimalText(kUniformSlots), "];");
  if (dialect.uniform_block) return Cat("layout(std140) uniform Ffp { ", array, " };\n");
  return Cat("uniform ", array, "\n");
}

std::string MaterialColor(MaterialSource source, Uniform material) {
  switch (source) {
    case MaterialSource::kVertexDiffuse:
      return "vertex_diffuse";
    case MaterialSource::kVertexSpecular:
      return "vertex_specular";
    case MaterialSource::kMaterial:
      break;
  }
  return U(material);
}

std::string LightCode(const FfpKey& key, int index) {
  const int type = key.light_types[static_cast<std::size_t>(index)];
  std::string s = "  {\n";
  if (type == D3DLIGHT_DIRECTIONAL) {
    s += Cat("    vec3 to_light = -", U(index, LightRow::kDirection), ".xyz;\n");
    s += "    float amount = 1.0;\n";
  } else {
    s += Cat("    vec3 offset = ", U(index, LightRow::kPosition), ".xyz - eye.xyz;\n");
    s += "    float dist = length(offset);\n";
    s += "    vec3 to_light = dist > 0.0 ? offset / dist : vec3(0.0);\n";
    s += Cat("    float denom = dot(", U(index, LightRow::kAttenuation),
             ".xyz, vec3(1.0, dist, dist * dist));\n");
    s += Cat("    float amount = dist <= ", U(index, LightRow::kPosition),
             ".w && denom > 0.0 ? 1.0 / denom : 0.0;\n");
    if (type == D3DLIGHT_SPOT) {
      s += Cat("    float rho = dot(-to_light, ", U(index, LightRow::kDirection), ".xyz);\n");
      s += Cat("    float cos_inner = ", U(index, LightRow::kSpotCosines), ".x;\n");
      s += Cat("    float cos_outer = ", U(index, LightRow::kSpotCosines), ".y;\n");
      s += "    float spot = rho > cos_inner ? 1.0 : (rho <= cos_outer ? 0.0 :\n";
      s += Cat("        pow(max((rho - cos_outer) / max(cos_inner - cos_outer, 1e-6), 0.0), ",
               U(index, LightRow::kAttenuation), ".w));\n");
      s += "    amount *= spot;\n";
    }
  }
  s += Cat("    ambient += ", U(index, LightRow::kAmbient), ".rgb * amount;\n");
  s += "    float n_dot_l = max(dot(normal, to_light), 0.0);\n";
  s += Cat("    diffuse += ", U(index, LightRow::kDiffuse), ".rgb * (n_dot_l * amount);\n");
  if (key.specular) {
    // Without a local viewer the eye is infinitely far back on the view axis:
    // seen from any vertex in front of it, it lies towards -z.
    s += key.local_viewer ? "    vec3 half_dir = normalize(eye_dir + to_light);\n"
                          : "    vec3 half_dir = normalize(vec3(0.0, 0.0, -1.0) + to_light);\n";
    s += "    float n_dot_h = max(dot(normal, half_dir), 0.0);\n";
    s += Cat("    float power = ", U(Uniform::kAmbientAndPower), ".w;\n");
    s += "    float highlight = power > 0.0 ? pow(n_dot_h, power) : 1.0;\n";
    s += Cat("    if (n_dot_l > 0.0) specular += ", U(index, LightRow::kSpecular),
             ".rgb * (highlight * amount);\n");
  }
  s += "  }\n";
  return s;
}

std::string FogAmount(int mode, const std::string& distance) {
  switch (mode) {
    case D3DFOG_EXP:
      return Cat("exp(-(", distance, ") * ", U(Uniform::kFogColorAndDensity), ".w)");
    case D3DFOG_EXP2:
      return Cat("exp(-pow((", distance, ") * ", U(Uniform::kFogColorAndDensity), ".w, 2.0))");
    default:
      return Cat("(", U(Uniform::kFogRange), ".y - (", distance, ")) * ", U(Uniform::kFogRange),
                 ".z");
  }
}

std::string Number(std::size_t n) { return pelto::platform::DecimalText(static_cast<int>(n)); }

// The register an argument selector reads in stage `stage`, as a vec4.
std::string Arg(const FfpKey& key, std::size_t stage, int selector) {
  std::string value;
  switch (selector & kArgSelectMask) {
    case D3DTA_DIFFUSE:
      value = "v_diffuse";
      break;
    case D3DTA_CURRENT:  // starts as the diffuse colour, so stage 0 reads that
      value = "color";
      break;
    case D3DTA_TEXTURE:
      value = Cat("tex", Number(stage));
      break;
    case D3DTA_TFACTOR:
      value = U(Uniform::kTextureFactor);
      break;
    case D3DTA_SPECULAR:
      // Unlit, a vertex without a specular colour reads white.
      value = !key.lighting && !key.Has(Attribute::kSpecular) ? "vec4(1.0)" : "v_specular";
      break;
    case D3DTA_CONSTANT:
      value = U(Uniform::kStageConstant, static_cast<int>(stage));
      break;
    case D3DTA_TEMP:  // starts at 0 and holds what a stage with RESULTARG TEMP wrote
      value = "temp";
      break;
    default:
      value = "vec4(0.0)";
      break;
  }
  if (selector & D3DTA_ALPHAREPLICATE) value = Cat("vec4(", value, ".a)");
  if (selector & D3DTA_COMPLEMENT) value = Cat("(vec4(1.0) - ", value, ")");
  return value;
}

// The GL clip position of a pre-transformed vertex: x, y in pixels of the
// render target (centres on whole numbers), z the depth as stored, rhw 1/w.
// GL's window coordinates put centres on halves, and its viewport is the
// Direct3D one: x and y are taken relative to it, half a pixel on. Rows are
// stored from the top, so y needs no flip. Multiplying by w = 1 / rhw makes
// GL interpolate the colours and coordinates for perspective and gives the
// pixel fog its w. An rhw that is not positive and finite (NaN fails every
// comparison) is drawn as 1, without perspective.
std::string PretransformedClip() {
  const std::string viewport = U(Uniform::kPixelOffset);
  std::string s = Cat("  float rhw = ", A(Attribute::kPosition), ".w;\n");
  s += "  float w = rhw > 0.0 && rhw <= 3.4e38 ? 1.0 / max(rhw, 1.0e-30) : 1.0;\n";
  s += Cat("  vec2 ndc = (", A(Attribute::kPosition), ".xy + 0.5 - ", viewport, ".zw) * 2.0 * ",
           viewport, ".xy - 1.0;\n");
  s += "  vec4 eye = vec4(0.0, 0.0, 0.0, 1.0);  // there is no eye space\n";
  s += Cat("  vec4 clip = vec4(ndc * w, (2.0 * ", A(Attribute::kPosition), ".z - 1.0) * w, w);\n");
  return s;
}

bool ReadsTemp(const StageKey& stage) {
  auto temp = [](int arg) { return (arg & kArgSelectMask) == D3DTA_TEMP; };
  return stage.result_arg == D3DTA_TEMP || temp(stage.color_arg0) || temp(stage.color_arg1) ||
         temp(stage.color_arg2) || temp(stage.alpha_arg0) || temp(stage.alpha_arg1) ||
         temp(stage.alpha_arg2);
}

// Operations drawn as documented; any other is drawn as MODULATE. The four
// MODULATE*_ADD* operations are documented for colour only; PREMODULATE and
// the bump-map operations are not drawn.
bool ColorOpSupported(int op) {
  return (op >= D3DTOP_DISABLE && op <= D3DTOP_BLENDCURRENTALPHA) ||
         (op >= D3DTOP_MODULATEALPHA_ADDCOLOR && op <= D3DTOP_MODULATEINVCOLOR_ADDALPHA) ||
         (op >= D3DTOP_DOTPRODUCT3 && op <= D3DTOP_LERP);
}

bool AlphaOpSupported(int op) {
  return (op >= D3DTOP_DISABLE && op <= D3DTOP_BLENDCURRENTALPHA) ||
         (op >= D3DTOP_DOTPRODUCT3 && op <= D3DTOP_LERP);
}

// The signed dot product of DOTPRODUCT3, of the arguments' colours.
std::string Dot3(const std::string& a, const std::string& b) {
  return Cat("4.0 * dot(", a, ".rgb - 0.5, ", b, ".rgb - 0.5)");
}

// One operation of stage `stage` on its arguments (vec4 expressions),
// taking `sw` (".rgb" or ".a") of each.
std::string Op(int op, std::size_t stage, const std::string& a1, const std::string& a2,
               const std::string& a0, const char* sw) {
  const std::string a = Cat(a1, sw);
  const std::string b = Cat(a2, sw);
  auto blend = [&](const std::string& alpha) { return Cat("mix(", b, ", ", a, ", ", alpha, ")"); };
  switch (op) {
    case D3DTOP_SELECTARG1:
      return a;
    case D3DTOP_SELECTARG2:
      return b;
    case D3DTOP_MODULATE2X:
      return Cat(a, " * ", b, " * 2.0");
    case D3DTOP_MODULATE4X:
      return Cat(a, " * ", b, " * 4.0");
    case D3DTOP_ADD:
      return Cat(a, " + ", b);
    case D3DTOP_ADDSIGNED:
      return Cat(a, " + ", b, " - 0.5");
    case D3DTOP_ADDSIGNED2X:
      return Cat("(", a, " + ", b, " - 0.5) * 2.0");
    case D3DTOP_SUBTRACT:
      return Cat(a, " - ", b);
    case D3DTOP_ADDSMOOTH:
      return Cat(a, " + ", b, " - ", a, " * ", b);
    case D3DTOP_BLENDDIFFUSEALPHA:
      return blend("v_diffuse.a");
    case D3DTOP_BLENDTEXTUREALPHA:
      return blend(Cat("tex", Number(stage), ".a"));
    case D3DTOP_BLENDFACTORALPHA:
      return blend(Cat(U(Uniform::kTextureFactor), ".a"));
    case D3DTOP_BLENDTEXTUREALPHAPM:
      return Cat(a, " + ", b, " * (1.0 - tex", Number(stage), ".a)");
    case D3DTOP_BLENDCURRENTALPHA:
      return blend("color.a");
    case D3DTOP_MODULATEALPHA_ADDCOLOR:
      return Cat(a1, ".rgb + ", a1, ".a * ", a2, ".rgb");
    case D3DTOP_MODULATECOLOR_ADDALPHA:
      return Cat(a1, ".rgb * ", a2, ".rgb + ", a1, ".a");
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
      return Cat("(1.0 - ", a1, ".a) * ", a2, ".rgb + ", a1, ".rgb");
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
      return Cat("(1.0 - ", a1, ".rgb) * ", a2, ".rgb + ", a1, ".a");
    case D3DTOP_DOTPRODUCT3:
      return std::string(sw) == ".a" ? Dot3(a1, a2) : Cat("vec3(", Dot3(a1, a2), ")");
    case D3DTOP_MULTIPLYADD:
      return Cat(a0, sw, " + ", a, " * ", b);
    case D3DTOP_LERP:
      return Cat("mix(", b, ", ", a, ", ", a0, sw, ")");
    case D3DTOP_MODULATE:
    default:
      return Cat(a, " * ", b);
  }
}

// Stage `i`'s colour and alpha, written to its result register.
std::string StageCode(const FfpKey& key, std::size_t i) {
  const StageKey& stage = key.stages[i];
  auto arg = [&](int selector) { return Arg(key, i, selector); };
  const int color_op = ColorOpSupported(stage.color_op) ? stage.color_op : int{D3DTOP_MODULATE};
  const int alpha_op = AlphaOpSupported(stage.alpha_op) ? stage.alpha_op : int{D3DTOP_MODULATE};
  const std::string rgb = Cat(
      "clamp(",
      Op(color_op, i, arg(stage.color_arg1), arg(stage.color_arg2), arg(stage.color_arg0), ".rgb"),
      ", 0.0, 1.0)");
  std::string alpha;
  if (color_op == D3DTOP_DOTPRODUCT3) {
    // The dot product goes to every channel, alpha too.
    alpha = Cat("clamp(", Dot3(arg(stage.color_arg1), arg(stage.color_arg2)), ", 0.0, 1.0)");
  } else if (alpha_op == D3DTOP_DISABLE) {
    alpha = "color.a";  // the current alpha passes
  } else {
    alpha = Cat(
        "clamp(",
        Op(alpha_op, i, arg(stage.alpha_arg1), arg(stage.alpha_arg2), arg(stage.alpha_arg0), ".a"),
        ", 0.0, 1.0)");
  }
  const char* target = stage.result_arg == D3DTA_TEMP ? "temp" : "color";
  return Cat("  ", target, " = vec4(", rgb, ", ", alpha, ");\n");
}

// The stages drawn: those before the first disabled one.
std::size_t DrawnStages(const FfpKey& key) {
  std::size_t n = 0;
  while (n < kDrawnStages && key.stages[n].color_op != D3DTOP_DISABLE) ++n;
  return n;
}

// The coordinates stage `i` starts from, as a vec4: a set of the vertex
// (extended, for a transform, with a 1 after its last float) or generated
// ones (x, y, z, 1).
std::string TexcoordInput(const FfpKey& key, const StageKey& stage) {
  switch (stage.source) {
    case TexcoordSource::kCameraNormal:
      return "vec4(camera_normal, 1.0)";
    case TexcoordSource::kCameraPosition:
      return "vec4(eye.xyz, 1.0)";
    case TexcoordSource::kCameraReflection:
      return "vec4(reflection, 1.0)";
    case TexcoordSource::kSphereMap:
      return "vec4(sphere_map, 1.0, 0.0)";
    case TexcoordSource::kVertex:
      break;
  }
  if (stage.texcoord_set >= 8 || !key.Has(TexcoordAttribute(stage.texcoord_set))) {
    return "vec4(0.0)";
  }
  const std::string a = A(TexcoordAttribute(stage.texcoord_set));
  switch (stage.texcoord_dims) {
    case 1:
      return Cat("vec4(", a, ".x, 1.0, 0.0, 0.0)");
    case 2:
      return Cat("vec4(", a, ".xy, 1.0, 0.0)");
    case 3:
      return Cat("vec4(", a, ".xyz, 1.0)");
    default:
      return a;
  }
}

// The vertex stage's code for stage `i`'s coordinates.
std::string TexcoordCode(const FfpKey& key, std::size_t i) {
  const StageKey& stage = key.stages[i];
  const std::string out = Cat("v_texcoord", Number(i));
  if (stage.transform_count == 0) {
    std::string input = TexcoordInput(key, stage);
    if (stage.source == TexcoordSource::kVertex && input != "vec4(0.0)") {
      input = A(TexcoordAttribute(stage.texcoord_set));  // as it is: the set's own floats
    }
    return Cat("  ", out, " = ", input, ".xy;\n");
  }
  std::string s =
      Cat("  vec4 tc", Number(i), " = ", Matrix(TextureMatrixSlot(static_cast<int>(i)), 4), " * ",
          TexcoordInput(key, stage), ";\n");
  const std::string tc = Cat("tc", Number(i));
  static const char* const kLast[] = {"", ".x", ".y", ".z", ".w"};
  if (stage.projected) {
    // The first two divided, per pixel, by the last of those counted.
    s += Cat("  ", out, " = vec4(", tc, ".xy, 0.0, ", tc, kLast[stage.transform_count], ");\n");
  } else if (stage.transform_count == 1) {
    s += Cat("  ", out, " = vec2(", tc, ".x, 0.0);\n");
  } else {
    s += Cat("  ", out, " = ", tc, ".xy;\n");
  }
  return s;
}

bool Generates(const FfpKey& key, TexcoordSource source) {
  for (std::size_t i = 0; i < DrawnStages(key); ++i) {
    if (key.stages[i].source == source) return true;
  }
  return false;
}

}  // namespace

bool StageOpsSupported(const FfpKey& key) {
  for (std::size_t i = 0; i < DrawnStages(key); ++i) {
    const StageKey& stage = key.stages[i];
    if (!ColorOpSupported(stage.color_op) || !AlphaOpSupported(stage.alpha_op)) return false;
  }
  return true;
}

std::string FfpVertexShader(const FfpKey& key, const gl::GlDialect& dialect) {
  std::string s = dialect.glsl_header;
  for (const AttributeInfo& a : kAttributes) {
    if (a.id != Attribute::kPosition && !key.Has(a.id)) continue;  // the position always is
    s += Cat("layout(location = ", pelto::platform::DecimalText(Location(a.id)), ") in ",
             a.glsl_type, " ", a.name, ";\n");
  }
  s += UniformDecl(dialect);
  s += Cat(Interp(key), "out vec4 v_diffuse;\n");
  s += Cat(Interp(key), "out vec4 v_specular;\n");
  const std::size_t stages = DrawnStages(key);
  for (std::size_t i = 0; i < stages; ++i) {
    s += Cat(key.stages[i].projected ? "out vec4 v_texcoord" : "out vec2 v_texcoord", Number(i),
             ";\n");
  }
  s += "out float v_fog;\n";
  s += "void main() {\n";
  if (key.pretransformed) {
    s += PretransformedClip();
  } else {
    s += Cat("  vec4 eye = ", Matrix(Uniform::kWorldView), " * vec4(", A(Attribute::kPosition),
             ".xyz, 1.0);\n");
    s += Cat("  vec4 clip = ", Matrix(Uniform::kProjection), " * eye;\n");
  }
  // Where the dialect has no BGRA attribute size, vertex colours arrive in
  // memory order (B, G, R, A) and are swapped here.
  const char* const bgra = dialect.shader_swaps_colors ? ".bgra" : "";
  auto color = [&](Attribute a, const char* absent) {
    return key.Has(a) ? Cat(A(a), bgra) : std::string(absent);
  };
  s += Cat("  vec4 vertex_diffuse = ", color(Attribute::kDiffuse, "vec4(1.0)"), ";\n");
  s += Cat("  vec4 vertex_specular = ", color(Attribute::kSpecular, "vec4(0.0)"), ";\n");
  if (key.lighting) {
    if (key.Has(Attribute::kNormal)) {
      s += Cat("  vec3 normal = ", Matrix(Uniform::kNormalMatrix), " * ", A(Attribute::kNormal),
               ";\n");
      if (key.normalize_normals) {
        s += "  float normal_length = length(normal);\n";
        s += "  if (normal_length > 0.0) normal /= normal_length;\n";
      }
    } else {
      s += "  vec3 normal = vec3(0.0);\n";
    }
    s += "  vec3 eye_dir = -eye.xyz;\n";
    s += "  eye_dir = length(eye_dir) > 0.0 ? normalize(eye_dir) : vec3(0.0, 0.0, 1.0);\n";
    s += Cat("  vec3 ambient = ", U(Uniform::kAmbientAndPower), ".rgb;\n");
    s += "  vec3 diffuse = vec3(0.0);\n";
    s += "  vec3 specular = vec3(0.0);\n";
    for (int i = 0; i < key.light_count; ++i) s += LightCode(key, i);
    const std::string md = MaterialColor(key.diffuse_source, Uniform::kMaterialDiffuse);
    const std::string ma = MaterialColor(key.ambient_source, Uniform::kMaterialAmbient);
    const std::string me = MaterialColor(key.emissive_source, Uniform::kMaterialEmissive);
    s += Cat("  v_diffuse = vec4(clamp(", ma, ".rgb * ambient + ", md, ".rgb * diffuse + ", me,
             ".rgb, 0.0, 1.0), clamp(", md, ".a, 0.0, 1.0));\n");
    if (key.specular) {
      const std::string ms = MaterialColor(key.specular_source, Uniform::kMaterialSpecular);
      s += Cat("  v_specular = vec4(clamp(", ms,
               ".rgb * specular, 0.0, 1.0), vertex_specular.a);\n");
    } else {
      s += "  v_specular = vec4(0.0, 0.0, 0.0, vertex_specular.a);\n";
    }
  } else {
    s += "  v_diffuse = clamp(vertex_diffuse, 0.0, 1.0);\n";
    s += "  v_specular = clamp(vertex_specular, 0.0, 1.0);\n";
  }
  const bool reflects = Generates(key, TexcoordSource::kCameraReflection) ||
                        Generates(key, TexcoordSource::kSphereMap);
  if (Generates(key, TexcoordSource::kCameraNormal) || reflects) {
    s += Cat("  vec3 camera_normal = ",
             key.Has(Attribute::kNormal)
                 ? Cat(Matrix(Uniform::kNormalMatrix), " * ", A(Attribute::kNormal))
                 : std::string("vec3(0.0)"),
             ";\n");
    if (key.normalize_normals) {
      s += "  if (length(camera_normal) > 0.0) camera_normal = normalize(camera_normal);\n";
    }
  }
  if (reflects) {
    // R = 2 (N.E) N - E, E the unit vector from the vertex to the eye
    // (straight back along -z without a local viewer).
    s += "  vec3 unit_normal = length(camera_normal) > 0.0 ? normalize(camera_normal) : "
         "vec3(0.0);\n";
    s += key.local_viewer ? "  vec3 to_eye = length(eye.xyz) > 0.0 ? normalize(-eye.xyz) : "
                            "vec3(0.0, 0.0, -1.0);\n"
                          : "  vec3 to_eye = vec3(0.0, 0.0, -1.0);\n";
    s += "  vec3 reflection = 2.0 * dot(unit_normal, to_eye) * unit_normal - to_eye;\n";
    if (Generates(key, TexcoordSource::kSphereMap)) {
      // The sphere seen from the front: a reflection straight back at the
      // eye (0, 0, -1) is the map's centre, v grows downwards.
      s += "  float sphere_m = 2.0 * length(reflection - vec3(0.0, 0.0, 1.0));\n";
      s +=
          "  vec2 sphere_map = sphere_m > 0.0 ? vec2(reflection.x, -reflection.y) / sphere_m + 0.5 "
          ": vec2(0.5);\n";
    }
  }
  for (std::size_t i = 0; i < stages; ++i) s += TexcoordCode(key, i);
  switch (key.fog) {
    case FogKind::kVertex:
      s += Cat("  float fog_distance = ", (key.range_fog ? "length(eye.xyz)" : "eye.z"), ";\n");
      s += Cat("  v_fog = clamp(", FogAmount(key.fog_mode, "fog_distance"), ", 0.0, 1.0);\n");
      break;
    case FogKind::kPixel:
      // The eye-relative depth w, for the pixel stage to turn into fog (which
      // reads the device depth instead when fog_from_z).
      s += "  v_fog = clip.w;\n";
      break;
    case FogKind::kSupplied:
      s += "  v_fog = clamp(vertex_specular.a, 0.0, 1.0);\n";
      break;
    case FogKind::kNone:
      s += "  v_fog = 1.0;\n";
      break;
  }
  if (key.pretransformed) {
    s += "  gl_Position = clip;\n";
  } else {
    // Direct3D screen space to GL window space: half a pixel right and down,
    // y flipped so that row 0 comes first in memory, z from 0..w to -w..w.
    s += Cat("  gl_Position = vec4(clip.x + clip.w * ", U(Uniform::kPixelOffset), ".x,\n");
    s += Cat("                     clip.w * ", U(Uniform::kPixelOffset), ".y - clip.y,\n");
    s += "                     2.0 * clip.z - clip.w, clip.w);\n";
  }
  s += "}\n";
  return s;
}

std::string FfpFragmentShader(const FfpKey& key, const gl::GlDialect& dialect) {
  const std::size_t stages = DrawnStages(key);
  std::string s = dialect.glsl_header;
  s += UniformDecl(dialect);
  for (std::size_t i = 0; i < stages; ++i) {
    if (key.stages[i].texture) s += Cat("uniform sampler2D u_texture", Number(i), ";\n");
  }
  s += Cat(Interp(key), "in vec4 v_diffuse;\n");
  s += Cat(Interp(key), "in vec4 v_specular;\n");
  for (std::size_t i = 0; i < stages; ++i) {
    s += Cat(key.stages[i].projected ? "in vec4 v_texcoord" : "in vec2 v_texcoord", Number(i),
             ";\n");
  }
  s += "in float v_fog;\n";
  s += "out vec4 o_color;\n";
  s += "void main() {\n";
  // The current colour starts as the diffuse colour; with stage 0 disabled
  // it passes as it is.
  s += "  vec4 color = v_diffuse;\n";
  bool temp = false;
  for (std::size_t i = 0; i < stages; ++i) temp = temp || ReadsTemp(key.stages[i]);
  if (temp) s += "  vec4 temp = vec4(0.0);\n";
  for (std::size_t i = 0; i < stages; ++i) {
    const StageKey& stage = key.stages[i];
    const std::string n = Number(i);
    std::string sample = "vec4(1.0)";
    if (stage.texture) {
      sample = Cat(stage.projected ? "textureProj(u_texture" : "texture(u_texture", n,
                   ", v_texcoord", n, ")");
    }
    s += Cat("  vec4 tex", n, " = ", sample, ";\n");
    s += StageCode(key, i);
  }
  if (key.specular) s += "  color.rgb = min(color.rgb + v_specular.rgb, vec3(1.0));\n";
  if (key.alpha_func != D3DCMP_ALWAYS) {
    static const char* const kCompare[] = {"", "false", "<", "==", "<=", ">", "!=", ">="};
    if (key.alpha_func == D3DCMP_NEVER) {
      s += "  discard;\n";
    } else {
      s += "  int alpha8 = int(floor(clamp(color.a, 0.0, 1.0) * 255.0 + 0.5));\n";
      s += Cat("  if (!(alpha8 ", kCompare[key.alpha_func], " int(", U(Uniform::kAlphaRef),
               ".x))) discard;\n");
    }
  }
  if (key.fog == FogKind::kPixel) {
    const std::string depth = key.fog_from_z ? "gl_FragCoord.z" : "v_fog";
    s += Cat("  float fog = clamp(", FogAmount(key.fog_mode, depth), ", 0.0, 1.0);\n");
    s += Cat("  color.rgb = mix(", U(Uniform::kFogColorAndDensity), ".rgb, color.rgb, fog);\n");
  } else if (key.fog != FogKind::kNone) {
    s += Cat("  color.rgb = mix(", U(Uniform::kFogColorAndDensity), ".rgb, color.rgb, v_fog);\n");
  }
  s += "  o_color = color;\n";
  s += "}\n";
  return s;
}

}  // namespace pelto::d3d9
