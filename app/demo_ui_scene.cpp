/*
 * Registers a scene that shows off the renderer and the UI toolkit, building a layered 3D backdrop
 * and a canvas of widgets in code from generated shapes and sprites. Loading it makes the shared
 * sprites, then the backdrop, then the UI. The small helpers stack on each other: Rect creates a
 * placed child, Fill stretches one over its parent, and Panel, Label and MakeButton dress the
 * result. Siblings created later draw over earlier ones, so the order of calls is the order of
 * layers. Three components keep the scene moving by recomputing their state from the runtime
 * clock.
 */
#include "app/demo_ui_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_art.h"
#include "engine/render/render_service.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Palette: dusk sky, teal hills, warm accents.
constexpr Color kPanel = ColorFromHex(0x18233A, 0.86f);
constexpr Color kPanelLight = ColorFromHex(0x2A3A5C, 1.0f);
constexpr Color kOrange = ColorFromHex(0xFF8A3D);
constexpr Color kBlue = ColorFromHex(0x3DA5FF);
constexpr Color kGreen = ColorFromHex(0x4CD28A);
constexpr Color kTextSoft = ColorFromHex(0xC9D6EE);

// Made once per load and handed by reference to the helpers, so panels, buttons, bars and cards
// draw from the same few bitmaps.
struct Art {
  std::shared_ptr<Sprite> rounded;  // 9-sliced panel
  std::shared_ptr<Sprite> shadow;   // 9-sliced soft shadow
  std::shared_ptr<Sprite> disc;
  std::shared_ptr<Sprite> ring;
};

Art MakeArt() {
  Art a;
  // The border of 32 is slightly more than the 30 given for the corners, so stretching touches
  // only the straight edges and the middle, 96 - 2 x 32 = 32 across.
  a.rounded = Sprite::FromBitmap(art::RoundedRect(96, 30.0f), 100.0f, glm::vec2(0.5f), glm::vec4(32.0f));
  a.shadow = Sprite::FromBitmap(art::SoftShadow(96, 30.0f, 18.0f), 100.0f, glm::vec2(0.5f), glm::vec4(66.0f));
  a.disc = Sprite::FromBitmap(art::Disc(128));
  a.ring = Sprite::FromBitmap(art::Ring(256, 26.0f));
  return a;
}

/// Pans the camera back and forth so the hill layers slide at their own speeds.
class CameraPan final : public Component {
 public:
  float amplitude = 3.0f;  ///< world units
  float period = 30.0f;    ///< seconds per swing
 protected:
  // Derived from absolute time rather than added up per frame, so the path does not depend on the
  // frame rate. With the defaults x is 3 at 7.5 s, back to 0 at 15 s and -3 at 22.5 s. Only x is
  // replaced; y and z keep what the scene set. The period must not be zero, as it divides the
  // time.
  void Update() override {
    const float t = static_cast<float>(gameObject().runtime().time().time);
    glm::vec3 p = transform().position();
    p.x = amplitude * std::sin(t * glm::two_pi<float>() / period);
    transform().SetPosition(p);
  }
};

/// Keeps the tutorial mask's hole over its target and gently breathing.
class TutorialHole final : public Component {
 public:
  Ref<RectTransform> target;
  std::shared_ptr<UiMaterial> material;
 protected:
  // Re-reads the target on every call, so the hole follows it when the layout or the screen size
  // changes. When the target, the material or a screen position is missing, the parameters keep
  // their last values.
  void LateUpdate() override {
    RectTransform* t = target.Get();
    if (!t || !material) return;
    const auto centre = UiScreenCentre(t->gameObject());
    if (!centre) return;
    const glm::vec2 screen(gameObject().runtime().GetService<RenderService>().screenSize());
    const auto c = t->worldCorners();
    // Half the target's width and height, taken from opposite corners; abs makes the result
    // independent of which corner comes first.
    const glm::vec2 half = glm::abs(c[2] - c[0]) * 0.5f;
    // Swings between 0.96 and 1.04 about every 2.1 seconds (two pi over 3).
    const float pulse = 1.0f + 0.04f * std::sin(static_cast<float>(gameObject().runtime().time().time) * 3.0f);
    // The shader parameters are fractions of the screen, hence the divisions. On a screen 1920
    // wide, a centre at 1672 becomes about 0.87, and a half width of 200 plus the margin of 26
    // becomes about 0.118 before the pulse.
    material->params["_Center"] = glm::vec4(*centre / screen, 0.0f, 0.0f);
    material->params["_SliderX"] = glm::vec4((half.x + 26.0f) * pulse / screen.x);
    material->params["_SliderY"] = glm::vec4((half.y + 26.0f) * pulse / screen.y);
    material->params["_Slider"] = glm::vec4(0.03f);
    material->params["_Corner"] = glm::vec4(0.045f);
  }
};

