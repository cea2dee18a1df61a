// Shown texts follow the language: labels, the language-specific objects and skins, and
// every text the game's templates carry.
#include "../hud/hud_fixture.h"

#include "content/scenes/scenes.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/text.h"
#include "game/menus/language_localization.h"
#include "game/flow/main_root.h"
#include "game/texts/language_setting.h"
#include "game/texts/localized_text.h"
#include "game/texts/texts.h"

#include <set>

namespace {

using engine::GameObject;

class LocalizedTextTest : public LevelUiTest {
 protected:
  // Gives the object a RectTransform, as the interface components added to it expect. Without a
  // parent it becomes a root object.
  GameObject* UiObject(const char* name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    go->AddComponent<engine::RectTransform>();
    return go;
  }
  // Returns a marker with the path when there is no text, so a wrong path shows up as a readable
  // mismatch and not as a null pointer access.
  static std::string TextAt(const std::string& path) {
    auto* t = Get<engine::Text>(path);
    return t ? t->text : "<no text at " + path + ">";
  }
};

// A label writes its text at once when it is set up or given a new key. A language switch is only
// picked up in the next frame, or on activation if the label was hidden meanwhile.
TEST_F(LocalizedTextTest, ALabelShowsItsKeyAndFollowsTheLanguageFromTheNextFrame) {
  BootServices();
  GameObject* go = UiObject("Label");
  auto* text = go->AddComponent<engine::Text>();
  LocalizedText& label = Localize(*text, "common.level", {"12"});
  EXPECT_EQ(text->text, "第12关") << "shown at once";

  SetLanguage(Language::English);
  EXPECT_EQ(text->text, "第12关") << "nothing changes before the frame";
  Frames(1);
  EXPECT_EQ(text->text, "LEVEL 12");

  // No frame runs between this and the check, so Set itself redraws the label.
  label.Set("common.level", {"13"});
  EXPECT_EQ(text->text, "LEVEL 13");
  // Switched while hidden: it shows the new language the moment it is shown again.
  go->SetActive(false);
  // Sets the flag directly and not through SetLanguage. The label must therefore find the change
  // by looking at the current language, not by being told of it.
  GlobalValuesManager::isEnglish = false;
  Frames(1);
  go->SetActive(true);
  EXPECT_EQ(text->text, "第13关");
}

TEST_F(LocalizedTextTest, AnOpenHudAndPausePanelRedrawInTheNewLanguage) {
  Level(4);
  Go();
  Tap(kHud + "/StopBtn");
  // Gives the pause panel time to open after the tap.
  Frames(15);
  ASSERT_TRUE(Shown(kCanvas + "/StopPanel"));
  EXPECT_EQ(TextAt(kHud + "/Level/LevelTxt"), "第4关");
  EXPECT_EQ(TextAt(kHud + "/Brake/Caption/Text"), "刹车");
  EXPECT_EQ(TextAt(kCanvas + "/StopPanel/Card/Header/Title/Text"), "暂停");

  SetLanguage(Language::English);  // the game is paused: time stands, the texts do not
  Frames(1);
  EXPECT_EQ(TextAt(kHud + "/Level/LevelTxt"), "LEVEL 4");
  EXPECT_EQ(TextAt(kHud + "/Brake/Caption/Text"), "BRAKE");
  EXPECT_EQ(TextAt(kHud + "/SpeedUp/Caption/Text"), "GAS");
  EXPECT_EQ(TextAt(kCanvas + "/StopPanel/Card/Header/Title/Text"), "PAUSED");
  EXPECT_EQ(TextAt(kCanvas + "/StopPanel/Card/CloseBtn/Caption/Text"), "RESUME");
  // Hidden pieces take the language when they show.
  EXPECT_EQ(TextAt(kCanvas + "/RevivePanel/Card/Header/Title/Text"), "翻车了！");
  // Without a frame in between, it is the activation itself that has to redraw the title.
  Find(kCanvas + "/RevivePanel")->SetActive(true);
  EXPECT_EQ(TextAt(kCanvas + "/RevivePanel/Card/Header/Title/Text"), "CRASHED!");
}

TEST_F(LocalizedTextTest, LanguageSpecificObjectsAndSkinsFollowASwitch) {
  BootServices();
  GameObject* root = UiObject("Localised");
  auto* lang = root->AddComponent<LanguageLocalization>();
  GameObject* cn = UiObject("CN", root);
  GameObject* en = UiObject("EN", root);
  // Each list holds the objects to show in one language; those of the other list are switched off.
  lang->CNobjs = {cn};
  lang->ENobjs = {en};
  GameObject* anim = UiObject("Anim", root);
  auto* skeleton = anim->AddComponent<engine::SkeletonGraphic>();
  // The skins carry no data, because only their names are compared.
  skeleton->AddSkin("en", nullptr);
  skeleton->AddSkin("cn", nullptr);
  skeleton->AddAnimation("idle", 2.0f);
  skeleton->SetAnimation(0, "idle", true);
  anim->AddComponent<SkeletonLanguageLocalization>();
  Frames(1);
  EXPECT_TRUE(cn->activeSelf());
  EXPECT_FALSE(en->activeSelf());
  EXPECT_EQ(skeleton->skin(), "cn");

  // Moves the two-second loop to its middle. Had the skin change left the animation running, its
  // time would be just over 1.0 after the switch, so a value under 0.1 shows a restart.
  skeleton->Advance(1.0f);
  SetLanguage(Language::English);
  Frames(1);
  EXPECT_FALSE(cn->activeSelf());
  EXPECT_TRUE(en->activeSelf());
  EXPECT_EQ(skeleton->skin(), "en");
  ASSERT_NE(skeleton->GetCurrent(0), nullptr);
  EXPECT_LT(skeleton->GetCurrent(0)->trackTime, 0.1f) << "started over in the new skin";
  SetLanguage(Language::Chinese);
  Frames(1);
  EXPECT_TRUE(cn->activeSelf());
  EXPECT_EQ(skeleton->skin(), "cn");
}

// Whether a text holds words (Latin letters or CJK) rather than numbers and signs only.
bool HasWords(const std::string& text) {
  // Works on code points because a Chinese character takes several bytes in UTF-8. The range
  // 0x3400 to 0x9FFF covers the common CJK ideographs. "+50" has no words, while "x2" has one
  // because of its letter.
  for (const char32_t c : engine::DecodeUtf8(text)) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x3400 && c <= 0x9FFF)) return true;
  }
  return false;
}

