// MaskableGraphic: a graphic that masks above it clip (every graphic kind here is one). With
// `maskable` off it draws whole, whatever Mask or RectMask2D lies above it.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class MaskableGraphic : public Graphic {
  ENGINE_TYPE(MaskableGraphic, Graphic)

 public:
  bool maskable() const { return maskable_; }
  void SetMaskable(bool value) { maskable_ = value; }

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("maskable", maskable_);
  }

 private:
  bool maskable_ = true;
};

}  // namespace engine::ui
