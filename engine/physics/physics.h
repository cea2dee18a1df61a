#pragma once

// Everything game code needs from the 2D physics layer.

#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/chain_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "engine/physics/wheel_joint2d.h"
