#pragma once

// The five garage bikes drawn from code: flat shaded shapes in frame-local units (the frame
// origin on the ground line between the wheels, +x forward). Each bike is three meshes: the
// frame and bodywork, the front wheel and the back wheel (wheel meshes are centred on the
// axle and turn with the wheel).

#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>
#include <string>

namespace content::riders::art {

struct BikeLook {
  std::string name;
  engine::Color paint;      // tank and bodywork
  engine::Color paintDark;  // shaded side of the paint
  engine::Color accent;     // stripes, number plates, trim
  engine::Color frame;      // tubes and fork
  engine::Color seat;
  engine::Color rim;
  engine::Color tyre;
  engine::Color metal;      // engine, exhaust
};

// Garage bike k (0-based) as the garage sells it.
const BikeLook& LookOf(int k);

std::shared_ptr<engine::Mesh> FrameMesh(int k);
std::shared_ptr<engine::Mesh> WheelMesh(int k, bool front);
// The swing arm from the pivot towards -x, one length for every model.
std::shared_ptr<engine::Mesh> SwingArmMesh();

// One opaque vertex-coloured material for every bike part, so the bikes batch.
const std::shared_ptr<engine::Material>& BikeMaterial();

}  // namespace content::riders::art