/// Spins a radial fill round and round, like a countdown.
class RadialSpin final : public Component {
 public:
  Ref<Image> image;
  Ref<Text> label;
 protected:
  // The fill swings between 0.35 and 0.95 around 0.65, taking about 7.9 seconds for a full cycle.
  // The image is required, while the label is optional.
  void Update() override {
    Image* i = image.Get();
    if (!i) return;
    const float t = static_cast<float>(gameObject().runtime().time().time);
    i->fillAmount = 0.65f + 0.3f * std::sin(t * 0.8f);
    // Rounded rather than truncated, so a fill stored a hair under 0.65 still reads 65%.
    if (Text* l = label.Get()) l->text = fmt::format("{}%", static_cast<int>(std::lround(i->fillAmount * 100.0f)));
  }
};

// Creates a child of `parent` and places it. With equal anchors `size` is the actual size; with
// anchors spread apart it is added to the span between them, so {0, 0} to {1, 1} with -32 on a
// parent 300 high gives 268. Y points up, so offsets from a top anchor are negative.
RectTransform* Rect(const char* name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                    glm::vec2 pos, glm::vec2 size) {
  GameObject* go = GameObject::Create(name, &parent.transform());
  auto* r = go->AddComponent<RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->anchoredPosition = pos;
  r->sizeDelta = size;
  return r;
}

RectTransform* Fill(const char* name, GameObject& parent, float inset = 0.0f) {
  // The inset is taken from both sides, hence twice: 16 shrinks the size by 32 and, with the pivot
  // in the centre, leaves 16 on each edge.
  RectTransform* r = Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset, -2 * inset});
  return r;
}

// Adds up to two children, the shadow and then the body over it, and returns the body's image so
// that a caller can attach behaviour to it. Call it before adding other content to `go`, or the
// body covers that content. A shadowAlpha of 0 or less skips the shadow.
Image* Panel(const Art& art, GameObject& go, Color color, float shadowAlpha = 0.45f) {
  if (shadowAlpha > 0.0f) {
    // The shadow sits behind (first sibling), a little lower, and reaches past the edges.
    RectTransform* s = Rect("Shadow", go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10}, {60, 60});
    auto* si = s->gameObject().AddComponent<Image>();
    si->sprite = art.shadow;
    si->type = Image::Type::Sliced;
    si->color = Color(0.0f, 0.0f, 0.05f, shadowAlpha);
    // The shadow is 60 larger than the panel, so it sticks out 30 on each side before the shift
    // down; it must not take clicks out there.
    si->raycastTarget = false;
  }
  RectTransform* b = Fill("Body", go);
  auto* img = b->gameObject().AddComponent<Image>();
  img->sprite = art.rounded;
  img->type = Image::Type::Sliced;
  img->color = color;
  return img;
}

// By default the text area covers the whole parent, and a negative sizeDelta works as padding:
// {-72, -60} leaves 36 at the left and right and 30 at the top and bottom. The pivot is the
// centre, so with a fixed anchor `pos` is the middle of the text area, not its corner.
Text* Label(GameObject& parent, const char* name, std::string text, int size, TextAnchor align, Color color,
            bool bold = false, glm::vec2 anchorMin = {0, 0}, glm::vec2 anchorMax = {1, 1}, glm::vec2 pos = {0, 0},
            glm::vec2 sizeDelta = {0, 0}) {
  RectTransform* r = Rect(name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, pos, sizeDelta);
  auto* t = r->gameObject().AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  // Lets presses through to the button or card underneath.
  t->raycastTarget = false;
  return t;
}

