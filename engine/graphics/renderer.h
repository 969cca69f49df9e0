// Renderer: the base of everything the back-end draws for a game object: whether it is drawn
// (enabled, on an active object), with which materials, with which property block on top, in
// which order within its render queue (sortingOrder: lower first, before distance), and where it
// is (world bounds). Nothing here draws.
//
// Materials: `sharedMaterial` is the material as assigned (an asset, usually shared with other
// renderers). `material` gives this renderer's own copy, made from the shared one on first use
// and owned by the renderer; from then on sharedMaterial reads that copy too. Assigning a
// shared material frees the copy, so code that means to put a material back later keeps
// sharedMaterial(), which makes no copy. A material made in code can be handed over with
// SetMaterial(std::unique_ptr), and the renderer owns it from then on.
//
// The renderers to draw (enabled, on active objects) are listed (ForEachEnabled): the back-end's
// render list takes them from there without walking the scenes. A renderer kind that overrides OnEnable or
// OnDisable calls the base's.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/material.h"
#include "engine/graphics/material_property_block.h"
#include "engine/math/bounds.h"

namespace engine {

class Renderer : public Behaviour {
  ENGINE_TYPE(Renderer, Behaviour)

 public:
  ~Renderer() override;

  /// Calls `visit(Renderer&)` for every renderer that is enabled on an active object, in no
  /// particular order. `visit` must not enable or disable renderers.
  template <class F>
  static void ForEachEnabled(F&& visit) {
    for (Renderer* renderer : EnabledList())
      visit(*renderer);
  }
  static size_t enabledCount() { return EnabledList().size(); }

  /// The world axis-aligned box of what is drawn: the local bounds through the transform.
  virtual Bounds bounds() const;
  /// The box in the object's own space; an empty box at the origin by default.
  virtual Bounds localBounds() const { return {}; }

  /// Slot 0; null when the renderer has no material.
  Material* sharedMaterial() const { return GetSharedMaterial(0); }
  void SetSharedMaterial(Material* material) { SetSharedMaterial(0, material); }
  std::vector<Material*> sharedMaterials() const;
  void SetSharedMaterials(const std::vector<Material*>& materials);
  Material* GetSharedMaterial(int index) const;
  void SetSharedMaterial(int index, Material* material);
  int materialCount() const { return static_cast<int>(shared_.size()); }

  /// This renderer's own copy of slot 0, made on first use; null without a material.
  Material* material() { return GetMaterial(0); }
  std::vector<Material*> materials();
  Material* GetMaterial(int index);
  /// Same as SetSharedMaterial: the renderer does not own it. Null clears the slot.
  void SetMaterial(Material* material) { SetSharedMaterial(0, material); }
  /// The renderer takes ownership; the material lives until replaced or the renderer is freed.
  void SetMaterial(std::unique_ptr<Material> material) { SetMaterial(0, std::move(material)); }
  void SetMaterial(int index, std::unique_ptr<Material> material);

  /// Copies the block's values (later changes to `block` need another call).
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void ClearPropertyBlock();
  /// Copies the values set on this renderer into `block` (cleared first).
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  bool HasPropertyBlock() const { return !block_.isEmpty(); }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }

  int32_t sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int32_t order) { sortingOrder_ = order; }

  /// Moves on at every change of the materials or the property block, for the back-end.
  uint64_t version() const { return version_; }

  template <class V>
  void Fields(V& v) {
    v("materials", shared_);
    v("sortingOrder", sortingOrder_);
  }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Renderer() = default;

 private:
  static const std::vector<Renderer*>& EnabledList();
  void EnsureSlot(int index);

  std::vector<Ref<Material>> shared_;
  // Parallel to shared_: the copies this renderer owns (null where it owns none).
  std::vector<std::unique_ptr<Material>> owned_;
  MaterialPropertyBlock block_;
  int32_t sortingOrder_ = 0;
  uint64_t version_ = 1;
  // Position in the enabled list while listed, else -1; removal swaps the last one in.
  ptrdiff_t enabledIndex_ = -1;
};

}  // namespace engine