// Collects the keys of all labels under the three roots, checks that each text with words has a
// label beside it, and then looks up each key in both tables.
TEST_F(LocalizedTextTest, EveryTextTheTemplatesShowComesFromBothTablesAndNoneIsWrittenInline) {
  BootServices();
  content::scenes::RegisterSceneTemplates();
  // The level's canvas (HUD, countdown, pause, revive, banner, progress, results), the
  // menu with its settings, and the loading screen.
  std::vector<GameObject*> roots = {Instantiate(LevelConfig::LEVEL_ROOT_PATH), Instantiate(MainRoot::kMenuTemplate)};
  content::scenes::BuildLoadingScreen();
  // The loading screen is built straight into the scene and not returned, so it is found by its
  // name.
  roots.push_back(GameObject::Find("LoadingScreen"));
  Frames(1);

  const auto english = Texts::Table(Language::English);
  const auto chinese = Texts::Table(Language::Chinese);
  // Both tables are dereferenced below, so the test has to stop here if either is absent.
  ASSERT_TRUE(english && chinese);
  std::set<std::string> keys;
  int texts = 0;
  for (GameObject* root : roots) {
    ASSERT_NE(root, nullptr);
    // Inactive objects are included because most panels of the level start hidden, and their texts
    // need keys just as much.
    for (auto* l : root->GetComponentsInChildren<LocalizedText>(/*includeInactive=*/true)) {
      EXPECT_FALSE(l->key.empty()) << l->gameObject().Path();
      keys.insert(l->key);
    }
    for (auto* t : root->GetComponentsInChildren<engine::Text>(/*includeInactive=*/true)) {
      ++texts;
      // Texts of digits and signs only read the same in both languages and need no key.
      if (HasWords(t->text)) {
        EXPECT_NE(t->GetComponent<LocalizedText>(), nullptr)
            << t->gameObject().Path() << " shows \"" << t->text << "\" without a key";
      }
    }
  }
  // These lower bounds keep the test from passing on nothing: if the templates came up empty, the
  // loops above would find no fault.
  EXPECT_GT(keys.size(), 25u);
  EXPECT_GT(texts, 40);
  for (const std::string& key : keys) {
    EXPECT_TRUE(english->Has(key)) << key << " in Texts/en";
    EXPECT_TRUE(chinese->Has(key)) << key << " in Texts/zh";
  }
}

}  // namespace