// `pos` counts from the parent's top right corner. The Button component sits on the panel's "Body"
// child, not on the object called `name`, so the returned button's own game object is that child.
Button* MakeButton(const Art& art, GameObject& parent, const char* name, const char* caption, Color color,
                   glm::vec2 pos, glm::vec2 size) {
  RectTransform* r = Rect(name, parent, {1, 1}, {1, 1}, {1, 1}, pos, size);
  Image* body = Panel(art, r->gameObject(), color, 0.5f);
  auto* b = body->gameObject().AddComponent<Button>();
  b->targetGraphic = body;
  Text* t = Label(body->gameObject(), "Text", caption, 44, TextAnchor::MiddleCenter, Color(1.0f), true);
  t->gameObject().AddComponent<Shadow>()->effectColor = Color(0, 0, 0, 0.35f);
  return b;
}

// --- 3D backdrop -----------------------------------------------------------------------

std::vector<glm::vec2> HillOutline(float baseY, float amplitude, float wavelength, float phase, float halfWidth,
                                   float depthBelow) {
  // Samples the crest at 161 points from -halfWidth to halfWidth, then closes it with a flat
  // bottom, 163 points in all.
  std::vector<glm::vec2> top;
  const int n = 160;
  for (int i = 0; i <= n; ++i) {
    const float x = -halfWidth + 2.0f * halfWidth * static_cast<float>(i) / static_cast<float>(n);
    // The weights 0.6, 0.3 and 0.1 add up to 1, so the crest stays within `amplitude` of baseY.
    // The factors 2.3 and 5.1 are not whole numbers, which keeps the hills from repeating every
    // wavelength.
    const float k = glm::two_pi<float>() / wavelength;
    const float y = baseY + amplitude * (0.6f * std::sin(k * x + phase) + 0.3f * std::sin(2.3f * k * x + phase * 1.7f) +
                                         0.1f * std::sin(5.1f * k * x + phase * 0.4f));
    top.emplace_back(x, y);
  }
  // Counter-clockwise: along the bottom left to right, then back along the crest.
  std::vector<glm::vec2> outline{{-halfWidth, baseY - depthBelow}, {halfWidth, baseY - depthBelow}};
  // The bottom edge ends at the right, so the crest is walked from right to left; pushed in its
  // original order, the outline would cross itself.
  for (auto it = top.rbegin(); it != top.rend(); ++it) outline.push_back(*it);
  return outline;
}

/// Height of the track on the gameplay plane.
float TrackY(float x) { return -0.1f + 0.3f * std::sin(x * 0.45f); }

void MakeHillLayer(const char* name, float z, float baseY, float amplitude, float wavelength, float phase,
                   Color bottom, Color top) {
  GameObject* go = GameObject::Create(name);
  go->transform().SetPosition({0.0f, 0.0f, z});
  auto mesh = Mesh::Create(name);
  // Farther layers need more width and depth to fill the view: z = 45 gives a half width of 139
  // and a depth of 65, while z = 8 gives 57.6 and 28.
  const auto outline = HillOutline(baseY, amplitude, wavelength, phase, 40.0f + z * 2.2f, 20.0f + z);
  shapes::AddPolygonVerticalGradient(*mesh, outline, bottom, top);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material = Material::Create();
  r->material->name = name;
}

