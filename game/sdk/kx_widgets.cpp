/*
 * Puts three small widgets (privacy, more games, cross promotion) on screen and handles their
 * clicks. Each show call in KxUtils hands a WidgetKind, a template and a slot to Show, which
 * checks the switches, removes the old widget and places a new one; the matching hide call empties
 * the slot. The templates at the end are built from code, and their buttons call back through
 * ClickOn to the component on the widget's root. RecommentIcon also swings itself every frame and
 * rests on a timer, while the ad components ask the ad manager for an ad when enabled.
 */
#include "game/sdk/kx_widgets.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/sdk/host/ad_art.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_timer.h"
#include "game/sdk/kx_utils.h"
#include "game/texts/localized_text.h"

namespace {

// Canvas units of the 1920×1080 reference screen, as the host's ads are.
constexpr glm::vec2 kWidgetSize{200.0f, 100.0f};
constexpr glm::vec2 kCrossPromotionSize{170.0f, 210.0f};

engine::RectTransform* RootRect(engine::GameObject& root, glm::vec2 size) {
  root.SetLayer(5);  // UI
  auto* r = root.AddComponent<engine::RectTransform>();
  // With both anchors on one point the rect does not stretch with its parent, so sizeDelta is its
  // full size.
  r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
  r->sizeDelta = size;
  return r;
}

// The handler keeps a Ref and looks the component up at click time, so a click that comes after
// the widget is gone does nothing. btnName is kept as a bare pointer and must outlive the handler;
// the callers here pass string literals.
template <class Widget>
std::function<void()> ClickOn(engine::GameObject& root, const char* btnName) {
  const engine::Ref<engine::GameObject> widget(&root);
  return [widget, btnName] {
    if (engine::GameObject* go = widget.Get()) {
      if (Widget* w = go->GetComponent<Widget>()) w->OnBtnClickListener(btnName);
    }
  };
}

}  // namespace

// --- Privacy and more games -----------------------------------------------------------------

void PrivacyWidget::OnBtnClickListener(std::string_view) { KxUtils::jumpPravicy(); }
void MoreGameWidget::OnBtnClickListener(std::string_view) { KxUtils::jumpMoreGame(); }

namespace {

using WidgetSlot = engine::Ref<engine::GameObject>;

// The texts and config key in which the widgets differ. The kinds below fill it by position and
// every field has the same type, so two swapped strings would still compile.
struct WidgetKind {
  const char* showLogTag;
  const char* configKey;
  const char* notShown;
  const char* noTemplate;
  const char* hideLine;
};

constexpr WidgetKind kPrivacy{"ShowPrivacyWidget #adParame=", "is_privacy", "warn:用户协议挂件组件不显示！",
                              "erro , 隐私协议挂件预制体不存在！", "隐藏隐私协议挂件！"};
constexpr WidgetKind kCrossPromotion{"showCrossPromotionWidget #adParame=", "is_cross_promotion",
                                     "warn:互推挂件组件不显示！", "erro , 互推挂件预制体不存在！", "隐藏互推挂件！"};
constexpr WidgetKind kMoreGames{"showMoreGamesWidget #adParame=", "is_more_game", "warn:更多游戏挂件组件不显示！",
                                "erro , 更多游戏挂件预制体不存在！", "warn:隐藏更多游戏挂件！"};

// Before the services are initialised the answer is a silent no; after that a switch that is off
// or absent also logs the kind's notShown line. The isShow... queries go through here too, so
// asking can log.
bool Allowed(const WidgetKind& kind) {
  if (!KxUtils::commonIsInit) return false;
  if (KxUtils::getConfigBooleanValue(kind.configKey, false)) return true;
  KxUtils::showLog(kind.notShown);
  return false;
}

void DestroyWidget(WidgetSlot& slot) {
  if (engine::GameObject* go = slot.Get()) {
    // Deactivated first, so the widget is out of sight whenever the destruction itself takes
    // effect.
    go->SetActive(false);
    engine::Destroy(go);
  }
  slot.Reset();
}

// Every check comes before the old widget is removed, so a refused call leaves the widget already
// on screen as it was. With openAd off nothing is even logged.
void Show(const WidgetKind& kind, const KxAdParame* param, const engine::TemplatePtr& prefab, WidgetSlot& slot) {
  if (!KxUtils::openAd) return;
  KxUtils::showLog(std::string(kind.showLogTag) + (param ? param->ToString() : "null"));
  if (!param) {
    KxUtils::showLog("erro , 传入节点的参数异常");
    return;
  }
  if (!Allowed(kind)) return;
  if (!prefab) {
    KxUtils::showLog(kind.noTemplate);
    return;
  }
  if (!engine::Runtime::CurrentOrNull()) return;
  KxAdParame placed = *param;
  if (!placed.parentTransform() && !engine::GameObject::Find("Canvas")) return;  // nowhere to put it
  // One slot holds one widget: showing again replaces the earlier one instead of stacking a second
  // over it.
  DestroyWidget(slot);
  engine::GameObject* go = engine::Runtime::Current().Instantiate(*prefab);
  KxUtils::setNodeTransform(go, placed);
  slot = go;
}

}  // namespace

