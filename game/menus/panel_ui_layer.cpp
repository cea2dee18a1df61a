#include "game/menus/panel_ui_layer.h"

#include "engine/core/game_object.h"
#include "engine/render/render_service.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"

namespace {
constexpr float kMargin = 500.0f;
}

PanelUILayer::PanelUILayer() {
  AniDirDic = PositionsFor({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
}

std::map<AniDir, glm::vec2> PanelUILayer::PositionsFor(glm::vec2 screen) {
  return {
      {AniDir::Up, {0.0f, screen.y + kMargin}},
      {AniDir::Down, {0.0f, -screen.y - kMargin}},
      {AniDir::Left, {-screen.x - kMargin, 0.0f}},
      {AniDir::Right, {screen.x + kMargin, 0.0f}},
      {AniDir::Middle, {0.0f, 0.0f}},
  };
}

void PanelUILayer::Awake() { Init(); }

engine::RectTransform* PanelUILayer::panelRect() const { return GetComponent<engine::RectTransform>(); }

void PanelUILayer::Init() {
  engine::RectTransform* rect = panelRect();
  // Anchored positions are canvas units: under a scaled canvas the screen is measured in
  // them, or a small window would leave a full-screen panel peeking in at its start.
  if (rect) {
    if (const engine::Canvas* canvas = rect->rootCanvas()) AniDirDic = PositionsFor(canvas->size());
  }
  targetPos = AniDirDic[AniDir::Middle];
  startPos = AniDirDic[enter];
  endPos = AniDirDic[exit];
  if (rect) rect->anchoredPosition = startPos;
}

engine::TweenPtr PanelUILayer::Slide(glm::vec2 to, engine::Ease ease, std::function<void()> callback) {
  engine::RectTransform* rect = panelRect();
  if (!rect) {
    // Nothing to move; the panel still opens or closes.
    if (callback) callback();
    return nullptr;
  }
  // A slide replaces one still running: a close pressed mid-open must not be overtaken.
  engine::Tweens::Kill(rect);
  engine::TweenPtr tween = engine::DOAnchorPos(*rect, to, duration)->SetEase(ease)->SetUpdate(true);
  if (callback) tween->OnComplete(std::move(callback));
  return tween;
}

void PanelUILayer::OpenPanel() { OpenPanel(nullptr); }

void PanelUILayer::OpenPanel(std::function<void()> callback) {
  if (engine::RectTransform* rect = panelRect()) rect->anchoredPosition = startPos;
  Slide(targetPos, easeIn, std::move(callback));
}

void PanelUILayer::ClosePanel(std::function<void()> callback) { Slide(endPos, easeOut, std::move(callback)); }

void PanelUILayer::ClosePanel() { ClosePanel(nullptr); }
