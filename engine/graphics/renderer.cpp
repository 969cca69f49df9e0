/*
 * Keeps a renderer's material slots, its property block and its place in the engine's list of
 * enabled renderers. OnEnable and OnDisable maintain that list, which EnabledList hands to the
 * header's iteration. Each slot pairs a reference in shared_ with an optional copy in owned_, and
 * reads prefer the copy. Changes to materials or the block through these methods move version_ on.
 */
#include "engine/graphics/renderer.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

ENGINE_REGISTER_TYPE(engine::Renderer, "Engine.Renderer")

namespace engine {
namespace {

// The enabled renderers of the running engine. A renderer leaves the list in OnDisable, which
// runs before it is freed, so the list never holds a dangling renderer.
struct EnabledRenderers {
  std::vector<Renderer*> list;
};

// With `create` false the service is only looked up, so counting or disabling renderers does not
// bring a list into being.
std::vector<Renderer*>* Enabled(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  if (!create) {
    auto* found = engine->FindService<EnabledRenderers>();
    return found ? &found->list : nullptr;
  }
  return &engine->Service<EnabledRenderers>([] { return std::make_shared<EnabledRenderers>(); })
              .list;
}

}  // namespace

Renderer::~Renderer() = default;

const std::vector<Renderer*>& Renderer::EnabledList() {
  static const std::vector<Renderer*> kNone;
  const std::vector<Renderer*>* list = Enabled(false);
  return list ? *list : kNone;
}

void Renderer::OnEnable() {
  std::vector<Renderer*>* list = Enabled(true);
  // An index of 0 or more means already listed; a second entry would make the renderer be visited
  // twice.
  if (!list || enabledIndex_ >= 0) return;
  enabledIndex_ = static_cast<ptrdiff_t>(list->size());
  list->push_back(this);
}

void Renderer::OnDisable() {
  std::vector<Renderer*>* list = Enabled(false);
  if (!list || enabledIndex_ < 0) return;
  const auto index = static_cast<size_t>(enabledIndex_);
  if (index < list->size() && (*list)[index] == this) {
    // Removal takes constant time: with A, B, C listed, disabling A moves C to index 0 and leaves
    // C, B. C's stored index must follow, or its own removal would miss it. If this renderer is
    // itself the last, the reset to -1 below still has the final word.
    Renderer* last = list->back();
    (*list)[index] = last;
    last->enabledIndex_ = enabledIndex_;
    list->pop_back();
  }
  enabledIndex_ = -1;
}

Bounds Renderer::bounds() const {
  return localBounds().TransformedBy(transformNode().localToWorld());
}

// Grows the slots and never shrinks them. owned_ is checked separately because Fields hands out
// shared_ alone, which can leave it longer than owned_.
void Renderer::EnsureSlot(int index) {
  if (index < 0) return;
  const auto needed = static_cast<size_t>(index) + 1;
  if (shared_.size() < needed) shared_.resize(needed);
  if (owned_.size() < shared_.size()) owned_.resize(shared_.size());
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (int i = 0; i < materialCount(); ++i)
    out.push_back(GetSharedMaterial(i));
  return out;
}

// Replaces the whole list, so the slot count becomes that of `materials`. Copies not carried over
// are freed when owned_ is replaced.
void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  std::vector<Ref<Material>> shared;
  std::vector<std::unique_ptr<Material>> owned(materials.size());
  for (size_t i = 0; i < materials.size(); ++i) {
    shared.emplace_back(materials[i]);
    // An owned copy assigned back to its own slot stays owned.
    if (i < owned_.size() && owned_[i] && owned_[i].get() == materials[i])
      owned[i] = std::move(owned_[i]);
  }
  shared_ = std::move(shared);
  owned_ = std::move(owned);
  ++version_;
}

Material* Renderer::GetSharedMaterial(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= shared_.size()) return nullptr;
  // owned_ may be shorter than shared_, so its size is checked before the slot is read.
  if (static_cast<size_t>(index) < owned_.size() && owned_[static_cast<size_t>(index)])
    return owned_[static_cast<size_t>(index)].get();
  return shared_[static_cast<size_t>(index)].Get();
}

void Renderer::SetSharedMaterial(int index, Material* material) {
  if (index < 0) return;
  EnsureSlot(index);
  const auto i = static_cast<size_t>(index);
  // Assigning the slot's own copy must stop here, since the reset below would free the very
  // material being assigned.
  if (owned_[i] && owned_[i].get() == material) return;
  owned_[i].reset();
  shared_[i] = material;
  ++version_;
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (int i = 0; i < materialCount(); ++i)
    out.push_back(GetMaterial(i));
  return out;
}

// Unlike the setters, this does not add slots: an index beyond the list gives null. The first call
// on a filled slot copies the material and moves version_ on; later calls return the same copy.
Material* Renderer::GetMaterial(int index) {
  if (index < 0 || static_cast<size_t>(index) >= shared_.size()) return nullptr;
  EnsureSlot(index);
  const auto i = static_cast<size_t>(index);
  if (owned_[i]) return owned_[i].get();
  Material* source = shared_[i].Get();
  if (!source) return nullptr;
  auto copy = std::make_unique<Material>(*source);
  copy->SetName(source->name() + " (Instance)");
  owned_[i] = std::move(copy);
  shared_[i] = owned_[i].get();
  ++version_;
  return owned_[i].get();
}

void Renderer::SetMaterial(int index, std::unique_ptr<Material> material) {
  if (index < 0) return;
  EnsureSlot(index);
  const auto i = static_cast<size_t>(index);
  // The reference is taken before the move, which leaves `material` null. A null material empties
  // the slot but keeps it in the count.
  shared_[i] = material.get();
  owned_[i] = std::move(material);
  ++version_;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  block_ = block;
  ++version_;
}

void Renderer::ClearPropertyBlock() {
  block_.Clear();
  ++version_;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
  block = block_;
}

}  // namespace engine
