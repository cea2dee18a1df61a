#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {

class GameObject;
class Selectable;
class Texture;
class UiDrawList;
class UiService;

/// The four ways keys, a d-pad or a stick move the focus.
enum class MoveDirection { Left, Right, Up, Down };

/// How the focus ring looks. Sizes in canvas units, scaled with the focused selectable's canvas.
struct FocusRingStyle {
  Color color = ColorFromHex(0xFFD23F);
  /// A dark edge round the ring, so it shows on light panels as well as on dark ones.
  Color edge = ColorFromHex(0x1B2233, 0.7f);
  float thickness = 11.0f;
  /// Between the selectable's rect and the ring.
  float padding = 14.0f;
  float cornerRadius = 30.0f;
};

/// Keyboard and pad navigation over a runtime's UI: which selectable has the focus, moving
/// it by direction, pressing it (submit) and backing out (cancel), and the ring drawn round
/// it.
///
/// Focus goes only where a pointer could go: a selectable is *reachable* when it is active,
/// interactable, not Navigation::Mode::None, its centre is on screen and a tap there would
/// land on it (on it or a child) rather than on something drawn over it. So a panel opened
/// over the menu takes the focus for itself without any bookkeeping, and a panel sliding in
/// gets it once it is there. When the focused selectable stops being reachable, one now in
/// its place takes over (the other half of an on/off switch); otherwise the focus is chosen
/// afresh: highest Navigation::focusPriority, then reading order.
///
/// The ring shows once keys or a pad are in use (a move, submit or cancel) and hides when a
/// pointer goes down, so touch players never see it. A move while it is hidden only shows it.
///
/// Owned by UiService, which refreshes it each frame after the pointer events and draws the
/// ring over every canvas.
class UiNavigation final {
 public:
  explicit UiNavigation(UiService& ui) : ui_(ui) {}
  UiNavigation(const UiNavigation&) = delete;
  UiNavigation& operator=(const UiNavigation&) = delete;

  /// The current runtime's navigation; null when it has no UI.
  static UiNavigation* current();

  /// The focused selectable; null when nothing reachable can take focus.
  Selectable* focused() const;
  /// Focuses `s` when it is reachable now; false otherwise.
  bool Select(Selectable* s);
  /// Moves the focus to the nearest reachable selectable in `dir` (an explicit neighbour
  /// first). True when the focus moved, or when the ring was hidden and is now shown.
  bool Move(MoveDirection dir);
  /// Presses the focused selectable (ISubmitHandler); true when something handled it.
  bool Submit();
  /// Sends back to the focused selectable and up its parents (ICancelHandler); true when
  /// something handled it.
  bool Cancel();

  bool ringVisible() const { return ringVisible_; }
  /// Shows or hides the ring without moving anything (a game that knows the player is on
  /// keys, a screenshot).
  void SetRingVisible(bool visible) { ringVisible_ = visible; }
  FocusRingStyle ringStyle;

  /// Every selectable the focus could go to now, in reading order (top row first).
  std::vector<Selectable*> Reachable() const;
  /// Whether `s` could take the focus now (see the class comment).
  bool IsReachable(const Selectable& s) const;
  /// Where a raycast decides whether `s` is reachable: its centre on screen, or nothing when
  /// the cheap checks (alive, enabled, interactable, on an enabled canvas, on screen) fail.
  std::optional<glm::vec2> ReachCentre(const Selectable& s) const;
  /// Window coordinates of the ring's outer edge round the focused selectable: x, y (top
  /// left), width, height. Zero size when there is no ring to draw.
  glm::vec4 RingRect() const;

  /// UiService, each frame after the pointer events: a pointer press hides the ring; a
  /// focus that is no longer reachable is chosen afresh.
  void Refresh(const std::vector<PointerEvent>& frameEvents);
  /// UiService, after the canvases: appends the ring.
  void DrawRing(UiDrawList& list);

 private:
  Selectable* ChooseDefault() const;
  Selectable* Neighbour(const Selectable& from, MoveDirection dir) const;
  std::shared_ptr<Texture> FrameTexture(int cornerPixels, int thicknessPixels);

  UiService& ui_;
  Ref<Selectable> focused_;
  // Screen centre of the focus when it was last seen reachable.
  std::optional<glm::vec2> lastCentre_;
  bool ringVisible_ = false;
  std::map<std::pair<int, int>, std::shared_ptr<Texture>> frames_;
};

}  // namespace engine
