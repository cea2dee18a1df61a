#pragma once

// The collision matrix between riders. Riders never touch one another: each bike and its
// rider are held together by joints, a rider thrown off must fall clear of its own bike
// instead of coming to rest on the seat, and five riders start a race side by side and
// must be able to pass one another on a track they cannot steer along. So the player's
// layer (9) and the AI layer (8) ignore themselves and each other; both still meet the
// ground, the level objects and the trigger zones (checkpoints, the finish line).
//
// The matrix belongs to the runtime's physics world; every assembly sets it when it wakes.
void ConfigureRiderCollisions();
