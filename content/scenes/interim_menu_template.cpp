/*
 * Builds a main menu under one root object: a daytime landscape of flat meshes first, then a
 * canvas whose controls are handed to InterimMainMenu through its pointer fields. The landscape
 * and the canvas share nothing but that root. Depth alone orders the landscape layers: the camera
 * sits at z -10 looking towards larger z, so a smaller z is nearer. The race button is the one
 * control given its click action here. main_menu_template.cpp defines the same
 * RegisterSceneTemplates for the same template key, so one program can link only one of the two.
 */
#include "content/scenes/scenery.h"
#include "content/scenes/scenes.h"
#include "content/race/race_templates.h"
#include "content/scenes/ui_kit.h"
#include "game/audio/music_manager.h"
#include "game/race/ai_unlock_panel.h"
#include "game/race/match_panel.h"
#include "content/ui/ui_art.h"
#include "content/ui/ui_templates.h"

#include "engine/platform/resources.h"
#include "engine/render/camera.h"
#include "engine/render/shapes.h"
#include "game/menus/msg_panel.h"
#include "game/state/interim_menu.h"
#include "game/menus/set_panel.h"
#include "game/state/main_root.h"
#include "game/texts/text_keys.h"

namespace content::scenes {

namespace {

using engine::ColorFromHex;

// Midday country: sky, clouds, green hills, a dirt track and the player's bike on show.
void BuildDayScenery(engine::GameObject& root) {
  engine::GameObject* camGo = engine::GameObject::Create("MenuCamera", &root.transform());
  camGo->tag = "MainCamera";
  camGo->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  auto* cam = camGo->AddComponent<engine::Camera>();
  // With an orthographic view the depths used below, from 60 down to 10, decide what covers what
  // and do not change sizes. The sky at z 60 is 70 units from the camera, well inside the far
  // plane of 200.
  cam->orthographic = true;
  cam->orthographicSize = 5.4f;
  cam->farClipPlane = 200.0f;
  cam->backgroundColor = ColorFromHex(0x6CC3F2);

  // Every layer spans 80 units while the view is 10.8 units high, so the side edges stay out of
  // sight even in very wide windows.
  const float L = -40.0f, R = 40.0f;
  auto sky = engine::Mesh::Create("MenuSky");
  engine::shapes::AddGradientRect(*sky, {L, -6.0f}, {R, 6.0f}, ColorFromHex(0xE4F6FF), ColorFromHex(0x4FA9E8));
  engine::shapes::AddCircle(*sky, {1.6f, 3.4f}, 0.72f, ColorFromHex(0xFFF6C8), 48, -0.1f);
  // The ring starts at 0.72, exactly where the sun's disc ends, so the two meet without a gap. The
  // small negative depths lift both off the gradient, which lies in the same mesh.
  engine::shapes::AddRing(*sky, {1.6f, 3.4f}, 0.72f, 1.0f, ColorFromHex(0xD2ECF7), 48, -0.05f);
  art::MeshObject("Sky", &root.transform(), sky, {0, 0, 60});

  auto clouds = engine::Mesh::Create("MenuClouds");
  // Kept clear of the title and the coin bar.
  const glm::vec3 puffs[] = {{-7.0f, 1.9f, 1.0f}, {-1.6f, 4.5f, 0.8f}, {4.2f, 2.3f, 1.0f}, {10.8f, 1.8f, 1.1f},
                             {-13.0f, 3.0f, 0.9f}, {13.5f, 3.7f, 0.8f}};
  // The z of a puff is not a depth: it goes to AddCloud as its own number, and the whole group
  // shares the depth of the one mesh. The white is slightly see-through, which is why this object
  // asks for alpha blending.
  for (const glm::vec3& p : puffs) art::AddCloud(*clouds, {p.x, p.y}, p.z, ColorFromHex(0xFFFFFF, 0.92f));
  art::MeshObject("Clouds", &root.transform(), clouds, {0, 0, 50}, engine::BlendMode::Alpha);

  auto far = engine::Mesh::Create("MenuFar");
  art::AddHill(*far, art::Crest(L, R, -0.6f, 1.8f, 11.0f, 0.4f), -8.0f, ColorFromHex(0x9DBCD8), ColorFromHex(0xB9D2E6));
  art::MeshObject("FarHills", &root.transform(), far, {0, 0, 40});

  auto mid = engine::Mesh::Create("MenuMid");
  art::AddHill(*mid, art::Crest(L, R, -2.0f, 1.1f, 7.5f, 1.9f), -8.0f, ColorFromHex(0x3F8A3A), ColorFromHex(0x69B552));
  art::MeshObject("MidHills", &root.transform(), mid, {0, 0, 30});

  // The track: a grassy top band over brown earth, nearly flat where the bike stands.
  const auto top = art::Crest(L, R, -3.3f, 0.25f, 14.0f, 0.2f);
  auto ground = engine::Mesh::Create("MenuGround");
  art::AddHill(*ground, top, -8.0f, ColorFromHex(0x5A3A22), ColorFromHex(0x7A5230));
  // The grass band follows the same points as the earth, and the bike's height is read from them
  // too, so a change to the crest moves all three together. The -0.01 keeps the band in front of
  // the earth.
  engine::shapes::AddPolyline(*ground, top, 0.32f, ColorFromHex(0x8CD35A), false, -0.01f);
  art::MeshObject("Ground", &root.transform(), ground, {0, 0, 20});

  const float bikeX = -4.2f;
  auto bike = engine::Mesh::Create("MenuBike");
  // The colours are matched by position, so reordering the fields of BikeColors would recolour the
  // bike without a compile error.
  const art::BikeColors colors{
      ColorFromHex(0x1C1C24), ColorFromHex(0xB8C0CC), ColorFromHex(0x30343E), ColorFromHex(0xFF7A2E),
      ColorFromHex(0x23232B), ColorFromHex(0x4A4E58), ColorFromHex(0x2C5FD6), ColorFromHex(0xF4F4F6),
      ColorFromHex(0x1E2A44),
  };
  art::AddBikeAndRider(*bike, {bikeX, art::HeightAt(top, bikeX) + 0.14f}, 1.7f, 4.0f, colors);
  // A soft shadow under the wheels grounds it.
  auto shadow = engine::Mesh::Create("MenuBikeShadow");
  // The shadow runs from x -6.2 to -2.2 and is 0.18 high, from 0.06 below the track to 0.12 above
  // it. The corner radius of 0.09 is half that height, which rounds the ends completely. Its depth
  // of 15 puts it over the ground at 20 and under the bike at 10.
  engine::shapes::AddRoundedRect(*shadow, {bikeX - 2.0f, art::HeightAt(top, bikeX) - 0.06f},
                                 {bikeX + 2.0f, art::HeightAt(top, bikeX) + 0.12f}, 0.09f, ColorFromHex(0x000000, 0.25f));
  art::MeshObject("BikeShadow", &root.transform(), shadow, {0, 0, 15}, engine::BlendMode::Alpha);
  art::MeshObject("Bike", &root.transform(), bike, {0, 0, 10});
}

void BuildInterimMenu(engine::GameObject& root) {
  BuildDayScenery(root);

  engine::GameObject* canvas = ui::MakeCanvas("Canvas", &root.transform());
  engine::GameObject& panel = ui::Fill("MainPanel", *canvas)->gameObject();
  auto* menu = panel.AddComponent<InterimMainMenu>();

  engine::RectTransform* title = ui::Rect("Title", panel, {0, 1}, {0, 1}, {0, 1}, {70, -50}, {900, 150});
  ui::TextLabel(title->gameObject(), "Text", "game.title", 120, engine::TextAnchor::MiddleLeft, ColorFromHex(0xFFFFFF),
                true, true);

  // Coin balance, top right.
  engine::RectTransform* coins = ui::Rect("CoinBar", panel, {1, 1}, {1, 1}, {1, 1}, {-60, -60}, {400, 110});
  ui::Panel(coins->gameObject(), ColorFromHex(0x17243F, 0.78f), 0.3f);
  engine::RectTransform* icon = ui::Rect("CoinIcon", coins->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0},
                                         {80, 80});
  content::ui::Img(icon->gameObject(), content::ui::art::Coin(), engine::Color(1.0f));
  // This rectangle stretches with the bar and gives up 140 of its width: in a bar of 400 it is 260
  // wide, and the shift of 50 makes it run from 120 to 380. That clears the icon, which ends at
  // 98, and leaves 20 free on the right.
  engine::RectTransform* amount = ui::Rect("CoinText", coins->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {50, 0},
                                           {-140, 0});
  menu->cointxt = ui::Label(amount->gameObject(), "Text", "0", 60, engine::TextAnchor::MiddleRight,
                            ColorFromHex(0xFFFFFF), true, false);

