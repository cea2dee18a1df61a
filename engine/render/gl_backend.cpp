/*
 * Draws scene batches and UI command lists through OpenGL. Create runs Init, which builds three
 * shader programs and records the two vertex layouts. Each frame starts with BeginFrame, because
 * DrawUi and ReadPixels rely on the framebuffer size it stores. DrawCamera and DrawUi then stream
 * their vertices and indices into buffers that are refilled on each call, and fetch textures
 * through Bind, which uploads pixels only when a texture's version has moved on. GPU copies carry
 * the serial of the backend that made them, so an id from another context is neither reused nor
 * deleted here.
 */
#include "engine/render/gl_backend.h"

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

#include <epoxy/gl.h>
#include <glm/common.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// Counting starts at 1, so no backend gets the 0 that contextSerial_ holds before Init. The atomic
// keeps serials distinct even if backends are created on several threads.
std::atomic<std::uint64_t> nextContextSerial{1};

// The sources carry no #version line, because GLSL wants it first and Link prepends it. Attribute
// locations must match the pointers set in Init: here colour is 1 and uv is 2, while the UI shader
// has them the other way round.
const char* kSceneVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
  gl_Position = uViewProj * vec4(aPos, 1.0);
  vColor = aColor;
  vUv = aUv;
})";

// Window coordinates (top-left origin) straight to clip space.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
out vec2 vUv;
void main() {
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
  vColor = aColor;
  vUv = aUv;
})";

// Serves both the scene and the UI program, so both vertex shaders must output vColor and vUv
// under these names.
const char* kTexturedFs = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uTint;
out vec4 fragColor;
void main() { fragColor = vColor * uTint * texture(uTex, vUv); })";

// The tutorial mask: colour everywhere except a soft-edged hole. Centre and radii are
// fractions of the window (x of its width, y of its height), origin top-left; the soft
// edge is a fraction of the window height. A corner radius turns the ellipse into a
// rounded rectangle.
const char* kHoleMaskFs = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uTint;
uniform vec2 uFramebuffer;
uniform vec2 uCenter;
uniform vec2 uRadii;
uniform float uSoft;
uniform float uCorner;
out vec4 fragColor;
void main() {
  vec2 p = vec2(gl_FragCoord.x, uFramebuffer.y - gl_FragCoord.y);
  vec2 c = uCenter * uFramebuffer;
  vec2 r = max(uRadii * uFramebuffer, vec2(0.5));
  float sd;
  if (uCorner > 0.0) {
    float k = min(uCorner * uFramebuffer.y, min(r.x, r.y));
    vec2 q = abs(p - c) - r + vec2(k);
    sd = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - k;
  } else {
    sd = (length((p - c) / r) - 1.0) * min(r.x, r.y);
  }
  float soft = max(uSoft * uFramebuffer.y, 1.0);
  float a = smoothstep(0.0, soft, sd);
  vec4 base = vColor * uTint * texture(uTex, vUv);
  fragColor = vec4(base.rgb, base.a * a);
})";

// The hole shader's uniforms as window fractions. A corner of 0 selects its ellipse branch.
struct HoleInWindow {
  glm::vec2 centre;
  glm::vec2 radii;
  float soft;
  float corner;
};

