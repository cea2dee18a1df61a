/*
 * A new finish line claims the shared instance only when it is free.
 */
#include "game/state/finish.h"

Finish::Finish() {
  if (!instance) instance = this;
}