// Depth is laid out along z: the camera at -12, track and bike at 0, hills at 8, 22 and 45, the
// sun at 100 and the sky at 120. These distances are what turn the camera's sideways pan into
// parallax.
void BuildBackdrop() {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform().SetPosition({0.0f, 1.5f, -12.0f});
  auto* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = 50.0f;
  // Has to stay beyond the sky, which lies 132 units from the camera.
  cam->farClipPlane = 300.0f;
  cam->backgroundColor = ColorFromHex(0x253A6B);
  camGo->AddComponent<CameraPan>();

  // Sky and sun far behind everything.
  auto sky = Mesh::Create("Sky");
  // Measures 440 by 200 units. A 50-degree view spans about 2 x 132 x tan 25 = 123 units at that
  // distance, which leaves room for the wider side of the screen and for the pan.
  shapes::AddGradientRect(*sky, {-220, -80}, {220, 120}, ColorFromHex(0xFFC58A), ColorFromHex(0x3A5BA8));
  auto* skyR = GameObject::Create("Sky")->AddComponent<MeshRenderer>();
  skyR->transform().SetPosition({0, 0, 120});
  skyR->mesh = sky;
  skyR->material = Material::Create();
  auto sun = Mesh::Create("Sun");
  shapes::AddCircle(*sun, {34, 18}, 7.0f, ColorFromHex(0xFFF1C9), 64);
  // The halo begins at radius 7, where the disc ends, so the two meet without overlapping. Its
  // 0.35 alpha is why the sun's material needs blending.
  shapes::AddRing(*sun, {34, 18}, 7.0f, 11.0f, ColorFromHex(0xFFE2A8, 0.35f), 64);
  auto* sunR = GameObject::Create("Sun")->AddComponent<MeshRenderer>();
  sunR->transform().SetPosition({0, 0, 100});
  sunR->mesh = sun;
  sunR->material = Material::Create(BlendMode::Alpha);

  // Three hill layers: farther ones paler, higher and slower to scroll.
  MakeHillLayer("Hills Far", 45.0f, 2.0f, 5.0f, 38.0f, 0.3f, ColorFromHex(0x5E7FB0), ColorFromHex(0x8FA9CF));
  MakeHillLayer("Hills Mid", 22.0f, -2.0f, 3.2f, 26.0f, 1.9f, ColorFromHex(0x2F6E7A), ColorFromHex(0x4F9A8E));
  MakeHillLayer("Hills Near", 8.0f, -1.3f, 1.0f, 16.0f, 4.2f, ColorFromHex(0x1E4B3C), ColorFromHex(0x3D8A5A));

  // The track on the gameplay plane, and a bike made of shapes.
  GameObject* track = GameObject::Create("Track");
  auto* line = track->AddComponent<LineRenderer>();
  std::vector<glm::vec3> pts;
  // 81 points 0.75 apart. A wave of the track is about 14 units long, so each gets some 18
  // segments and looks smooth.
  for (int i = 0; i <= 80; ++i) {
    const float x = -30.0f + 60.0f * static_cast<float>(i) / 80.0f;
    pts.emplace_back(x, TrackY(x), 0.0f);
  }
  line->SetPositions(pts);
  line->startWidth = line->endWidth = 0.22f;
  line->startColor = line->endColor = ColorFromHex(0x2B2233);

  GameObject* bike = GameObject::Create("Bike");
  // The wheels have an outer radius of 0.48, so lifting the bike 0.55 leaves 0.07 beneath them,
  // which the track's half width of 0.11 covers.
  bike->transform().SetPosition({1.6f, TrackY(1.6f) + 0.55f, 0.0f});
  auto bikeMesh = Mesh::Create("Bike");
  shapes::AddRing(*bikeMesh, {-0.9f, 0.0f}, 0.34f, 0.48f, ColorFromHex(0x1B1B24), 40);
  shapes::AddRing(*bikeMesh, {0.9f, 0.0f}, 0.34f, 0.48f, ColorFromHex(0x1B1B24), 40);
  const glm::vec2 frame[] = {{-0.9f, 0.0f}, {-0.2f, 0.55f}, {0.55f, 0.55f}, {0.9f, 0.0f}};
  shapes::AddPolyline(*bikeMesh, frame, 0.16f, kOrange);
  const glm::vec2 seat[] = {{-0.45f, 0.72f}, {0.05f, 0.72f}};
  shapes::AddPolyline(*bikeMesh, seat, 0.14f, ColorFromHex(0x1B1B24));
  shapes::AddCircle(*bikeMesh, {0.2f, 1.25f}, 0.24f, ColorFromHex(0xF2F2F2), 28);
  auto* bikeR = bike->AddComponent<MeshRenderer>();
  bikeR->mesh = bikeMesh;
  bikeR->material = Material::Create();
  // At x = 1.6 the track climbs at about 6 degrees, and this turn lifts the right wheel to go with
  // it.
  bikeR->transform().SetLocalEulerAngles({0, 0, 8});

  // A fountain of sparks.
  GameObject* fountain = GameObject::Create("Fountain");
  // The height comes from the same function as the track, so the sparks start on the line; another
  // x needs both values changed.
  fountain->transform().SetPosition({5.2f, TrackY(5.2f), 0.0f});
  auto* ps = fountain->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 1.7f;
  ps->main.startLifetimeSpread = 0.2f;
  ps->main.startSpeed = 7.5f;
  ps->main.startSpeedSpread = 0.15f;
  ps->main.startSize = 0.2f;
  ps->main.startSizeSpread = 0.3f;
  ps->main.startColor = ColorFromHex(0xFFC94D, 0.8f);
  ps->main.gravityModifier = 0.9f;
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->main.maxParticles = 800;
  // At 220 a second and 1.7 seconds each, about 374 sparks are alive at once, well under the cap
  // of 800.
  ps->emission.rateOverTime = 220.0f;
  ps->shape.angle = 24.0f;
  // Sparks glow: added onto what is behind rather than covering it.
  ps->material = Material::Create(BlendMode::Additive, Color(1.0f), RenderService::SoftDotTexture());
  ps->overLifetime.enabled = true;
  ps->overLifetime.endColor = Color(1.0f, 0.45f, 0.3f, 0.0f);
  ps->overLifetime.endSize = 0.5f;
}

