/*
 * Polls the stored calendar every frame and switches three optional overlays to match; before a
 * day is counted the day reached is 0, so unclaimed cells show locked.
 */
#include "game/daily/day_grid.h"

#include "engine/core/game_object.h"
#include "game/daily/sign_in.h"

void DayGrid::Update() {
  const int reached = sign_in::WeekDay(sign_in::Counted());
  const bool claimed = sign_in::Claimed(dayNum);
  const bool passed = dayNum < reached;
  if (engine::GameObject* m = mask.Get()) m->SetActive(claimed || passed);
  if (engine::GameObject* g = GouHao.Get()) g->SetActive(claimed);
  if (engine::GameObject* l = Lock.Get()) l->SetActive(!claimed && dayNum > reached);
}