void KxUtils::showPrivacyWidget(const KxAdParame& param) {
  // Without an instance the template is null, and Show logs noTemplate once its earlier checks
  // have passed.
  const engine::TemplatePtr prefab = instance ? instance->privacyWidgetPrefabs : nullptr;
  Show(kPrivacy, &param, prefab, _privacyWidget);
}

void KxUtils::showMoreGamesWidget(const KxAdParame& param) {
  const engine::TemplatePtr prefab = instance ? instance->moreGamesWidgetPrefabs : nullptr;
  Show(kMoreGames, &param, prefab, _moreGamesWidget);
}

void KxUtils::showCrossPromotionWidget(const KxAdParame& param) {
  // This template comes straight from code, so unlike the other two it needs no KxUtils instance.
  Show(kCrossPromotion, &param, kx_widget_templates::CrossPromotion(), _crossPromotionWidget);
  // The game it points at is the server's to say; without one a click only logs.
  if (engine::GameObject* go = _crossPromotionWidget.Get()) {
    // Reached even when Show refused, so an icon still up from an earlier call gets the current id
    // as well.
    if (auto* icon = go->GetComponent<RecommentIcon>()) icon->gameId = getConfigStrValue("cross_promotion_game_id", "");
  }
}

// The hide line is logged even when no widget is up; DestroyWidget accepts an empty slot.
void KxUtils::hideCrossPromotionWidget() {
  if (!openAd) return;
  showLog(kCrossPromotion.hideLine);
  DestroyWidget(_crossPromotionWidget);
}

bool KxUtils::isShowPrivacyWidget() { return Allowed(kPrivacy); }
bool KxUtils::isShowMoreGamesWidget() { return Allowed(kMoreGames); }

void KxUtils::hidePrivacyWidget() {
  if (!openAd) return;
  showLog(kPrivacy.hideLine);
  DestroyWidget(_privacyWidget);
}

void KxUtils::hideMoreGamesWidget() {
  if (!openAd) return;
  showLog(kMoreGames.hideLine);
  DestroyWidget(_moreGamesWidget);
}

void KxUtils::goMiniGame(std::string_view gameId) { showLog("跳转到小游戏 #gameId：" + std::string(gameId)); }

// --- Cross promotion ------------------------------------------------------------------------

// The title is set once the fields are in (an icon made from code gets them after it is
// added); gameTitle names a text of the tables, so it follows the player's language.
void RecommentIcon::Start() {
  if (engine::Text* t = txtTitle.Get(); t && !gameTitle.empty()) Localize(*t, gameTitle);
}

// BtnClose hides only the background and leaves the icon's own object active, so enabling the icon
// again brings the picture back.
void RecommentIcon::OnEnable() {
  if (engine::GameObject* bg = backGround.Get(); bg && !bg->activeSelf()) bg->SetActive(true);
}

// Steps by frame, not by elapsed time. With speed 2 and limit 3 the angle runs 0, -2, -4, turns,
// climbs to 4 and turns again: the test comes after the step, so the swing passes the limit by up
// to one step.
void RecommentIcon::Update() {
  if (isRotate) {
    if (dirZ == 1) {
      dir.z += ra_speed;
      if (dir.z > static_cast<float>(maxRotate)) dirZ = 0;
    } else {
      dir.z -= ra_speed;
      if (dir.z < -static_cast<float>(maxRotate)) {
        dirZ = 1;
        // Only the turn on the negative side counts, so after the first one each count is a full
        // swing there and back.
        count += 1;
      }
    }
    if (count > 5) {
      // Cleared in the same frame that starts the timer; otherwise each following frame would
      // start another one.
      isRotate = false;
      const engine::Ref<RecommentIcon> self(this);
      restTimer_ = KxTimer::SetTimeout(5, [self] {
        if (RecommentIcon* icon = self.Get()) {
          // The count must return to zero with the restart, or the next frame would find it above
          // 5 and rest again.
          icon->count = 0;
          icon->isRotate = true;
        }
      });
    }
  } else if (dir.z <= 0) {
    // A rest begins on the negative side, so the icon eases back upright, -4, -2, 0 with the
    // defaults, and the minimum stops it from passing zero.
    dir.z = std::min(dir.z + ra_speed, 0.0f);
  }
  if (engine::GameObject* bg = backGround.Get()) bg->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, dir.z));
}

void RecommentIcon::OnDestroy() {
  // Zero means that no rest was ever started.
  if (restTimer_) KxTimer::ClearTimer(restTimer_);
}

