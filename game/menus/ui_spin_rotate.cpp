/*
 * Rotates the object 3 degrees each frame, so a full turn takes 120 frames.
 */
#include "game/menus/ui_spin_rotate.h"

#include "engine/core/game_object.h"

void UISpinRotate::Update() { transform().Rotate(glm::vec3(0.0f, 0.0f, -1.0f), kDegreesPerFrame); }
