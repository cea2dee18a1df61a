/*
 * Builds the placement record of an ad request and renders it as a log line or as JSON. The other
 * constructors delegate to the default one, so the screen size is captured however a record is
 * made. The parent is kept as its game object and converted to and from a transform at the edges.
 */
#include "game/sdk/kx_ad_parame.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/render_service.h"

KxAdParame::KxAdParame() : winSizeWidth(engine::Screen::width()), winSizeHeight(engine::Screen::height()) {}

KxAdParame::KxAdParame(int location_, bool isTimeRefresh_) : KxAdParame() {
  location = location_;
  isTimeRefresh = isTimeRefresh_;
}

KxAdParame::KxAdParame(engine::Transform* parent_, float left_, float top_, float right_, float bottom_, float scale_)
    : KxAdParame() {
  SetParent(parent_);
  left = left_;
  top = top_;
  right = right_;
  bottom = bottom_;
  scale = scale_;
}

// Resolved anew on each call, so callers must expect null when no parent is set or it is gone.
engine::Transform* KxAdParame::parentTransform() const {
  engine::GameObject* go = parent.Get();
  return go ? &go->transform() : nullptr;
}

void KxAdParame::SetParent(engine::Transform* t) { parent = t ? &t->gameObject() : nullptr; }

std::string KxAdParame::ToString() const {
  const engine::GameObject* p = parent.Get();
  return fmt::format("adParame: #location={}  #parent={} #left={} #top={} #right={} #bottom={} #scale={}", location,
                     p ? p->name : std::string(), left, top, right, bottom, scale);
}

namespace {

// 0.8f sent as 0.8, not as the 0.800000011920929 its double widening would print.
double Tidy(float f) {
  // fmt prints the shortest decimal that identifies the float, and that text is read back as a
  // double.
  const std::string text = fmt::format("{}", f);
  double d = f;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

}  // namespace

KxJson KxAdParame::ToJson() const {
  KxJson j = KxJson::object();
  j["location"] = location;
  j["isTimeRefresh"] = isTimeRefresh;
  // Null whatever the parent is; only margins, scale and screen size describe the placement here.
  j["parent"] = nullptr;
  j["left"] = Tidy(left);
  j["top"] = Tidy(top);
  j["right"] = Tidy(right);
  j["bottom"] = Tidy(bottom);
  j["scale"] = Tidy(scale);
  j["winSizeWidth"] = winSizeWidth;
  j["winSizeHeight"] = winSizeHeight;
  return j;
}