// --- UI --------------------------------------------------------------------------------

void BuildUi(const Art& art) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  canvasGo->AddComponent<CanvasScaler>();
  GameObject& canvas = *canvasGo;

  // Title card.
  RectTransform* title = Rect("TitlePanel", canvas, {0, 1}, {0, 1}, {0, 1}, {48, -44}, {860, 200});
  Panel(art, title->gameObject(), kPanel);
  Text* heading = Label(title->gameObject(), "Title", "Rampline — 摩托车", 72, TextAnchor::UpperLeft, Color(1.0f), true,
                        {0, 0}, {1, 1}, {0, -6}, {-72, -60});
  heading->gameObject().AddComponent<Shadow>();
  Label(title->gameObject(), "Subtitle", "UI toolkit demo · 界面演示", 34, TextAnchor::LowerLeft, kTextSoft, false,
        {0, 0}, {1, 1}, {0, 10}, {-72, -60});

  // Buttons down the right.
  RectTransform* column = Rect("MainPanel", canvas, {1, 1}, {1, 1}, {1, 1}, {-48, -44}, {400, 460});
  // Buttons are 120 high and 150 apart, which leaves gaps of 30; the third ends 420 down, inside
  // the column's 460.
  Button* play = MakeButton(art, column->gameObject(), "PlayBtn", "Play  开始", kOrange, {0, 0}, {400, 120});
  MakeButton(art, column->gameObject(), "GarageBtn", "Garage  车库", kBlue, {0, -150}, {400, 120});
  Button* locked = MakeButton(art, column->gameObject(), "LockedBtn", "Locked", ColorFromHex(0x8893A8), {0, -300},
                              {400, 120});
  locked->interactable = false;

  // Controls: slider, fuel bar, round timer.
  RectTransform* controls = Rect("ControlsPanel", canvas, {0, 1}, {0, 1}, {0, 1}, {48, -280}, {860, 380});
  Panel(art, controls->gameObject(), kPanel);
  // The label is placed by its centre, unlike the slider below it: 210 less half of 360 puts its
  // left edge at 30.
  Label(controls->gameObject(), "VolumeLabel", "Volume  音量", 36, TextAnchor::UpperLeft, Color(1.0f), true, {0, 1},
        {0, 1}, {210, -60}, {360, 60});
  RectTransform* sliderRoot = Rect("Slider", controls->gameObject(), {0, 1}, {0, 1}, {0, 1}, {40, -110}, {520, 44});
  auto* slider = sliderRoot->gameObject().AddComponent<Slider>();
  {
    auto* track = sliderRoot->gameObject().AddComponent<Image>();
    track->sprite = art.rounded;
    track->type = Image::Type::Sliced;
    track->pixelsPerUnitMultiplier = 1.5f;
    track->color = kPanelLight;
    RectTransform* fill = Rect("Fill", sliderRoot->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* fi = fill->gameObject().AddComponent<Image>();
    fi->sprite = art.rounded;
    fi->type = Image::Type::Sliced;
    fi->pixelsPerUnitMultiplier = 1.5f;
    fi->color = kGreen;
    fi->raycastTarget = false;
    // Narrower than the track by 44, so the handle travels within a span that stops 22 short of
    // each end.
    RectTransform* handleArea = Rect("HandleArea", sliderRoot->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                     {-44, 0});
    // The anchors stretch vertically, so the height is the area's 44 plus 20, which makes a 64 by
    // 64 square for the disc.
    RectTransform* handle = Rect("Handle", handleArea->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {64, 20});
    auto* hi = handle->gameObject().AddComponent<Image>();
    hi->sprite = art.disc;
    hi->preserveAspect = true;
    hi->color = Color(1.0f);
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = hi;
    // Set after the fill and handle are assigned, so both are known when the value is applied.
    slider->SetValue(0.7f);
  }
  Label(controls->gameObject(), "FuelLabel", "Fuel  燃料", 36, TextAnchor::UpperLeft, Color(1.0f), true, {0, 1}, {0, 1},
        {210, -200}, {360, 60});
  RectTransform* fuelBack = Rect("FuelBar", controls->gameObject(), {0, 1}, {0, 1}, {0, 1}, {40, -250}, {520, 64});
  auto* fuelBg = fuelBack->gameObject().AddComponent<Image>();
  fuelBg->sprite = art.rounded;
  fuelBg->type = Image::Type::Sliced;
  fuelBg->pixelsPerUnitMultiplier = 1.2f;
  fuelBg->color = kPanelLight;
  // The inset of 6 leaves 508 by 52 inside the 520 by 64 bar; a fill of 0.62 covers about 315 of
  // that width.
  RectTransform* fuel = Fill("Fuel", fuelBack->gameObject(), 6.0f);
  auto* fuelImg = fuel->gameObject().AddComponent<Image>();
  fuelImg->type = Image::Type::Filled;
  fuelImg->fillMethod = Image::FillMethod::Horizontal;
  fuelImg->fillAmount = 0.62f;
  fuelImg->color = kOrange;
  // Round timer: a faint ring with a radial fill over it.
  RectTransform* timer = Rect("Timer", controls->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, -6}, {230, 230});
  auto* ringBack = timer->gameObject().AddComponent<Image>();
  ringBack->sprite = art.ring;
  ringBack->color = Color(1.0f, 1.0f, 1.0f, 0.15f);
  // Has the same size and sprite as the faint ring, so the coloured arc lies exactly over it.
  RectTransform* radial = Fill("RadialFill", timer->gameObject());
  auto* radialImg = radial->gameObject().AddComponent<Image>();
  radialImg->sprite = art.ring;
  radialImg->type = Image::Type::Filled;
  radialImg->fillMethod = Image::FillMethod::Radial360;
  radialImg->fillOrigin = Image::Origin360Top;
  radialImg->fillAmount = 0.65f;
  radialImg->color = kBlue;
  Text* pct = Label(timer->gameObject(), "Percent", "65%", 52, TextAnchor::MiddleCenter, Color(1.0f), true);
  auto* spin = timer->gameObject().AddComponent<RadialSpin>();
  spin->image = radialImg;
  spin->label = pct;

  // Level select: a horizontal scroll view holding a two-row grid.
  RectTransform* scrollRoot = Rect("LevelScroll", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-96, 300});
  Panel(art, scrollRoot->gameObject(), kPanel);
  RectTransform* viewport = Fill("Viewport", scrollRoot->gameObject(), 16.0f);
  // Clips the cards to the viewport; without it the grid would draw past the panel's ends.
  viewport->gameObject().AddComponent<RectMask2D>();
  auto* hit = viewport->gameObject().AddComponent<Image>();
  hit->color = Color(0.0f);  // invisible, but catches drags between the cards
  auto* scroll = scrollRoot->gameObject().AddComponent<ScrollRect>();
  RectTransform* content = Rect("Content", viewport->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {100, 0});
  auto* grid = content->gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {230, 118};
  grid->spacing = {18, 16};
  grid->padding = {16, 16, 14, 14};
  grid->startAxis = GridLayoutGroup::Axis::Vertical;
  grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  // 18 cards in two rows make nine columns, filled downwards, so card 1 stands above card 2. The
  // width comes to 16 + 9 x 230 + 8 x 18 + 16 = 2246.
  grid->constraintCount = 2;
  // Replaces the starting width of 100 with what the grid needs, so the scroll range grows with
  // the number of cards.
  content->gameObject().AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  scroll->viewport = viewport;
  const Color cardColors[] = {ColorFromHex(0x34507F), ColorFromHex(0x3C6B6A), ColorFromHex(0x6B4C7F)};
  for (int i = 0; i < 18; ++i) {
    RectTransform* card = Rect("Level", content->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {230, 118});
    auto* img = card->gameObject().AddComponent<Image>();
    img->sprite = art.rounded;
    img->type = Image::Type::Sliced;
    img->pixelsPerUnitMultiplier = 1.3f;
    img->color = cardColors[i % 3];
    card->gameObject().AddComponent<Button>();
    Label(card->gameObject(), "Number", fmt::format("{}", i + 1), 50, TextAnchor::MiddleLeft, Color(1.0f), true, {0, 0},
          {1, 1}, {0, 0}, {-44, 0});
    // Runs 0, 3, 2, 1 and repeats, so the cards show varied ratings without stored data. The dots
    // pad the text to three characters: 2 gives "**.".
    const int stars = (i * 7) % 4;
    Label(card->gameObject(), "Stars", std::string(static_cast<size_t>(stars), '*') + std::string(3 - std::min(stars, 3), '.'),
          40, TextAnchor::MiddleRight, ColorFromHex(0xFFD36B), true, {0, 0}, {1, 1}, {0, 0}, {-44, 0});
  }

  // Tutorial overlay: dims everything but the Play button and says what to do.
  RectTransform* overlay = Fill("TutorialMask", canvas);
  auto* mask = overlay->gameObject().AddComponent<Image>();
  mask->color = Color(0.02f, 0.03f, 0.08f, 0.4f);
  // The overlay covers the whole canvas, so it must let presses through to the widgets it dims.
  mask->raycastTarget = false;
  // One material shared by the image and the TutorialHole component: what the component writes
  // into its parameters is what the overlay is drawn with.
  auto mat = std::make_shared<UiMaterial>();
  mat->shader = "UI/HoleMask";
  mask->material = mat;
  auto* hole = overlay->gameObject().AddComponent<TutorialHole>();
  // This is the rect of the button's body, which fills the named button object, so the hole
  // surrounds the full 400 by 120.
  hole->target = play->GetComponent<RectTransform>();
  hole->material = mat;
  // Created after the overlay, so it is not dimmed. Its right edge is 490 from the canvas edge and
  // the buttons begin at 448, which leaves a gap of 42.
  RectTransform* hint = Rect("Hint", canvas, {1, 1}, {1, 1}, {1, 1}, {-490, -60}, {560, 120});
  Panel(art, hint->gameObject(), ColorFromHex(0xFFF6E8, 0.96f), 0.35f);
  Label(hint->gameObject(), "HintText", "Tap Play to ride!\n点击开始骑行", 36, TextAnchor::MiddleCenter,
        ColorFromHex(0x1B2233), true);
}

}  // namespace

// Only registers the builder; nothing is created until the scene is loaded, and each load makes
// its own art. The lambda captures nothing, so it depends on no state from this call.
void RegisterUiDemoScene(Runtime& rt) {
  rt.RegisterScene("DemoUI", [](Scene&) {
    const Art art = MakeArt();
    BuildBackdrop();
    BuildUi(art);
  });
}
