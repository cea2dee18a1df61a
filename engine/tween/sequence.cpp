/*
 * Builds a timeline of tweens and callbacks and plays it by moving one cursor along it. Each
 * building call first checks that the sequence may still change, then records an item with its
 * start and span in a list kept sorted by start. During play, Apply turns eased progress into a
 * timeline time and walks the items between the cursor and that time, giving each child a time
 * local to itself. User code can run inside a walk, so each walk carries the generation read
 * before it began and stops once that is no longer alive.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// NaN fails the first comparison, so it is refused along with negative and infinite values; 0 is
// accepted.
bool IsTime(float seconds) { return seconds >= 0.0f && !std::isinf(seconds); }

// An eased timeline time carries float rounding; what sits within this of it counts as reached.
constexpr double kReach = kTweenTimeEpsilon;

}  // namespace

Sequence::Sequence() : Tween(0.0f) {
  isSequence_ = true;
  // A timeline plays at an even pace unless asked otherwise; its parts bring their own eases.
  ease_ = Ease::Linear;
}

// --- Building ----------------------------------------------------------------------------

bool Sequence::CanChange(const char* what) const {
  if (!active_) {
    Log::Warningf("tween: {} on a dead sequence ignored", what);
    return false;
  }
  if (started_) {
    Log::Errorf("tween: {} ignored: the sequence has already started playing", what);
    return false;
  }
  // The parent recorded this sequence's span when it adopted it, so growing now would leave the
  // parent's timeline out of step.
  if (nested_) {
    Log::Errorf("tween: {} ignored: the sequence belongs to another sequence, which has already placed it", what);
    return false;
  }
  return true;
}

// Runs before Adopt, which modifies the tween, so a refused call leaves both the tween and the
// timeline as they were.
bool Sequence::Accepts(const TweenPtr& tween, const char* what) const {
  if (!CanChange(what)) return false;
  if (!tween) {
    Log::Errorf("tween: {} of an empty tween handle ignored", what);
    return false;
  }
  // Longer cycles are stopped by nested_: once B sits in A, CanChange lets B take nothing more, A
  // included.
  if (tween.get() == this) {
    Log::Errorf("tween: {} ignored: a sequence cannot contain itself", what);
    return false;
  }
  if (!tween->active_) {
    Log::Errorf("tween: {} ignored: the tween has been killed", what);
    return false;
  }
  if (tween->nested_) {
    Log::Errorf("tween: {} ignored: the tween already belongs to a sequence", what);
    return false;
  }
  if (tween->started_) {
    Log::Errorf("tween: {} ignored: the tween has already started playing on its own", what);
    return false;
  }
  return true;
}

Sequence::Item Sequence::Adopt(const TweenPtr& tween) {
  // Has to come before Span() below, since the span decides where later items go and an endless
  // tween has no finite length.
  if (tween->loops_ < 0) {
    Log::Warning("tween: an endless tween placed in a sequence plays one loop");
    tween->loops_ = 1;
  }
  tween->nested_ = true;
  Item item;
  item.tween = tween;
  item.span = tween->Span();
  return item;
}

void Sequence::Place(Item item) {
  // upper_bound lands after equal starts, which keeps placement order: with starts 0, 1, 1, 2 a
  // new item at 1 goes in at index 3.
  const auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                                   [](double start, const Item& other) { return start < other.start; });
  duration_ = std::max(duration_, item.start + item.span);
  items_.insert(at, std::move(item));
}

// For items starting at 0 only. They go ahead of others that also start at 0, where Place would
// put them behind.
void Sequence::PlaceFirst(Item item) {
  duration_ = std::max(duration_, item.start + item.span);
  items_.insert(items_.begin(), std::move(item));
}

// An equal shift keeps the list sorted. lastPlaced_ is left alone, so callers set it themselves.
void Sequence::ShiftAll(double seconds) {
  for (Item& item : items_) item.start += seconds;
  duration_ += seconds;
}

// Appending tweens of 2 s and 1 s to an empty sequence gives starts 0 and 2 and a length of 3; a
// Join then starts at 2.
SequencePtr Sequence::Append(const TweenPtr& tween) {
  if (!Accepts(tween, "Append")) return TypedSelf();
  Item item = Adopt(tween);
  item.start = duration_;
  lastPlaced_ = item.start;
  Place(std::move(item));
  return TypedSelf();
}

SequencePtr Sequence::Prepend(const TweenPtr& tween) {
  if (!Accepts(tween, "Prepend")) return TypedSelf();
  Item item = Adopt(tween);
  // Opens the gap before the item goes in: items at 0 and 2 with length 3 and a new span of 1
  // become 1 and 3 with length 4.
  ShiftAll(item.span);
  item.start = 0.0;
  lastPlaced_ = 0.0;
  PlaceFirst(std::move(item));
  return TypedSelf();
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
  if (!Accepts(tween, "Join")) return TypedSelf();
  Item item = Adopt(tween);
  // lastPlaced_ stays unchanged, so several Joins in a row share one start.
  item.start = lastPlaced_;
  Place(std::move(item));
  return TypedSelf();
}

SequencePtr Sequence::Insert(float atSeconds, const TweenPtr& tween) {
  if (!IsTime(atSeconds)) {
    Log::Errorf("tween: Insert at {} s ignored: not a time on the timeline", atSeconds);
    return TypedSelf();
  }
  if (!Accepts(tween, "Insert")) return TypedSelf();
  Item item = Adopt(tween);
  item.start = atSeconds;
  lastPlaced_ = item.start;
  Place(std::move(item));
  return TypedSelf();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  if (!CanChange("AppendInterval")) return TypedSelf();
  if (!IsTime(seconds)) {
    Log::Errorf("tween: AppendInterval of {} s ignored: not a length of time", seconds);
    return TypedSelf();
  }
  // Set to the start of the interval, not its end: after a 1 s interval on a 3 s timeline, Join
  // places at 3 and Append at 4.
  lastPlaced_ = duration_;
  duration_ += seconds;
  return TypedSelf();
}

SequencePtr Sequence::PrependInterval(float seconds) {
  if (!CanChange("PrependInterval")) return TypedSelf();
  if (!IsTime(seconds)) {
    Log::Errorf("tween: PrependInterval of {} s ignored: not a length of time", seconds);
    return TypedSelf();
  }
  ShiftAll(seconds);
  lastPlaced_ = 0.0;
  return TypedSelf();
}

SequencePtr Sequence::AppendCallback(TweenCallback fn) {
  if (!CanChange("AppendCallback")) return TypedSelf();
  Item item;
  item.callback = std::make_shared<const TweenCallback>(std::move(fn));
  // The span stays 0, so the next Append gets the same start and is sorted behind this callback.
  item.start = duration_;
  lastPlaced_ = item.start;
  Place(std::move(item));
  return TypedSelf();
}

SequencePtr Sequence::PrependCallback(TweenCallback fn) {
  if (!CanChange("PrependCallback")) return TypedSelf();
  Item item;
  item.callback = std::make_shared<const TweenCallback>(std::move(fn));
  lastPlaced_ = 0.0;
  PlaceFirst(std::move(item));
  return TypedSelf();
}

SequencePtr Sequence::InsertCallback(float atSeconds, TweenCallback fn) {
  if (!IsTime(atSeconds)) {
    Log::Errorf("tween: InsertCallback at {} s ignored: not a time on the timeline", atSeconds);
    return TypedSelf();
  }
  if (!CanChange("InsertCallback")) return TypedSelf();
  Item item;
  item.callback = std::make_shared<const TweenCallback>(std::move(fn));
  item.start = atSeconds;
  lastPlaced_ = item.start;
  Place(std::move(item));
  return TypedSelf();
}

// --- Playing -----------------------------------------------------------------------------

void Sequence::Apply(double eased, int increments, bool forward, bool nestedCallbacks) {
  (void)increments;  // a timeline cannot add itself to itself; Incremental plays as Restart
  const std::uint32_t generation = generation_;
  const double to = eased * duration_;
  if (!forward) {
    // On a fresh pass nothing has been played yet, so there is nothing to take back.
    if (!fresh_ && to <= cursor_) DriveBackward(cursor_, to, generation);
    return;
  }
  if (fresh_) {
    // Cleared before the walk so that a callback which makes the pass fresh again is not
    // overwritten.
    fresh_ = false;
    // Starting below 0 makes callbacks placed at 0 count as newly crossed; starting from a cursor
    // of 0 would skip them.
    DriveForward(-1.0, to, nestedCallbacks, generation);
  } else if (to > cursor_) {
    DriveForward(cursor_, to, nestedCallbacks, generation);
  } else if (to < cursor_) {
    // Eases such as Back and Elastic move the timeline backwards for a while.
    DriveBackward(cursor_, to, generation);
  }
}

void Sequence::OnLoopStart(int loop) {
  if (loopType_ == LoopType::Yoyo) {
    // The backwards pass already brought everything to its start.
    if (loop % 2 == 0) fresh_ = true;
    return;
  }
  // Brings the children back to their starts, without callbacks, before the next forward pass.
  DriveBackward(cursor_, 0.0, generation_);
  if (active_) fresh_ = true;
}

void Sequence::DriveForward(double from, double to, bool callbacks, std::uint32_t generation) {
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    // The list is sorted by start, so nothing further on can be due either.
    if (item.start > to + kReach) break;
    if (item.callback) {
      // A callback fires when its start lies after `from` and up to `to`. With one at 1.0, a step
      // from 0.5 to 1.0 fires it and the next step from 1.0 does not.
      if (item.start > from + kReach) {
        // Moving the cursor first means a callback that restarts or completes the
        // sequence does not see itself as still due.
        cursor_ = item.start;
        if (callbacks) {
          // OnDied resets item.callback, so this copy keeps the function alive while it runs.
          const auto keep = item.callback;
          (*keep)();
          if (!Alive(generation)) return;
        }
      }
      continue;
    }
    if (item.lost || item.start + item.span < from) continue;
    const TweenPtr child = item.tween;
    // For a child at 2 with span 1, a time of 2.25 gives 0.25 and a time of 5 gives 1, so a long
    // step still finishes it.
    child->SeekFromParent(std::clamp(to - item.start, 0.0, item.span), true, callbacks);
    if (!Alive(generation)) return;
    if (!child->active_) item.lost = true;
  }
  cursor_ = to;
}

void Sequence::DriveBackward(double from, double to, std::uint32_t generation) {
  // Latest start first, so where two children drive the same value, the earlier one writes last
  // and its start value remains.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.callback || item.lost) continue;
    // Leaves out children not yet reached and those that end before `to`. Going from 3 to 1, a
    // child at 0 with span 0.5 stays finished, while one at 2 returns to its start.
    if (item.start > from + kReach || item.start + item.span < to) continue;
    const TweenPtr child = item.tween;
    child->SeekFromParent(std::clamp(to - item.start, 0.0, item.span), false, false);
    if (!Alive(generation)) return;
    if (!child->active_) item.lost = true;
  }
  cursor_ = to;
}

void Sequence::OnDied() {
  // The items stay: a nested call may still be running inside one of them.
  for (Item& item : items_) {
    if (item.tween) item.tween->Die(false);
    item.callback.reset();
  }
}

}  // namespace engine
