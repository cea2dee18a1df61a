#include "game/race/ai/enemy_control.h"
