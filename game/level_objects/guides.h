#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Animator;
class Canvas;
class Collider2D;
class ComponentRegistry;
class GameObject;
class Image;
class RectTransform;
class Transform;
struct UiMaterial;
}  // namespace engine

// The tutorial guides: a level trigger that freezes the game and opens an overlay that
// darkens the screen except for a hole around the button to press, with a pointer sliding
// onto it. Pressing lean forward takes the overlay away and lets time run again.
//
// The overlay's image draws with a "UI/HoleMask" material. Its parameters are in canvas
// units, measured from the canvas centre with y up: "_Center" the hole's middle,
// "_SliderX" / "_SliderY" the rectangle's half extents, "_Slider" the circle's radius.
// "_Canvas" tells the renderer where those units sit on the window (see GuideController).

enum class GuideType : std::int32_t { Rect = 0, Circle = 1 };
enum class TranslateType : std::int32_t { Direct = 0, Slow = 1 };

// What the rectangle and the circle share: where the hole is and how it glides there.
class GuideBase : public engine::Component {
 public:
  std::shared_ptr<engine::UiMaterial> material;
  glm::vec3 center{0.0f};
  engine::Ref<engine::RectTransform> target;
  // Bottom-left, top-left, top-right, bottom-right of the target, canvas units.
  std::array<glm::vec3, 4> targetCorners{};
  float scaleTimer = 0.0f;
  float scaleTime = 0.0f;
  bool isScaling = false;
  glm::vec3 startCenter{0.0f};
  float centerTimer = 0.0f;
  float centerTime = 0.0f;
  bool isMoving = false;

  // The material's "_Center", or the origin without a material.
  glm::vec3 Center() const;
  virtual void Guide(engine::Canvas* canvas, engine::RectTransform* target, TranslateType translateType, float time);
  virtual void Guide(engine::Canvas* canvas, engine::RectTransform* target, float scale, float time,
                     TranslateType translateType, float moveTime);
  // A window point (what the UI's world corners are here) in the canvas's own units.
  static glm::vec2 WorldToScreenPoint(engine::Canvas& canvas, glm::vec2 world);

 protected:
  void Update() override;
  // The scaling ended this frame: the shape puts its size on the target's at once.
  bool scaleEnded_ = false;
  // Half the target's width and height, from the corners.
  glm::vec2 HalfExtents() const;
  void SetFloat(const char* key, float value);
};

class RectGuide final : public GuideBase {
 public:
  float width = 0.0f;
  float height = 0.0f;
  float scaleWidth = 0.0f;
  float scaleHeight = 0.0f;

  using GuideBase::Guide;
  void Guide(engine::Canvas* canvas, engine::RectTransform* target, TranslateType translateType, float time) override;
  void Guide(engine::Canvas* canvas, engine::RectTransform* target, float scale, float time,
             TranslateType translateType, float moveTime) override;

 protected:
  void Update() override;
};

class CircleGuide final : public GuideBase {
 public:
  float r = 0.0f;
  float scaleR = 0.0f;

  void Guide(engine::Canvas* canvas, engine::RectTransform* target, TranslateType translateType, float time) override;
  void Guide(engine::Canvas* canvas, engine::RectTransform* target, float scale, float time,
             TranslateType translateType, float moveTime) override;

 protected:
  void Update() override;
};

// Drives the overlay image: picks the hole material, hands the placement to the shape, and
// is the overlay's hit test, so touches inside the hole reach the button under it and all
// others are swallowed.
class GuideController final : public engine::Component, public engine::ICanvasRaycastFilter {
 public:
  engine::Ref<CircleGuide> circleGuide;
  engine::Ref<RectGuide> rectGuide;
  std::shared_ptr<engine::UiMaterial> rectMat;
  std::shared_ptr<engine::UiMaterial> circleMat;
  engine::Ref<engine::Image> mask;
  engine::Ref<engine::RectTransform> target;
  GuideType guideType = GuideType::Rect;

  void Guide(engine::RectTransform* target, GuideType guideType);
  void Guide(engine::Canvas* canvas, engine::RectTransform* target, GuideType guideType, TranslateType translateType,
             float time);
  void Guide(engine::Canvas* canvas, engine::RectTransform* target, GuideType guideType, float scale, float time,
             TranslateType translateType, float moveTime);
  glm::vec3 Center() const;
  bool IsRaycastLocationValid(glm::vec2 screenPos) const override;
  // False when the object has no image to draw the overlay with.
  bool usable() const { return usable_; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  bool Ready();
  void PlaceOnWindow();
  engine::Ref<engine::Canvas> canvas_;
  bool awake_ = false;
  bool usable_ = false;
};

// The overlay panel. Placed once, when it first shows; every time it shows, time stops.
class GuidePanel final : public engine::Component {
 public:
  engine::Ref<GuideController> guideController;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::GameObject> showBtn;
  // Which hole the panel cuts (a rectangle unless the template asks for a circle).
  GuideType guideType = GuideType::Rect;
  // How much bigger the button shows while the guide is up. The rectangle's hole is twice
  // the button; a round button fills the circle's hole (its half diagonal) at √2.
  float showBtnScale = kShowBtnScale;

  static constexpr float kShowBtnScale = 2.0f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

// The level's trigger: the player arriving freezes the game and opens the panel; the lean
// forward control closes it again. Answered once, it never stops time again.
class GuidePoint final : public engine::Component {
 public:
  bool hasTouch = false;
  engine::Ref<engine::GameObject> GuidePanel_;
  // Level documents cannot point into the level's UI, so the point finds its panel on the
  // level canvas by name ("Canvas/<panelName>") when it is not set.
  std::string panelName = "GuidePanel";

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::GameObject* Panel();
  bool shown_ = false;
};

// The pointer: slides to its end mark on the unscaled clock (the game is frozen meanwhile),
// then starts its tapping animation.
class GuideAni final : public engine::Component {
 public:
  glm::vec2 endPos{0.0f};
  engine::Ref<engine::RectTransform> endPosTr;
  engine::Ref<engine::Animator> aniMator;

  static constexpr float kSlideSeconds = 1.5f;

  void ChangeAni();

 protected:
  void Awake() override;
};

// Describes GuidePoint for level documents.
void RegisterGuideComponents(engine::ComponentRegistry& registry);
