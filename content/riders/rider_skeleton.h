#pragma once

// The rider's riding pose, in the bike frame's local units (the frame origin is on the
// ground line between the wheels; the assembly root's scale of 1.5 makes them world
// metres × 2/3). The hand, knee and foot sit on the bike's grip, tank and peg; the chest
// sits where the neutral pose's chest spring pulls it, so a rider at rest needs no force
// to stay put.

#include "content/riders/bike_model.h"

#include <glm/vec2.hpp>

#include <cmath>

namespace content::riders::skeleton {

inline constexpr glm::vec2 kHip{-0.28f, 1.36f};
inline constexpr glm::vec2 kShoulder{0.12f, 1.62f};
inline constexpr glm::vec2 kNeck{0.2f, 1.72f};
inline constexpr glm::vec2 kHeadCentre{0.32f, 1.95f};
inline constexpr glm::vec2 kElbow{0.28f, 1.4f};
inline constexpr glm::vec2 kHand = kHandlebarPoint;
inline constexpr glm::vec2 kKnee{0.17f, 1.02f};
inline constexpr glm::vec2 kFoot = kFootPegPoint;

// Frame points the rider is tied to besides the grip, knee and peg.
inline constexpr glm::vec2 kSeat = kSeatPoint;
// The bottom of the rider's seat on the torso, right under the hip: the hip rod runs from
// here to the seat point, so at its neutral length the rider sits on the saddle.
inline constexpr glm::vec2 kSitPoint{-0.3f, 1.16f};
// The neutral pose's chest anchor; the chest rope hangs from here.
inline constexpr glm::vec2 kChestAnchor{0.15f, 1.62f};
// Where the elbow rope hangs: straight below the elbow by the neutral rope length.
inline constexpr glm::vec2 kElbowAnchor{0.28f, 1.24f};
// The two head springs: one behind the head, one (moved by the poses) below the chin.
inline constexpr glm::vec2 kHeadAnchorBack{-0.15f, 1.95f};
inline constexpr glm::vec2 kHeadAnchorFront{0.406f, 1.426f};

// Thickness of each part, frame units.
inline constexpr float kTorsoWidth = 0.38f;
inline constexpr float kUpperArmWidth = 0.15f;
inline constexpr float kLowerArmWidth = 0.13f;
inline constexpr float kUpperLegWidth = 0.2f;
inline constexpr float kLowerLegWidth = 0.16f;
inline constexpr float kHeadRadius = 0.22f;
// The helmet: the crash sensor and the drawn shell.
inline constexpr float kHelmetRadius = 0.26f;

// A limb from `from` to `to`: its object sits at `from`, turned so local +x runs along it.
struct Segment {
  glm::vec2 from;
  glm::vec2 to;
  float Length() const { return std::hypot(to.x - from.x, to.y - from.y); }
  float AngleDegrees() const { return std::atan2(to.y - from.y, to.x - from.x) * 57.29577951308232f; }
};

inline constexpr Segment kTorsoSegment{kHip, kShoulder};
inline constexpr Segment kUpperArmSegment{kShoulder, kElbow};
inline constexpr Segment kLowerArmSegment{kElbow, kHand};
inline constexpr Segment kUpperLegSegment{kHip, kKnee};
inline constexpr Segment kLowerLegSegment{kKnee, kFoot};

}  // namespace content::riders::skeleton
