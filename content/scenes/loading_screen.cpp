/*
 * Puts up the loading screen: a dusk landscape, the game title, a progress bar and one random tip,
 * with a LoadPanel component that holds the bar. BuildScreen makes the part common to both entry
 * points. The plain one stops there, while the bundle one also creates a lasting ABMgr, adds a
 * failure panel with a retry button and then starts the load. In that second path the order
 * matters: the language is set before any text is made, and the load starts only when everything
 * it may report to is connected.
 */
#include "content/scenes/scenery.h"
#include "content/scenes/scenes.h"
#include "content/scenes/ui_kit.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/bundles/ab_mgr.h"
#include "game/state/global_values_manager.h"
#include "game/texts/language.h"
#include "game/texts/language_setting.h"
#include "game/texts/localized_text.h"
#include "engine/render/camera.h"
#include "engine/render/shapes.h"
#include "game/results/finish_panel.h"
#include "game/flow/load_panel.h"
#include "game/texts/text_keys.h"

#include <string>

namespace content::scenes {

namespace {

using engine::ColorFromHex;


// A dusk sky over three lavender ridges, and a rider cresting the nearest one.
void BuildDuskScenery(engine::GameObject& root) {
  engine::GameObject* camGo = engine::GameObject::Create("LoadingCamera", &root.transform());
  camGo->tag = "MainCamera";
  camGo->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5.4f;
  cam->farClipPlane = 200.0f;
  cam->backgroundColor = ColorFromHex(0x23264F);

  const float L = -40.0f, R = 40.0f;
  auto sky = engine::Mesh::Create("LoadingSky");
  engine::shapes::AddGradientRect(*sky, {L, -6.0f}, {R, 0.6f}, ColorFromHex(0xFFB980), ColorFromHex(0xF07E8C));
  // Both gradients have the same colour at y 0.6, where they meet, so the sky shows no seam.
  engine::shapes::AddGradientRect(*sky, {L, 0.6f}, {R, 6.0f}, ColorFromHex(0xF07E8C), ColorFromHex(0x2B2F6B));
  art::MeshObject("Sky", &root.transform(), sky, {0, 0, 60});

  auto sun = engine::Mesh::Create("LoadingSun");
  // The rings and the disc touch but do not overlap, at radii 1.35 and 1.55, so the see-through
  // colours never add up into a brighter line. The glow is a mesh of its own because it needs
  // alpha blending and the disc does not.
  engine::shapes::AddRing(*sun, {3.6f, -0.4f}, 1.55f, 2.6f, ColorFromHex(0xFFE6B0, 0.18f), 64);
  engine::shapes::AddRing(*sun, {3.6f, -0.4f}, 1.35f, 1.55f, ColorFromHex(0xFFE6B0, 0.4f), 64);
  art::MeshObject("SunGlow", &root.transform(), sun, {0, 0, 50}, engine::BlendMode::Alpha);
  auto disc = engine::Mesh::Create("LoadingSunDisc");
  engine::shapes::AddCircle(*disc, {3.6f, -0.4f}, 1.35f, ColorFromHex(0xFFE9B8), 64);
  art::MeshObject("Sun", &root.transform(), disc, {0, 0, 55});

  auto far = engine::Mesh::Create("LoadingFar");
  art::AddHill(*far, art::Crest(L, R, -1.3f, 1.6f, 9.0f, 0.7f), -8.0f, ColorFromHex(0xB87A9E), ColorFromHex(0xA07AAE));
  art::MeshObject("FarHills", &root.transform(), far, {0, 0, 40});

  auto mid = engine::Mesh::Create("LoadingMid");
  art::AddHill(*mid, art::Crest(L, R, -2.7f, 1.0f, 6.5f, 2.3f), -8.0f, ColorFromHex(0x4D3F78), ColorFromHex(0x6F5592));
  art::MeshObject("MidHills", &root.transform(), mid, {0, 0, 30});

  // The near ridge rises into a kicker the rider is just leaving.
  std::vector<glm::vec2> crest;
  for (int i = 0; i <= 160; ++i) {
    // 160 steps over 80 units put a point on every half unit, from -40 to 40 inclusive.
    const float x = L + (R - L) * static_cast<float>(i) / 160.0f;
    float y = -3.55f + 0.18f * std::sin(x * 0.7f);
    // A smooth ramp up to a lip at x = -1.2.
    if (x > -5.0f && x < -1.2f) y += 1.1f * std::pow((x + 5.0f) / 3.8f, 2.0f);
    // The ramp adds nothing at x -5, so it leaves the wave without a step, and then steepens with
    // the square of the distance. The last raised point is x -1.5, which gains 1.1 * (3.5 /
    // 3.8)^2, about 0.93. The next one, at -1.0, is back on the plain wave, and that drop forms
    // the lip.
    crest.emplace_back(x, y);
  }
  auto near = engine::Mesh::Create("LoadingNear");
  art::AddHill(*near, crest, -8.0f, ColorFromHex(0x15122B), ColorFromHex(0x241E45));
  art::MeshObject("NearHill", &root.transform(), near, {0, 0, 20});

  // The bike in the air just past the lip, nose up.
  auto bike = engine::Mesh::Create("LoadingBike");
  // The position is fixed, not read from the crest: changing the ramp means moving the rider by
  // hand. The silhouette uses the first colour of the near hill, so the two read as one dark
  // shape.
  art::AddBikeAndRider(*bike, {0.2f, -1.75f}, 1.15f, 14.0f, art::BikeColors::Silhouette(ColorFromHex(0x15122B)));
  art::MeshObject("Rider", &root.transform(), bike, {0, 0, 10});
}

// Returns the panel's LoadPanel so that the caller can attach more to it. The root has no parent
// and is not kept alive across scene loads here.
LoadPanel* BuildScreen() {
  engine::GameObject* root = engine::GameObject::Create("LoadingScreen");
  BuildDuskScenery(*root);

  engine::GameObject* canvas = ui::MakeCanvas("Canvas", &root->transform());
  engine::RectTransform* panelRect = ui::Fill("LoadPanel", *canvas);
  engine::GameObject& panel = panelRect->gameObject();

  engine::RectTransform* title = ui::Rect("Title", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {1400, 220});
  ui::TextLabel(title->gameObject(), "Text", "game.title", 168, engine::TextAnchor::MiddleCenter,
                ColorFromHex(0xFFF4E6), true, true);
  engine::RectTransform* tag = ui::Rect("Tagline", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -330}, {1400, 60});
  ui::TextLabel(tag->gameObject(), "Text", "loading.tagline", 40, engine::TextAnchor::MiddleCenter,
                ColorFromHex(0xFFE0D0, 0.9f), false, true);

