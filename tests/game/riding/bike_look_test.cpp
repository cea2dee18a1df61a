#include "tests/game/riding/bike_fixture.h"

#include "content/riders/bike_art.h"
#include "engine/platform/window.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/render_service.h"

#include <cstdlib>
#include <filesystem>

// The five garage bikes drawn side by side, as a player sees them in a level. Set
// RAMPLINE_SCREENSHOT_DIR to keep the picture.
TEST_F(BikeTest, TheFiveBikesAreTellApartAtAGlance) {
  constexpr int kWidth = 1500;
  constexpr int kHeight = 400;
  engine::WindowOptions wo;
  wo.width = kWidth;
  wo.height = kHeight;
  wo.headless = true;
  wo.paceFrames = false;
  std::string error;
  auto window = engine::Window::Create(wo, &error);
  if (!window) GTEST_SKIP() << "no offscreen GL: " << error;
  auto& render = rt->GetService<engine::RenderService>();
  ASSERT_TRUE(render.AttachWindow(*window));

  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->transform().SetPosition({12.0f, 1.6f, -20.0f});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 4.0f;
  camera->backgroundColor = engine::ColorFromHex(0x9FD3F2);

  std::vector<Bike*> bikes;
  for (int k = 0; k < 5; ++k) {
    Rider(k * 6.0f, 0.0f, k);
    // Held still where they stand: this is about looks.
    for (auto* b : root->GetComponentsInChildren<engine::Rigidbody2D>()) b->SetBodyType(engine::RigidbodyType2D::Kinematic);
    bikes.push_back(bike);
  }
  Frames(2);
  engine::Bitmap shot;
  render.RequestCapture([&](const engine::Bitmap& b) { shot = b; });
  Frames(1);
  ASSERT_GT(shot.width, 0);
  if (const char* dir = std::getenv("RAMPLINE_SCREENSHOT_DIR")) {
    std::filesystem::create_directories(dir);
    engine::WritePng(shot, (std::filesystem::path(dir) / "garage_bikes.png").string());
  }

  // Each bike's own paint shows in its own slot, and nowhere near the others' slots.
  const float scale = static_cast<float>(shot.width) / kWidth;
  // A pixel of bike k's paint lies on the shading run from its dark to its light tone; the
  // black superbike is told by its gold trim instead (black is every bike's tyres).
  auto onPaint = [](glm::vec4 pixel, int k) {
    const auto& look = content::riders::art::LookOf(k);
    const glm::vec3 a(k == 4 ? look.accent : look.paintDark), b(k == 4 ? look.accent : look.paint), p(pixel);
    const float t = glm::clamp(glm::dot(p - a, b - a) / std::max(1e-6f, glm::dot(b - a, b - a)), 0.0f, 1.0f);
    return glm::length(p - (a + (b - a) * t)) < 0.05f;
  };
  for (int k = 0; k < 5; ++k) {
    for (int slot = 0; slot < 5; ++slot) {
      int hits = 0;
      const glm::vec3 centre = bikes[slot]->transform().position() + glm::vec3(0.0f, 1.6f, 0.0f);
      const glm::vec3 sp = camera->WorldToScreenPoint(centre);
      for (int dy = -60; dy <= 60; dy += 3) {
        for (int dx = -120; dx <= 120; dx += 3) {
          const int x = static_cast<int>((sp.x + dx) * scale);
          const int y = static_cast<int>((sp.y + dy) * scale);
          if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && onPaint(shot.GetPixel(x, y), k)) ++hits;
        }
      }
      if (slot == k) {
        EXPECT_GT(hits, 8) << "bike " << k + 1 << " shows too little of its paint";
      } else {
        EXPECT_LT(hits, 3) << "bike " << k + 1 << "'s paint on bike " << slot + 1;
      }
    }
  }
  render.DetachWindow();
}
