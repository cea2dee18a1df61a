/*
 * Floats a message upward and switches it off at the top. ShowMsg activates the object, Update
 * moves it, and the deactivation brings OnDisable, which resets the height for the next showing.
 * From 0 to 300 at 500 units per second takes 0.6 s.
 */
#include "game/menus/video_msg.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

void VideoMsg::Awake() {
  if (!rect) rect = GetComponent<engine::RectTransform>();
}

void VideoMsg::ShowMsg(std::string_view msg, bool isEnglish) {
  if (engine::Text* t = (isEnglish ? msg_en : msg_cn).Get()) t->text = std::string(msg);
  gameObject().SetActive(true);
}

void VideoMsg::Update() {
  engine::RectTransform* r = rect.Get();
  if (!r) return;
  r->anchoredPosition.y += kRiseSpeed * engine::Time::deltaTime();
  engine::Log::Infof("{}", r->anchoredPosition.y);
  if (r->anchoredPosition.y >= kTopY) gameObject().SetActive(false);
}

void VideoMsg::OnDisable() {
  // Without this the next message would start at the top and vanish after one update.
  if (engine::RectTransform* r = rect.Get()) r->anchoredPosition = {0.0f, 0.0f};
}