// The tutorial guides give their hole in canvas units from the canvas centre, y up:
// "_Center", and "_SliderX" / "_SliderY" (half extents of a rectangle) or "_Slider" (the
// radius of a circle). "_Canvas" = (window x and y of the canvas centre, window points per
// canvas unit, shape: 0 rectangle, 1 circle). The edge and the rectangle's corners are a
// fixed size in canvas units, so they look the same on every screen.
HoleInWindow HoleInCanvasUnits(const std::unordered_map<std::string, glm::vec4>& params, glm::vec4 canvas,
                               glm::vec2 screen) {
  // Both are in canvas units and end up as fractions of the window height: at 2 points per unit in
  // a window 1000 high, the edge is 10 * 2 / 1000 = 0.02 and the corner 0.072.
  constexpr float kSoftEdge = 10.0f;
  constexpr float kCorner = 36.0f;
  // A missing key reads as 0, which gives a hole of no size; the shader then raises its radii to
  // half a pixel.
  auto value = [&](const char* key) {
    auto it = params.find(key);
    return it == params.end() ? 0.0f : it->second.x;
  };
  // Avoids dividing by zero when the window has no size.
  const glm::vec2 size = glm::max(screen, glm::vec2(1.0f));
  const float unit = canvas.z > 0.0f ? canvas.z : 1.0f;
  auto centreIt = params.find("_Center");
  const glm::vec2 c = centreIt == params.end() ? glm::vec2(0.0f) : glm::vec2(centreIt->second);
  HoleInWindow h{};
  // Canvas y runs up and window y runs down, hence the minus. With the canvas centre at (400,
  // 250), 2 points per unit and an 800x500 window, a "_Center" of (50, 25) becomes (500, 200),
  // stored as (0.625, 0.4).
  h.centre = glm::vec2(canvas.x + c.x * unit, canvas.y - c.y * unit) / size;
  const bool circle = canvas.w >= 0.5f;
  // A circle uses one radius for both axes. Dividing by the window size gives unequal fractions,
  // such as 0.125 and 0.2 for 100 points in 800x500, but the shader multiplies them back and the
  // hole stays round.
  const glm::vec2 half = circle ? glm::vec2(value("_Slider")) : glm::vec2(value("_SliderX"), value("_SliderY"));
  h.radii = glm::max(half, glm::vec2(0.0f)) * unit / size;
  h.soft = kSoftEdge * unit / size.y;
  h.corner = circle ? 0.0f : kCorner * unit / size.y;
  return h;
}

// Returns 0 on failure, with the driver's log in *error, so error must not be null. Create
// guarantees that.
unsigned int Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    *error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns a program the caller owns, or 0 after deleting whatever was made on the way.
unsigned int Link(const std::string& header, const char* vs, const char* fs, std::string* error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, header + vs, error);
  if (!v) return 0;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, header + fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // GL only marks attached shaders for deletion, so the program keeps working and they go away
  // with it.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    *error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void SetBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage accumulates: 0.5 over 0.5 leaves 0.5 + 0.5 *
      // 0.5 = 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds colour scaled by source alpha and leaves the destination alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

}  // namespace

// Defined here so that the header needs no GL types. A location of -1 is one that glUniform calls
// silently ignore.
struct GlBackend::Programs {
  GLuint scene = 0, ui = 0, hole = 0;
  GLint sceneViewProj = -1, sceneTint = -1, sceneTex = -1;
  GLint uiScreen = -1, uiTint = -1, uiTex = -1;
  GLint holeScreen = -1, holeTint = -1, holeTex = -1, holeFramebuffer = -1, holeCenter = -1, holeRadii = -1,
        holeSoft = -1, holeCorner = -1;
  GLuint sceneVao = 0, sceneVbo = 0, sceneIbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  // Names already reported by DrawUi, so that an unknown shader is logged once and not every
  // frame.
  std::set<std::string> warnedShaders;
};

std::unique_ptr<GlBackend> GlBackend::Create(bool gles, std::string* error) {
  std::unique_ptr<GlBackend> b(new GlBackend());
  b->gles_ = gles;
  std::string scratch;
  // The scratch string lets the helpers write *error without testing it. On failure the destructor
  // frees whatever was built, since GL ignores deletion of id 0.
  if (!b->Init(error ? error : &scratch)) return nullptr;
  return b;
}

