#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One animation playing on a track of a SkeletonGraphic.
struct TrackEntry {
  int trackIndex = 0;
  std::string animationName;
  bool loop = false;
  float duration = 0.0f;   ///< seconds of the animation
  float trackTime = 0.0f;  ///< seconds played, scaled by timeScale
  float timeScale = 1.0f;
  int completedLoops = 0;
  bool IsComplete() const { return trackTime >= duration; }
};

/// Stands in for a skeletal-animation UI character: named animations with durations,
/// tracks playing them (looping or once) at a time scale, a complete callback, and skins
/// ("en", "cn") that pick which sprite it shows.
class SkeletonGraphic final : public Graphic {
 public:
  /// Multiplies the speed of every track.
  float timeScale = 1.0f;
  bool freeze = false;
  /// Called each time a track reaches the end of its animation (every loop when looping).
  std::function<void(const TrackEntry&)> onComplete;

  void AddAnimation(std::string name, float durationSeconds);
  bool HasAnimation(std::string_view name) const;
  /// A skin and the picture it shows (may be null: draws nothing).
  void AddSkin(std::string name, std::shared_ptr<Sprite> look);
  /// False (and a warning) for an unknown skin.
  bool SetSkin(std::string_view name);
  const std::string& skin() const { return skin_; }

  /// Starts `name` on `track`, replacing what played there; null for an unknown animation.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  /// What plays on `track`; null when nothing does.
  TrackEntry* GetCurrent(int track = 0);
  void ClearTrack(int track);
  /// Advances every track by `seconds` (Update calls it with the frame's time).
  void Advance(float seconds);

  void PopulateMesh(UiMeshBuilder& builder) override;

 protected:
  void Update() override;

 private:
  struct Anim {
    std::string name;
    float duration;
  };
  struct Skin {
    std::string name;
    std::shared_ptr<Sprite> look;
  };
  std::vector<Anim> animations_;
  std::vector<Skin> skins_;
  std::string skin_;
  std::vector<std::unique_ptr<TrackEntry>> tracks_;
};

}  // namespace engine