  engine::Slider* slider = ui::MakeProgressBar(panel, "LoadSlider", {0.5f, 0}, {0, 170}, {980, 40},
                                               ColorFromHex(0x0C0A1E, 0.7f), ColorFromHex(0xFFA24C));
  // What a new rider should know; one is shown per start.
  const auto& tips = text_keys::kLoadingTips;
  // The index is right only if Range leaves out its upper bound, and the list of tips must hold at
  // least one entry.
  const std::string_view tipKey = tips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(tips.size())))];
  engine::RectTransform* tip = ui::Rect("Tip", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 92}, {1500, 60});
  // The coins per flip are passed along whichever tip is drawn, so a tip can quote the number from
  // FinishPanel instead of spelling it out.
  ui::TextLabel(tip->gameObject(), "Text", tipKey, 34, engine::TextAnchor::MiddleCenter,
                ColorFromHex(0xD9D2F2), false, true, {std::to_string(FinishPanel::kCoinsPerFlip)});

  auto* loader = panel.AddComponent<LoadPanel>();
  loader->loadSlider = slider;
  return loader;
}

}  // namespace

void BuildLoadingScreen() { BuildScreen(); }

// The remote flag is handed on to StartFullLoad untouched; the screen looks the same either way.
void BuildBundleLoadingScreen(bool remote) {
  // The game state that picks the language comes up only with "MainNew"; this screen speaks
  // the player's language already.
  GlobalValuesManager::isEnglish = LoadLanguageSetting(SystemLocale()) == Language::English;
  engine::GameObject* mgrGo = engine::GameObject::Create("ABMgr");
  auto* mgr = mgrGo->AddComponent<ABMgr>();
  // The manager has to outlive this screen, so it is a separate root object that survives scene
  // changes.
  engine::DontDestroyOnLoad(mgrGo);

  LoadPanel* loader = BuildScreen();
  loader->abMgr = mgr;
  engine::GameObject& panel = loader->gameObject();
  // Where the bar was: why the game stops here, and the way on.
  engine::RectTransform* fail = ui::Rect("BundleFailPanel", panel, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {1500, 360});
  // Opaque: the tip line under it must not read through.
  ui::Panel(fail->gameObject(), ColorFromHex(0x0C0A1E));
  // The failure panel covers heights 30 to 390 above the bottom edge, which takes in the tip at 62
  // to 122 as well as the bar. The message hangs from its top and the retry button stands at its
  // bottom.
  engine::RectTransform* msg = ui::Rect("Message", fail->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {1400, 170});
  engine::Text* text = content::ui::WrapLines(ui::TextLabel(msg->gameObject(), "Text", LoadPanel::kBundleFailKey, 40,
                                                   engine::TextAnchor::MiddleCenter, ColorFromHex(0xFFE0D0), false, true,
                                                   {LoadPanel::kBundleFailKey}));
  // TextLabel returns the Text, but the loader needs the LocalizedText on the same object, through
  // which the message can be switched by key.
  loader->abFailText = text->gameObject().GetComponent<LocalizedText>();
  // The action can hold a plain pointer to the loader because the button sits inside the loader's
  // own panel.
  content::ui::MakeButton(fail->gameObject(), "RetryBtn", {0.5f, 0}, {0, 40}, {360, 96},
                          content::ui::CaptionStyle(content::ui::palette::kOrange, "loading.retry", 44),
                          [loader] { loader->RetryABLoad(); });
  fail->gameObject().SetActive(false);
  loader->abFailPanel = &fail->gameObject();

  // Must stay last: a load that fails at once already finds the manager, the message and the
  // failure panel in place.
  mgr->StartFullLoad(remote);
}

}  // namespace content::scenes