bool GlBackend::Init(std::string* error) {
  contextSerial_ = nextContextSerial++;
  p_ = std::make_unique<Programs>();
  const std::string header = gles_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  // Each link runs only if the one before succeeded, so *error keeps the first failure and testing
  // the last program covers all three.
  p_->scene = Link(header, kSceneVs, kTexturedFs, error);
  p_->ui = p_->scene ? Link(header, kUiVs, kTexturedFs, error) : 0;
  p_->hole = p_->ui ? Link(header, kUiVs, kHoleMaskFs, error) : 0;
  if (!p_->hole) return false;
  p_->sceneViewProj = glGetUniformLocation(p_->scene, "uViewProj");
  p_->sceneTint = glGetUniformLocation(p_->scene, "uTint");
  p_->sceneTex = glGetUniformLocation(p_->scene, "uTex");
  p_->uiScreen = glGetUniformLocation(p_->ui, "uScreen");
  p_->uiTint = glGetUniformLocation(p_->ui, "uTint");
  p_->uiTex = glGetUniformLocation(p_->ui, "uTex");
  p_->holeScreen = glGetUniformLocation(p_->hole, "uScreen");
  p_->holeTint = glGetUniformLocation(p_->hole, "uTint");
  p_->holeTex = glGetUniformLocation(p_->hole, "uTex");
  p_->holeFramebuffer = glGetUniformLocation(p_->hole, "uFramebuffer");
  p_->holeCenter = glGetUniformLocation(p_->hole, "uCenter");
  p_->holeRadii = glGetUniformLocation(p_->hole, "uRadii");
  p_->holeSoft = glGetUniformLocation(p_->hole, "uSoft");
  p_->holeCorner = glGetUniformLocation(p_->hole, "uCorner");

  glGenVertexArrays(1, &p_->sceneVao);
  glGenBuffers(1, &p_->sceneVbo);
  glGenBuffers(1, &p_->sceneIbo);
  // The vertex array remembers the attribute pointers, with their buffer, and the index buffer
  // binding. It does not remember GL_ARRAY_BUFFER itself, which is why the draw methods bind that
  // again before filling it.
  glBindVertexArray(p_->sceneVao);
  glBindBuffer(GL_ARRAY_BUFFER, p_->sceneVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p_->sceneIbo);
  const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, uv)));

  glGenVertexArrays(1, &p_->uiVao);
  glGenBuffers(1, &p_->uiVbo);
  glGenBuffers(1, &p_->uiIbo);
  glBindVertexArray(p_->uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, p_->uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p_->uiIbo);
  const auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  // Unbinding keeps later index buffer binds from changing the UI layout.
  glBindVertexArray(0);

  // A single white pixel that Bind uses for a missing or empty texture; multiplying by it leaves
  // vertex colour and tint unchanged.
  Bitmap white(1, 1);
  white.Fill(glm::vec4(1.0f));
  white_ = Texture::Create(std::move(white), FilterMode::Point);
  // GL keeps an error until it is asked for, so one check covers all the set-up calls above.
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    *error = "GL setup failed with error " + std::to_string(err);
    return false;
  }
  return true;
}

// The backend's context must be current here, as ids mean nothing outside it.
GlBackend::~GlBackend() {
  if (!p_) return;
  for (auto& [serial, id] : Texture::TakeReleased()) {
    // Different contexts can hand out the same id, so deleting one with a foreign serial could
    // destroy an unrelated texture.
    if (serial == contextSerial_) glDeleteTextures(1, &id);
  }
  glDeleteProgram(p_->scene);
  glDeleteProgram(p_->ui);
  glDeleteProgram(p_->hole);
  glDeleteVertexArrays(1, &p_->sceneVao);
  glDeleteVertexArrays(1, &p_->uiVao);
  const GLuint buffers[] = {p_->sceneVbo, p_->sceneIbo, p_->uiVbo, p_->uiIbo};
  glDeleteBuffers(4, buffers);
}

// Leaves the texture bound to unit 0, the unit the sampler uniforms are set to, and brings its GPU
// copy up to date first.
unsigned int GlBackend::Bind(const Texture* texture) {
  if (!texture || texture->pixels().empty()) texture = white_.get();
  Texture::GpuCopy& gpu = texture->gpu();
  if (gpu.context != contextSerial_) {
    // A copy made in another (dead) context is not ours to delete.
    gpu = {};
    gpu.context = contextSerial_;
  }
  // glGenTextures does not return 0, so 0 can mean that no texture object exists yet.
  if (gpu.id == 0) glGenTextures(1, &gpu.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  if (gpu.version != texture->version()) {
    const Bitmap& px = texture->pixels();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Version 0 marks a copy with no pixels yet, which needs the full upload. The region is asked
    // for before gpu.version moves on, because it is measured from the version the copy holds.
    const auto region = gpu.version != 0 ? texture->ChangedSince(gpu.version) : std::nullopt;
    // A region of zero width or height transfers nothing, yet the version below still advances.
    if (region) {
      // Only what changed: a text atlas gains a word, not a re-upload of the page.
      if (region->z > 0 && region->w > 0) {
        // The region's rows lie inside the full bitmap, so GL must step by the bitmap's width: in
        // a page 512 wide, each row starts 2048 bytes after the last, however narrow the region
        // is.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, px.width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, region->x, region->y, region->z, region->w, GL_RGBA, GL_UNSIGNED_BYTE,
                        px.Pixel(region->x, region->y));
        // Back to 0, where GL takes the row length from the upload's width; otherwise later
        // uploads would use this bitmap's stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      }
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.rgba.data());
    }
    gpu.version = texture->version();
    texture->AcknowledgeUpload();
  }
  // Set on every bind, outside the version check, so a new filter or wrap mode takes effect
  // without an upload. Neither filter uses mipmaps; GL's default minifying filter does, and would
  // treat a texture with only level 0 as incomplete.
  const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return gpu.id;
}

