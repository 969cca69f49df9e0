// DataAsset: a data object loaded from the resources by path and held by the resource cache for
// the run. It gets Awake and OnEnable when loaded, the application events, and OnDisable when
// the application quits.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

class DataAsset : public Object {
 public:
  using Super = Object;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  /// The resource path it was loaded from ("Data/Progress"); empty for one made in code.
  const std::string& resourcePath() const { return resourcePath_; }

 protected:
  DataAsset() = default;

 private:
  friend class Resources;
  std::string resourcePath_;
  bool enabled_ = false;
};

/// A text file of the resources (.txt, .tsv, .csv).
class TextAsset final : public DataAsset {
 public:
  using Super = DataAsset;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  TextAsset() = default;
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace engine
