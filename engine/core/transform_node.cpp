/*
 * Gives nodes their pooled memory and recomposes world matrices on demand, ancestors before
 * descendants.
 */
#include "engine/core/transform_node.h"

#include "engine/core/slab_pool_private.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Only a tag that selects the pool, so it needs no definition.
struct TransformNodes;
}

void* TransformNode::operator new(std::size_t size) {
  return detail::PooledNew<TransformNodes>(size);
}
void TransformNode::operator delete(void* node, std::size_t size) noexcept {
  detail::PooledDelete<TransformNodes>(node, size);
}

void TransformNode::Revalidate() const {
  uint64_t parentStamp = 0;
  if (parent_) {
    parent_->Refresh();
    parentStamp = parent_->worldStamp_;
  }
  // Stamps are unique, so a new parent never matches the stamp of the old one.
  if (localStale_ || parentStamp != composedFrom_) {
    if (localStale_) {
      local_ = Matrix4x4::TRS(owner_->localPosition, owner_->localRotation, owner_->localScale);
      localStale_ = false;
    }
    localToWorld_ = parent_ ? parent_->localToWorld_ * local_ : local_;
    // 0 stands for no parent and is never a real stamp, so a node that loses its parent is
    // composed again.
    composedFrom_ = parentStamp;
    worldStamp_ = ++lastStamp_;
  }
  // Set even when nothing was recomposed, so further reads in this epoch skip the walk.
  checkedAt_ = epoch_;
}

}  // namespace engine