// Must run before the frame's other calls: it stores the size that DrawUi clips against and
// ReadPixels reads.
void GlBackend::BeginFrame(glm::ivec2 framebuffer) {
  framebuffer_ = framebuffer;
  for (auto& [serial, id] : Texture::TakeReleased()) {
    if (serial == contextSerial_) glDeleteTextures(1, &id);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, framebuffer.x, framebuffer.y);
  // glClear obeys the scissor box and the depth mask, so both are reset before the clear or parts
  // of the last frame could remain.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::DrawCamera(const CameraPass& pass) {
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (pass.clearFlags == CameraClearFlags::SolidColor) {
    glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (pass.clearFlags == CameraClearFlags::Depth) {
    // Keeps the colours of earlier cameras but forgets their depth, so this camera draws over
    // them.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // Tested after the clear, so a camera that sees nothing still clears.
  if (pass.batches.empty()) return;
  glUseProgram(p_->scene);
  glUniformMatrix4fv(p_->sceneViewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
  glUniform1i(p_->sceneTex, 0);
  glBindVertexArray(p_->sceneVao);
  glBindBuffer(GL_ARRAY_BUFFER, p_->sceneVbo);
  // All batches share one upload and pick their part by index range. Replacing the whole store
  // also lets the driver give new memory instead of waiting for draws still using the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.vertices.size() * sizeof(RenderVertex)),
               pass.vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p_->sceneIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.indices.size() * sizeof(std::uint32_t)),
               pass.indices.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a later batch at exactly the same depth draw over an earlier one.
  glDepthFunc(GL_LEQUAL);
  for (const SceneBatch& b : pass.batches) {
    const Material& m = *b.material;
    SetBlend(m.blend);
    // Transparent batches are still hidden by nearer opaque ones but write no depth, so they
    // cannot cut out transparent surfaces drawn after them.
    glDepthMask(m.transparent() ? GL_FALSE : GL_TRUE);
    glUniform4fv(p_->sceneTint, 1, glm::value_ptr(m.color));
    // The batch's own texture wins over the material's; if both are null, Bind falls back to
    // white.
    Bind(b.texture ? b.texture : m.mainTexture.get());
    // With an index buffer bound, the last argument is a byte offset: firstIndex 6 means byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(std::uint32_t)));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

// Commands run in list order without depth testing, so later ones cover earlier ones. screen is in
// window points, and pixelRatio converts clip rectangles to framebuffer pixels.
void GlBackend::DrawUi(const UiDrawList& list, glm::vec2 screen, float pixelRatio) {
  if (list.commands().empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(p_->uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, p_->uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
               list.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p_->uiIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
               list.indices().data(), GL_STREAM_DRAW);
  SetBlend(BlendMode::Alpha);
  glEnable(GL_SCISSOR_TEST);
  const glm::vec4 white(1.0f);
  const glm::vec2 fb(framebuffer_);
  // 0 is no real program, so the first visible command always selects one and sets its uniforms.
  GLuint current = 0;
  for (const UiDrawCommand& c : list.commands()) {
    // Clip rectangles are window coordinates from the top; GL scissors count from the bottom.
    const float x0 = std::max(0.0f, c.clip.x) * pixelRatio;
    const float y0 = std::max(0.0f, c.clip.y) * pixelRatio;
    const float x1 = std::min(fb.x, (c.clip.x + c.clip.z) * pixelRatio);
    const float y1 = std::min(fb.y, (c.clip.y + c.clip.w) * pixelRatio);
    // Nothing is left after clamping to the framebuffer. The skip also keeps negative sizes from
    // glScissor, which rejects them.
    if (x1 <= x0 || y1 <= y0) continue;
    // In a framebuffer 600 high at ratio 2, a clip with y 10 and height 50 covers 20 to 120 from
    // the top, so the scissor starts at 600 - 120 = 480 and is 100 high.
    glScissor(static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(fb.y - y1)),
              static_cast<GLsizei>(std::ceil(x1 - x0)), static_cast<GLsizei>(std::ceil(y1 - y0)));
    const bool hole = c.material && c.material->shader == "UI/HoleMask";
    // The insert stands last so that only unknown names enter the set; its result is true just the
    // first time.
    if (c.material && !hole && !c.material->shader.empty() && c.material->shader != "UI/Default" &&
        p_->warnedShaders.insert(c.material->shader).second) {
      Log::Warningf("render: unknown UI shader \"{}\", drawing it with UI/Default", c.material->shader);
    }
    const GLuint program = hole ? p_->hole : p_->ui;
    // Uniforms belong to their program, so these need setting only on a switch. The hole's own
    // values below are sent for each command, since materials can differ.
    if (program != current) {
      glUseProgram(program);
      current = program;
      glUniform2f(hole ? p_->holeScreen : p_->uiScreen, screen.x, screen.y);
      glUniform1i(hole ? p_->holeTex : p_->uiTex, 0);
      glUniform4fv(hole ? p_->holeTint : p_->uiTint, 1, glm::value_ptr(white));
    }
    if (hole) {
      auto param = [&](const char* key, glm::vec4 fallback) {
        auto it = c.material->params.find(key);
        return it == c.material->params.end() ? fallback : it->second;
      };
      // In pixels, not window points, because the shader compares it with gl_FragCoord.
      glUniform2f(p_->holeFramebuffer, fb.x, fb.y);
      // The presence of "_Canvas" decides how the other keys are read: with it "_Slider" is a
      // circle's radius, without it the width of the soft edge.
      if (auto canvas = c.material->params.find("_Canvas"); canvas != c.material->params.end()) {
        // Canvas units (see HoleInCanvasUnits): turned into the window fractions below.
        const HoleInWindow h = HoleInCanvasUnits(c.material->params, canvas->second, screen);
        glUniform2f(p_->holeCenter, h.centre.x, h.centre.y);
        glUniform2f(p_->holeRadii, h.radii.x, h.radii.y);
        glUniform1f(p_->holeSoft, h.soft);
        glUniform1f(p_->holeCorner, h.corner);
      } else {
        const glm::vec4 centre = param("_Center", glm::vec4(0.5f));
        glUniform2f(p_->holeCenter, centre.x, centre.y);
        glUniform2f(p_->holeRadii, param("_SliderX", glm::vec4(0.1f)).x, param("_SliderY", glm::vec4(0.1f)).x);
        glUniform1f(p_->holeSoft, param("_Slider", glm::vec4(0.02f)).x);
        glUniform1f(p_->holeCorner, param("_Corner", glm::vec4(0.0f)).x);
      }
    }
    Bind(c.texture.get());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
  }
  // Turned off again so that later clears and draws are not limited to the last clip rectangle.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Returns nothing until BeginFrame has stored a positive size. Rows come out top first.
std::optional<Bitmap> GlBackend::ReadPixels() {
  if (framebuffer_.x <= 0 || framebuffer_.y <= 0) return std::nullopt;
  Bitmap out(framebuffer_.x, framebuffer_.y);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, framebuffer_.x, framebuffer_.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // GL rows run bottom-up.
  const size_t row = static_cast<size_t>(framebuffer_.x) * 4;
  // Swaps rows from both ends towards the middle: with 5 rows, 0 trades with 4 and 1 with 3, and
  // row 2 stays.
  for (int y = 0; y < framebuffer_.y / 2; ++y) {
    std::swap_ranges(out.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     out.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     out.rgba.begin() + static_cast<std::ptrdiff_t>((framebuffer_.y - 1 - y) * row));
  }
  // The window shows the frame opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

}  // namespace engine
