#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/hierarchy_listener.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_registry_private.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"

ENGINE_REGISTER_TYPE(engine::ui::Canvas, "Engine.UI.Canvas")

namespace engine::ui {

namespace {
struct CanvasEvents {
  TypedEvent<> willRender;
};
}  // namespace

CanvasRegistry& CanvasRegistry::Get() {
  return Engine::Current()->Service<CanvasRegistry>([] {
    auto registry = std::make_shared<CanvasRegistry>();
    CanvasRegistry* self = registry.get();
    // Last in the frame, after destruction and scene loads: the canvases drawn are up to date.
    registry->hook_ = Engine::Current()->AddPreRenderHook([self] { self->Update(); });
    SetHierarchyListener(&CanvasRegistry::OnHierarchyChanged);
    return registry;
  });
}

CanvasRegistry::~CanvasRegistry() = default;  // the engine's hooks end with the engine

namespace {

/// Whether the canvas update reaches `object`'s rect: rects all the way up to a root canvas.
bool UnderRootCanvas(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (!o->GetComponent<RectTransform>()) return false;
    if (auto* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas())
      return true;
  }
  return false;
}

}  // namespace

void CanvasRegistry::OnHierarchyChanged(GameObject& changed) {
  Engine* engine = Engine::Current();
  // Hidden ones too: a walk from a parent switched on later stops where rects did not change.
  if (!engine || !engine->FindService<CanvasRegistry>() || !UnderRootCanvas(changed)) return;
  if (auto* rt = changed.GetComponent<RectTransform>()) rt->UpdateSubtree();
}

void CanvasRegistry::Add(Canvas& canvas) {
  // Each enable takes a new number, so a canvas switched off and on again moves behind its equals
  // in this order and draws after them.
  canvas.enableOrder_ = nextOrder_++;
  canvases_.emplace_back(canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) {
  // Also sweeps out references whose canvas is gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> CanvasRegistry::Canvases() {
  std::vector<Canvas*> live;
  for (const auto& c : canvases_)
    if (Canvas* canvas = c.Get()) live.push_back(canvas);
  return live;
}

void CanvasRegistry::Update() {
  for (Canvas* canvas : Canvases()) {
    if (!canvas->isRootCanvas()) continue;
    if (auto* scaler = canvas->gameObject().GetComponent<CanvasScaler>()) scaler->Handle();
    if (!canvas->FitRootToScreen()) continue;
    if (auto* rt = canvas->rectTransform()) rt->UpdateSubtree();
  }
  LayoutGroup::CheckChildrenChanged();
  CanvasUpdateRegistry::PerformUpdate();
  Canvas::willRenderCanvases().Invoke();
}

// A nested canvas reports the mode of its topmost enabled canvas; its own setting is ignored.
RenderMode Canvas::renderMode() const {
  const Canvas* root = this;
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (Canvas* c = Of(*p)) root = c;
  return root->renderMode_;
}

int Canvas::sortingOrder() const {
  if (overrideSorting_ || isRootCanvas()) return sortingOrder_;
  // Recurses once at most, since the canvas returned is itself a root.
  return const_cast<Canvas*>(this)->rootCanvas().sortingOrder();
}

float Canvas::scaleFactor() const {
  if (isRootCanvas()) return scaleFactor_;
  return const_cast<Canvas*>(this)->rootCanvas().scaleFactor();
}

void Canvas::SetScaleFactor(float value) {
  if (value <= 0.0f) return;  // a canvas scaled to nothing or mirrored cannot be laid out
  scaleFactor_ = value;
  // A nested or disabled canvas only stores the factor; it takes effect when the canvas is fitted
  // as a root.
  if (isRootCanvas() && isActiveAndEnabled()) {
    FitRootToScreen();
    if (auto* rt = rectTransform()) rt->UpdateSubtree();
  }
}

// The walk starts at the parent, so the canvas's own enabled state plays no part.
bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (Of(*p)) return false;
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (Canvas* c = Of(*p)) root = c;
  return *root;
}

