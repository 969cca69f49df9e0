// The UI's cost on this machine's GL (Mesa's software rasteriser through EGL, offscreen at
// 540x960): a canvas of 2,000 graphics (1,000 sliced images and 1,000 labels) with one graphic
// changed per frame, rebuilt and drawn, against clearing the same target only; a full rebuild of
// all 2,000 meshes (no drawing), against a plain loop writing the same number of quads into a
// vertex array. Counters: draw calls, graphics whose screen mesh was made again, vertices.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_vertex.h"

namespace ui_canvas_bench {

constexpr int kColumns = 40;
constexpr int kRows = 25;  // two graphics per cell

struct World {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::OffscreenRenderer> offscreen;
  std::unique_ptr<engine::Texture2D> texture;
  std::unique_ptr<engine::Sprite> sprite;
  std::vector<engine::ui::Image*> images;
  std::vector<engine::ui::Text*> texts;

  explicit World(bool withCanvas) {
    engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
    engine->scenes().CreateScene("Scenes/Bench");
    std::string error;
    offscreen = engine::OffscreenRenderer::Create(540, 960, &error);
    if (!offscreen || !withCanvas) return;
    texture = std::make_unique<engine::Texture2D>(32, 32);
    sprite = engine::Sprite::Create(texture.get(), {}, {0.5f, 0.5f}, 100.0f, {8, 8, 8, 8});
    auto& canvasObject = engine::GameObject::Create("Canvas");
    auto& canvasRect = *canvasObject.AddComponent<engine::ui::RectTransform>();
    canvasObject.AddComponent<engine::ui::Canvas>();
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        const engine::Vector2 cell{13.5f * column - 263.0f, 38.0f * row - 460.0f};
        images.push_back(&Add<engine::ui::Image>(canvasRect, cell, {12, 16}));
        images.back()->SetSprite(sprite.get());
        images.back()->SetType(engine::ui::Image::Type::Sliced);
        texts.push_back(&Add<engine::ui::Text>(canvasRect, {cell.x, cell.y + 18}, {13, 18}));
        texts.back()->SetFontSize(9);
        texts.back()->SetText(std::to_string(row * kColumns + column));
      }
  }

  template <class T>
  T& Add(engine::ui::RectTransform& parent, engine::Vector2 at, engine::Vector2 size) {
    auto& go = engine::GameObject::Create("Graphic", &parent.transform());
    auto& rt = *go.AddComponent<engine::ui::RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return *go.AddComponent<T>();
  }

  size_t Vertices() const {
    size_t n = 0;
    for (const auto* i : images)
      n += i->mesh().vertices.size();
    for (const auto* t : texts)
      n += t->mesh().vertices.size();
    return n;
  }
};

void Report(benchmark::State& state, const World& world) {
  const engine::RenderStats& stats = world.offscreen->stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["graphics"] = stats.uiGraphics;
  state.counters["prepared"] = stats.uiGraphicsPrepared;
  state.counters["vertices"] = static_cast<double>(world.Vertices());
}

void BM_ClearOnly(benchmark::State& state) {
  World world(false);
  if (!world.offscreen) return state.SkipWithError("no offscreen OpenGL context");
  for (auto _ : state)
    world.offscreen->Render();
}

void BM_Canvas2000GraphicsOneChangedPerFrame(benchmark::State& state) {
  World world(true);
  if (!world.offscreen) return state.SkipWithError("no offscreen OpenGL context");
  world.offscreen->Render();  // first build and uploads
  size_t frame = 0;
  for (auto _ : state) {
    ++frame;
    // Alternately a colour and a label change, each a different graphic.
    if (frame % 2)
      world.images[frame % world.images.size()]->SetColor({1.0f, (frame % 7) / 7.0f, 1.0f, 1.0f});
    else
      world.texts[frame % world.texts.size()]->SetText("#" + std::to_string(frame));
    world.offscreen->Render();  // brings the canvas up to date, then draws
  }
  Report(state, world);
}

void BM_Canvas2000GraphicsUnchanged(benchmark::State& state) {
  World world(true);
  if (!world.offscreen) return state.SkipWithError("no offscreen OpenGL context");
  world.offscreen->Render();
  for (auto _ : state)
    world.offscreen->Render();
  Report(state, world);
}

void BM_FullRebuildOf2000Graphics(benchmark::State& state) {
  World world(true);
  if (!world.offscreen) return state.SkipWithError("no offscreen OpenGL context");
  engine::ui::Canvas::ForceUpdateCanvases();
  for (auto _ : state) {
    for (auto* i : world.images)
      i->SetVerticesDirty();
    for (auto* t : world.texts)
      t->SetVerticesDirty();
    engine::ui::Canvas::ForceUpdateCanvases();
  }
  state.counters["vertices"] = static_cast<double>(world.Vertices());
}

// The floor: the same number of quads written by a plain loop, positions and UVs computed from
// a cell index, no layout, shaping, dirty tracking or effects.
void BM_PlainLoopBuildingTheSameQuads(benchmark::State& state) {
  World world(true);
  if (!world.offscreen) return state.SkipWithError("no offscreen OpenGL context");
  engine::ui::Canvas::ForceUpdateCanvases();
  const size_t quads = world.Vertices() / 4;
  std::vector<engine::ui::UIVertex> vertices(quads * 4);
  std::vector<uint32_t> indices(quads * 6);
  for (auto _ : state) {
    for (size_t q = 0; q < quads; ++q) {
      const float x = static_cast<float>(q % 97), y = static_cast<float>(q / 97);
      engine::ui::UIVertex* v = &vertices[q * 4];
      v[0] = {{x, y, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}};
      v[1] = {{x, y + 1, 0}, {255, 255, 255, 255}, {0, 1, 0, 0}};
      v[2] = {{x + 1, y + 1, 0}, {255, 255, 255, 255}, {1, 1, 0, 0}};
      v[3] = {{x + 1, y, 0}, {255, 255, 255, 255}, {1, 0, 0, 0}};
      const uint32_t base = static_cast<uint32_t>(q * 4);
      uint32_t* i = &indices[q * 6];
      i[0] = base;
      i[1] = base + 1;
      i[2] = base + 2;
      i[3] = base + 2;
      i[4] = base + 3;
      i[5] = base;
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
  state.counters["vertices"] = static_cast<double>(vertices.size());
}

BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canvas2000GraphicsOneChangedPerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canvas2000GraphicsUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRebuildOf2000Graphics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoopBuildingTheSameQuads)->Unit(benchmark::kMillisecond);

}  // namespace ui_canvas_bench