  // Play, bottom right, with the level it starts above it.
  engine::RectTransform* level = ui::Rect("LevelLabel", panel, {1, 0}, {1, 0}, {1, 0}, {-90, 300}, {560, 80});
  // The "1" is only the starting argument of the level text; the menu keeps the label so that it
  // can be changed.
  menu->levelTxt = ui::TextLabel(level->gameObject(), "Text", text_keys::kLevel, 54,
                                 engine::TextAnchor::MiddleCenter, ColorFromHex(0xFFFFFF), true, true, {"1"});
  menu->playBtn =
      ui::MakeButton(panel, "PlayBtn", "menu.play", ColorFromHex(0xFF7A2E), {1, 0}, {-90, 110}, {560, 180}, 96);
  menu->playBtn->navigation.focusPriority = 1;  // keys and pads start on Play, not on the gear

  // Settings, beside the coins; the panel itself lies over the whole menu.
  menu->setBtn = content::ui::MakeButton(panel, "SetBtn", {1, 1}, {-490, -60}, {110, 110},
                                         content::ui::IconStyle(ColorFromHex(0x17243F, 0.78f),
                                                                content::ui::art::GearIcon(), 76.0f, true),
                                         nullptr);
  // Built with the canvas as its parent, not the main panel, so it is a sibling of the menu and
  // can be shown or hidden on its own.
  menu->setPanel = &content::ui::BuildSetPanel(*canvas)->gameObject();

