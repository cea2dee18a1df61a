/*
 * Runs the frame: collects geometry from the registered renderers, batches it once per camera,
 * builds the overlays and then serves the screenshots that are due. The constructor hooks
 * RenderFrame into the Render phase, and BuildPass turns the shared item list into one camera's
 * vertices, indices and batches. The backend can be swapped by attaching or detaching a window,
 * while gathering and counting work the same on either one. Cameras and renderers are held as
 * plain pointers, so they must be unregistered before they are destroyed.
 */
#include "engine/render/render_service.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {

// Begins on the null backend, so frames can run and be counted before a window is attached.
RenderService::RenderService(Runtime& rt) : rt_(rt), backend_(std::make_unique<NullBackend>()) {
  spriteMaterial_ = Material::Create(BlendMode::Alpha);
  spriteMaterial_->name = "Sprites-Default";
  spriteMaterial_->shader = "Sprites/Default";
  hook_ = rt_.AddHook(Phase::Render, [this] { RenderFrame(); });
}

RenderService::~RenderService() {
  // The hook captures this, so it goes first. The backend is then released with its window's
  // context current, because GL objects can only be deleted in a context that owns them; the
  // window must therefore still exist here.
  rt_.RemoveHook(hook_);
  if (window_) window_->MakeContextCurrent();
  backend_.reset();
}

bool RenderService::AttachWindow(Window& window) {
  window.MakeContextCurrent();
  std::string why;
  // GL calls need a current context, hence the order. On failure backend_ and window_ stay as they
  // were.
  auto gl = GlBackend::Create(window.isGles(), &why);
  if (!gl) {
    Log::Errorf("render: cannot draw into the window: {}", why);
    return false;
  }
  backend_ = std::move(gl);
  window_ = &window;
  return true;
}

void RenderService::DetachWindow() {
  if (window_) window_->MakeContextCurrent();
  // The assignment destroys the old backend, which is why its context is made current first.
  backend_ = std::make_unique<NullBackend>();
  window_ = nullptr;
}

glm::ivec2 RenderService::screenSize() const { return window_ ? window_->size() : headlessSize_; }

void RenderService::SetScreenSize(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) {
    Log::Errorf("render: screen size {}x{} ignored, it must be positive", size.x, size.y);
    return;
  }
  headlessSize_ = size;
}

float RenderService::pixelRatio() const { return window_ ? window_->pixelRatio() : 1.0f; }

void RenderService::RequestScreenshot(std::string path, double atUnscaledTime) {
  if (path.empty()) {
    Log::Error("render: screenshot needs a file path");
    return;
  }
  // A shot carries either a path or a function; RenderFrame tells them apart by whether fn is set.
  screenshots_.push_back({std::move(path), nullptr, atUnscaledTime});
}

void RenderService::RequestCapture(std::function<void(const Bitmap&)> fn, double atUnscaledTime) {
  if (fn) screenshots_.push_back({{}, std::move(fn), atUnscaledTime});
}

RenderService::OverlayId RenderService::AddOverlay(std::function<void(UiDrawList&)> build) {
  // Ids count up and are not reused after a removal, so a stale id cannot remove a later overlay.
  overlays_.emplace_back(nextOverlay_, std::move(build));
  return nextOverlay_++;
}

void RenderService::RemoveOverlay(OverlayId id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const auto& o) { return o.first == id; }),
                  overlays_.end());
}

void RenderService::RegisterCamera(Camera& camera) {
  // A second registration is ignored; otherwise the camera would be drawn twice per frame.
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderService::UnregisterCamera(Camera& camera) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

// The earliest registered camera with the tag wins, then the earliest of all; null when none is
// registered.
Camera* RenderService::mainCamera() const {
  for (Camera* c : cameras_) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
  }
  return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderService::RegisterRenderer(Renderer& renderer) {
  if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end()) renderers_.push_back(&renderer);
}

void RenderService::UnregisterRenderer(Renderer& renderer) {
  renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), &renderer), renderers_.end());
}

const std::shared_ptr<Texture>& RenderService::WhiteTexture() {
  static const std::shared_ptr<Texture> white = [] {
    Bitmap b(1, 1);
    b.Fill(glm::vec4(1.0f));
    auto t = Texture::Create(std::move(b), FilterMode::Point);
    t->name = "White";
    return t;
  }();
  return white;
}