Rect Canvas::pixelRect() const {
  const Vector2 screen = UIScreen::size();
  return {0.0f, 0.0f, screen.x, screen.y};
}

Canvas* Canvas::Of(const GameObject& object) {
  // A disabled canvas is passed over and the search goes on above it.
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Canvas*> Canvas::InDrawOrder() {
  if (!Engine::Current()) return {};
  std::vector<Canvas*> all = CanvasRegistry::Get().Canvases();
  std::vector<Canvas*> sorting;  // roots and overriding canvases, each heading its group
  for (Canvas* c : all)
    if (c->isRootCanvas() || c->overrideSorting()) sorting.push_back(c);
  std::stable_sort(sorting.begin(), sorting.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->enableOrder_ < b->enableOrder_;
  });
  std::vector<Canvas*> ordered;
  for (Canvas* head : sorting) {
    ordered.push_back(head);
    // Nested canvases that follow their head's order, in hierarchy order.
    for (Canvas* c : head->gameObject().GetComponentsInChildren<Canvas>()) {
      if (c == head || !c->isActiveAndEnabled() || c->overrideSorting()) continue;
      // Climbs to the canvas that heads c's group: the first one that overrides sorting, or else
      // the root. If root A holds an overriding B and B holds C, A's search also finds C, but the
      // climb stops at B, so C is listed once, under B.
      Canvas* h = c;
      for (GameObject* p = c->gameObject().parent(); p && !(h->overrideSorting()); p = p->parent())
        if (Canvas* above = Of(*p)) h = above;
      if (h == head) ordered.push_back(c);
    }
  }
  return ordered;
}

void Canvas::ForceUpdateCanvases() {
  if (Engine::Current()) CanvasRegistry::Get().Update();
}

TypedEvent<>& Canvas::willRenderCanvases() {
  return Engine::Current()
      ->Service<CanvasEvents>([] { return std::make_shared<CanvasEvents>(); })
      .willRender;
}

void Canvas::OnEnable() {
  CanvasRegistry::Get().Add(*this);
  if (isRootCanvas()) {
    FitRootToScreen();
    // Objects may have joined its tree while it was off, out of any canvas's sight.
    if (auto* rt = rectTransform()) rt->UpdateWholeSubtree();
  }
  for (auto* b : gameObject().GetComponentsInChildren<UIBehaviour>())
    if (b != this && b->isActiveAndEnabled()) b->OnCanvasHierarchyChanged();
}

void Canvas::OnDisable() {
  CanvasRegistry::Get().Remove(*this);
  for (auto* b : gameObject().GetComponentsInChildren<UIBehaviour>())
    if (b != this && b->isActiveAndEnabled()) b->OnCanvasHierarchyChanged();
}

bool Canvas::FitRootToScreen() {
  RectTransform* rt = rectTransform();
  if (!rt || renderMode_ == RenderMode::WorldSpace) return false;
  const Vector2 screen = UIScreen::size();
  const float s = scaleFactor_;
  const Vector2 size{screen.x / s, screen.y / s};
  const Vector2 centre{screen.x / 2.0f, screen.y / 2.0f};
  // A rect moved by other code (its localPosition) is taken back before it is compared.
  rt->AdoptMovedTransform();
  // Exact compares (Vector2's == allows a little): any change moves the rects below.
  auto same = [](const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; };
  const bool changed = !rt->visited_ || !same(rt->anchorMin_, Vector2::zero) ||
                       !same(rt->anchorMax_, Vector2::zero) || !same(rt->pivot_, {0.5f, 0.5f}) ||
                       !same(rt->sizeDelta_, size) || !same(rt->anchoredPosition_, centre);
  // The caller brings the subtree up to date once.
  rt->anchorMin_ = Vector2::zero;
  rt->anchorMax_ = Vector2::zero;
  rt->pivot_ = {0.5f, 0.5f};
  rt->sizeDelta_ = size;
  rt->anchoredPosition_ = centre;
  Transform& t = transform();
  const Vector3 scale{s, s, s};
  if (Vector3(t.localScale) != scale) t.localScale = scale;
  return changed;
}

}  // namespace engine::ui
