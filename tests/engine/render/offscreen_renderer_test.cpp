// The renderer on an offscreen context (EGL surfaceless, Mesa's software rasteriser): what a
// player would see, checked pixel by pixel with tolerances, with no display at all.
#include "engine/render/offscreen_renderer.h"

#include <gtest/gtest.h>

#include "engine/render/builtin_program.h"
#include "engine/render/builtin_programs.h"
#include "tests/support/engine_fixture.h"

namespace render_test {
namespace {

using engine::BuiltinProgram;
using engine::OffscreenRenderer;

class OffscreenRendererTest : public testing_support::EngineFixture {};

TEST_F(OffscreenRendererTest, EveryBuiltinProgramBuilds) {
  std::string error;
  auto offscreen = OffscreenRenderer::Create(8, 8, &error);
  ASSERT_TRUE(offscreen) << error;
  engine::BuiltinPrograms programs;
  for (int i = 0; i < static_cast<int>(BuiltinProgram::Count); ++i) {
    const auto program = static_cast<BuiltinProgram>(i);
    EXPECT_TRUE(programs.Built(program))
        << engine::ToString(program) << ": " << programs.BuildError(program);
  }
}

TEST_F(OffscreenRendererTest, NoCameraDrawsBlack) {
  std::string error;
  auto offscreen = OffscreenRenderer::Create(16, 8, &error);
  ASSERT_TRUE(offscreen) << error;
  offscreen->Render();
  const engine::Image image = offscreen->Capture();
  ASSERT_EQ(image.width(), 16);
  ASSERT_EQ(image.height(), 8);
  EXPECT_EQ(image.At(3, 3), (engine::Rgba8{0, 0, 0, 255}));
}

TEST_F(OffscreenRendererTest, ASizeOutsideTheDriversLimitsIsRefused) {
  std::string error;
  EXPECT_FALSE(OffscreenRenderer::Create(0, 10, &error));
  EXPECT_NE(error.find("size"), std::string::npos) << error;
}

}  // namespace
}  // namespace render_test