const std::shared_ptr<Texture>& RenderService::SoftDotTexture() {
  static const std::shared_ptr<Texture> dot = [] {
    constexpr int n = 64;
    Bitmap b(n, n);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Maps pixel centres to -1..1: x = 0 gives about -0.984 and x = 63 about 0.984, so the dot
        // is symmetric.
        const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
        const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Solid core, soft rim: reads as a round puff at any size.
        const float a = std::clamp((1.0f - d) / 0.45f, 0.0f, 1.0f);
        // Smoothstep over the rim: alpha is 1 up to d = 0.55, 0.5 at d = 0.775 and 0 from d = 1
        // outwards.
        b.SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
      }
    }
    auto t = Texture::Create(std::move(b));
    t->name = "SoftDot";
    return t;
  }();
  return dot;
}

void RenderService::BuildPass(const std::vector<DrawItem>& items, const glm::mat4& view, std::uint32_t cullingMask,
                              CameraPass& pass) {
  pass.vertices.clear();
  pass.indices.clear();
  pass.batches.clear();
  // Bit n of the mask stands for layer n: layer 3 shows when the mask contains 8. The & 31 keeps
  // the shift within the mask's 32 bits.
  auto visible = [&](const DrawItem& it) { return (cullingMask >> (it.layer & 31)) & 1u; };
  // An item's own texture takes precedence over its material's.
  auto texOf = [](const DrawItem& it) { return it.texture ? it.texture : it.material->mainTexture.get(); };
  auto append = [&](const DrawItem& it) {
    // Item indices count from the item's own first vertex, so they are moved up by what the pass
    // already holds: with 8 vertices present, 0, 1, 2 become 8, 9, 10.
    const auto base = static_cast<std::uint32_t>(pass.vertices.size());
    pass.vertices.insert(pass.vertices.end(), it.vertices.begin(), it.vertices.end());
    for (std::uint32_t i : it.indices) pass.indices.push_back(base + i);
  };

  // Opaque: one batch per material and texture, whatever order the renderers came in;
  // the depth buffer sorts them out.
  struct Group {
    const Material* material;
    const Texture* texture;
    std::vector<const DrawItem*> items;
  };
  std::vector<Group> groups;
  // Holds positions in groups rather than pointers, because growing groups may move its elements.
  // The positions stop being valid once groups is sorted below, so this map must not be used after
  // that.
  std::unordered_map<const Material*, std::vector<size_t>> byMaterial;
  std::vector<const DrawItem*> transparent;
  for (const DrawItem& it : items) {
    if (!visible(it)) continue;
    if (it.material->transparent()) {
      transparent.push_back(&it);
      continue;
    }
    const Texture* tex = texOf(it);
    auto& candidates = byMaterial[it.material];
    Group* g = nullptr;
    for (size_t gi : candidates) {
      if (groups[gi].texture == tex) g = &groups[gi];
    }
    if (!g) {
      candidates.push_back(groups.size());
      groups.push_back({it.material, tex, {}});
      g = &groups.back();
    }
    g->items.push_back(&it);
  }
  // Groups with the same queue stay in order of first appearance, so the same items in the same
  // order give the same batches.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.material->renderQueue < b.material->renderQueue; });
  for (const Group& g : groups) {
    SceneBatch b{g.material, g.texture, static_cast<std::uint32_t>(pass.indices.size()), 0};
    for (const DrawItem* it : g.items) append(*it);
    b.indexCount = static_cast<std::uint32_t>(pass.indices.size()) - b.firstIndex;
    pass.batches.push_back(b);
  }

  // Transparent: back to front, merging neighbours that share material and texture.
  struct Sorted {
    const DrawItem* item;
    float depth;
  };
  std::vector<Sorted> sorted;
  sorted.reserve(transparent.size());
  for (const DrawItem* it : transparent) sorted.push_back({it, (view * glm::vec4(it->sortPoint, 1.0f)).z});
  // Render queue outranks sorting order, which outranks view-space z, larger first. Full ties keep
  // the order of collection, so items at equal depth do not swap places from frame to frame while
  // that order holds.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    if (a.item->material->renderQueue != b.item->material->renderQueue) {
      return a.item->material->renderQueue < b.item->material->renderQueue;
    }
    if (a.item->sortingOrder != b.item->sortingOrder) return a.item->sortingOrder < b.item->sortingOrder;
    return a.depth > b.depth;
  });
  for (const Sorted& s : sorted) {
    const Texture* tex = texOf(*s.item);
    const auto first = static_cast<std::uint32_t>(pass.indices.size());
    append(*s.item);
    const auto count = static_cast<std::uint32_t>(pass.indices.size()) - first;
    // Only the last batch may grow, since joining an earlier one would change the drawing order.
    // Items with materials A, A, B, A give three batches.
    if (!pass.batches.empty() && pass.batches.back().material->transparent() &&
        pass.batches.back().material == s.item->material && pass.batches.back().texture == tex) {
      pass.batches.back().indexCount += count;
    } else {
      pass.batches.push_back({s.item->material, tex, first, count});
    }
  }
}