// The names compared here must match those the CrossPromotion template gives its buttons; other
// names are ignored. Without a gameId the click ends in an error line, before the analytics event
// is sent.
void RecommentIcon::OnBtnClickListener(std::string_view btnName) {
  if (btnName == "BtnClose") {
    if (engine::GameObject* bg = backGround.Get()) bg->SetActive(false);
    return;
  }
  if (btnName != "BtnDownLoad" && btnName != "BtnHideDownLoad") return;
  engine::Log::Info("点击了互推");
  if (gameId.empty()) {
    engine::Log::Error("未设置跳转小游戏的appID");
    return;
  }
  KxGameAnalytics::EventWithName("点击了互推");
  KxUtils::goMiniGame(gameId);
}

// --- Ads by activation ----------------------------------------------------------------------

void bannerad::OnEnable() { KxUtils::adManager->showBannerAd(pos); }
void bannerad::OnDisable() { KxUtils::adManager->hideBannerAd(); }
void insterad::OnEnable() { KxUtils::adManager->showIntersititialAd(pos); }

// --- Templates ------------------------------------------------------------------------------

namespace kx_widget_templates {

namespace {

// A tile button over the whole widget: the base, the face and its caption.
void Tile(engine::GameObject& root, const char* btnName, engine::Color color, std::string_view captionKey,
          std::function<void()> onClick) {
  ad_art::MakeButton(root, btnName, {0.5f, 0.5f}, {0.0f, 0.0f}, kWidgetSize, color, captionKey, 26, std::move(onClick));
}

}  // namespace

// The template is made on the first call and shared by later ones; the lambda builds the contents
// under whichever root it is given.
engine::TemplatePtr Privacy() {
  static const auto t = std::make_shared<engine::Template>("PrivacyWidget", [](engine::GameObject& root) {
    RootRect(root, kWidgetSize);
    root.AddComponent<PrivacyWidget>();
    Tile(root, "BtnPrivacy", engine::Color(0.20f, 0.45f, 0.85f, 1.0f), "sdk.widget.privacy",
         ClickOn<PrivacyWidget>(root, "BtnPrivacy"));
  });
  return t;
}

engine::TemplatePtr MoreGames() {
  static const auto t = std::make_shared<engine::Template>("MoreGameWidget", [](engine::GameObject& root) {
    RootRect(root, kWidgetSize);
    root.AddComponent<MoreGameWidget>();
    Tile(root, "BtnMoreGame", engine::Color(0.95f, 0.55f, 0.15f, 1.0f), "sdk.widget.more_games",
         ClickOn<MoreGameWidget>(root, "BtnMoreGame"));
  });
  return t;
}

engine::TemplatePtr CrossPromotion() {
  static const auto t = std::make_shared<engine::Template>("RecommentIcon", [](engine::GameObject& root) {
    RootRect(root, kCrossPromotionSize);
    // Everything visible hangs under this one object, so Update tilts the whole icon and BtnClose
    // hides all of it by touching only the background.
    engine::GameObject& bg = ad_art::Fill("BackGround", root)->gameObject();
    ad_art::Rounded(bg, engine::Color(0.10f, 0.12f, 0.20f, 0.92f));
    // The art ends and the title begins at 0.42 of the height, so the two numbers have to change
    // together.
    engine::GameObject& art = ad_art::Rect("Art", bg, {0, 0.42f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -16})->gameObject();
    ad_art::Poster(art, 3);
    engine::GameObject& title = ad_art::Rect("TxtTitle", bg, {0, 0.24f}, {1, 0.42f}, {0.5f, 0.5f}, {0, 0}, {-8, 0})->gameObject();
    auto* text = title.AddComponent<engine::Text>();
    text->fontSize = 20;  // "Rampline 专业版" and "Rampline Pro" both fit the tile
    text->color = engine::Color(1.0f);
    text->alignment = engine::TextAnchor::MiddleCenter;
    // The caption takes no pointer hits, so it cannot block what lies beneath it.
    text->raycastTarget = false;
    auto* icon = root.AddComponent<RecommentIcon>();
    // Without this reference the icon would neither tilt nor close, since both skip a missing
    // background.
    icon->backGround = &bg;
    icon->txtTitle = text;
    icon->gameTitle = "sdk.cross_promotion.title";
    ad_art::MakeButton(bg, "BtnDownLoad", {0.5f, 0.0f}, {0, 26}, {140, 40}, engine::Color(0.2f, 0.7f, 0.3f, 1.0f),
                       "sdk.cross_promotion.play", 22, ClickOn<RecommentIcon>(root, "BtnDownLoad"));
    ad_art::MakeButton(bg, "BtnClose", {1, 1}, {-4, -4}, {36, 36}, engine::Color(0.05f, 0.06f, 0.1f, 0.8f), "sdk.close_x",
                       22, ClickOn<RecommentIcon>(root, "BtnClose"));
  });
  return t;
}

}  // namespace kx_widget_templates