  // Races, beside Play: the lock screen counts the levels still to pass, then the match
  // screen finds the four riders.
  engine::GameObject& match = content::race::BuildMatchPanel(*canvas)->gameObject();
  // The match panel has to exist first, because the lock panel is given a pointer to it. The click
  // action keeps a Ref to the lock panel and looks it up on each click, so it does nothing to a
  // panel that is gone.
  const engine::Ref<engine::GameObject> lock(&content::race::BuildAIUnlockPanel(*canvas, &match)->gameObject());
  ui::MakeButton(panel, "RaceBtn", "match.race", ColorFromHex(0x8A4DEB), {1, 0}, {-690, 110}, {380, 180}, 80)
      ->onClick.AddListener([lock] {
        // A missing music manager costs only the click sound; the lock panel still opens.
        if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
        if (engine::GameObject* l = lock.Get()) l->SetActive(true);
      });

  // Why Play (or the level the game came back from) did not start: a notice across the
  // middle, off until there is one, gone after a few seconds.
  engine::RectTransform* notice = ui::Rect("NoticeMsg", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60},
                                           {1200, 150});
  ui::Panel(notice->gameObject(), ColorFromHex(0x17243F, 0.9f), 0.3f);
  auto* msg = notice->gameObject().AddComponent<MsgPanel>();
  msg->msgTxt = ui::Label(notice->gameObject(), "Text", "", 60, engine::TextAnchor::MiddleCenter,
                          ColorFromHex(0xFFFFFF), true, false);
  // Switched off only after the message label is connected, so whoever turns the notice on finds
  // it complete.
  notice->gameObject().SetActive(false);
  menu->noticePanel = msg;
}

}  // namespace

void RegisterSceneTemplates() { engine::Resources::RegisterTemplate(MainRoot::kMenuTemplate, BuildInterimMenu); }

}  // namespace content::scenes