void RenderService::RenderFrame() {
  // Returning here leaves the previous stats and passes in place, and screenshots stay queued.
  if (!window_ && !gatherWithoutWindow_) return;
  const glm::ivec2 screen = screenSize();
  const float ratio = pixelRatio();
  if (window_) window_->MakeContextCurrent();
  // The framebuffer is in pixels while screen is in window coordinates; without a window the ratio
  // is 1 and both are the same.
  const glm::ivec2 fb = window_ ? window_->drawableSize() : screen;
  backend_->BeginFrame(fb);

  stats_ = {};
  collector_.Clear();
  // A renderer may disable others while collecting; walk a copy.
  const std::vector<Renderer*> renderers = renderers_;
  for (Renderer* r : renderers) {
    // The live list is searched before r is dereferenced, so a renderer unregistered earlier in
    // this loop is skipped even if it no longer exists.
    if (std::find(renderers_.begin(), renderers_.end(), r) == renderers_.end() || !r->isActiveAndEnabled()) continue;
    // Set before collecting, because renderers copy it into their items and BuildPass culls by it.
    collector_.currentLayer = r->gameObject().layer();
    const size_t before = collector_.items().size();
    r->CollectGeometry(collector_);
    if (collector_.items().size() != before) ++stats_.renderers;
  }

  // Sorts a copy by depth, lowest drawn first; cameras_ keeps registration order, which mainCamera
  // depends on.
  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // Passes are reused between frames, so their buffers can keep their capacity.
  passes_.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    Camera& cam = *order[i];
    CameraPass& pass = passes_[i];
    const glm::mat4 view = cam.worldToCameraMatrix();
    pass.viewProjection = cam.projectionMatrix() * view;
    pass.clearFlags = cam.clearFlags;
    pass.clearColor = cam.backgroundColor;
    BuildPass(collector_.items(), view, cam.cullingMask, pass);
    backend_->DrawCamera(pass);
    stats_.sceneBatches += static_cast<int>(pass.batches.size());
    stats_.triangles += static_cast<int>(pass.indices.size() / 3);
    stats_.vertices += static_cast<int>(pass.vertices.size());
  }
  stats_.cameras = static_cast<int>(order.size());

  ui_.Clear();
  // A copy, so an overlay may add or remove overlays while it builds; the change shows in the next
  // frame.
  const auto overlays = overlays_;
  for (const auto& [id, build] : overlays) build(ui_);
  backend_->DrawUi(ui_, glm::vec2(screen), ratio);
  stats_.uiCommands = static_cast<int>(ui_.commands().size());
  stats_.triangles += static_cast<int>(ui_.indices().size() / 3);
  stats_.vertices += static_cast<int>(ui_.vertices().size());
  stats_.drawCalls = stats_.sceneBatches + stats_.uiCommands;

  if (!screenshots_.empty()) {
    const double now = rt_.time().unscaledTime;
    std::vector<Shot> due;
    // Due shots leave the queue before any callback runs. A callback can then request another
    // capture without disturbing this loop, and that one waits for a later frame.
    for (auto it = screenshots_.begin(); it != screenshots_.end();) {
      // A negative time means the next frame drawn. The small slack absorbs rounding, so a shot
      // set for 2.0 is not a frame late when the clock reads 1.9999999999.
      if (it->at < 0.0 || now + 1e-9 >= it->at) {
        due.push_back(std::move(*it));
        it = screenshots_.erase(it);
      } else {
        ++it;
      }
    }
    if (!due.empty()) {
      // Read once and shared by all due shots, before EndFrame closes the frame. If there are no
      // pixels the shots are reported and dropped, not retried.
      std::optional<Bitmap> frame = backend_->ReadPixels();
      for (Shot& s : due) {
        if (!frame) {
          Log::Errorf("render: screenshot {} not taken: the {} backend draws nothing (open a window, headless "
                      "if need be)",
                      s.path.empty() ? "capture" : s.path, backend_->name());
          continue;
        }
        if (s.fn) {
          s.fn(*frame);
        } else if (WritePng(*frame, s.path)) {
          ++screenshotsTaken_;
          lastScreenshot_ = s.path;
          Log::Infof("render: screenshot saved to {}", s.path);
        }
      }
    }
  }
  backend_->EndFrame();
}

// Gives 0 when no runtime is current, so a caller that divides by it has to check first.
int Screen::width() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetService<RenderService>().screenSize().x : 0;
}

int Screen::height() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetService<RenderService>().screenSize().y : 0;
}

}  // namespace engine
