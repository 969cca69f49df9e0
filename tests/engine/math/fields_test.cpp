// The serialised names are what record JSON and content files contain, so they are a format.
#include "engine/core/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/math/math_test_support.h"

namespace {

// Writes "name" for a plain field and "name{...}" for a nested record.
struct NameRecorder {
  std::vector<std::string> names;

  template <class T>
  void operator()(const char* name, T& field) {
    if constexpr (engine::HasFields<T>) {
      names.push_back(std::string(name) + "{");
      field.Fields(*this);
      names.push_back("}");
    } else {
      names.push_back(name);
    }
  }
};

template <class T>
std::vector<std::string> NamesOf(T record) {
  NameRecorder recorder;
  record.Fields(recorder);
  return recorder.names;
}

using Names = std::vector<std::string>;

TEST(MathFields, EachTypeListsItsSerialisedFields) {
  EXPECT_EQ(NamesOf(engine::Vector2{}), (Names{"x", "y"}));
  EXPECT_EQ(NamesOf(engine::Vector2Int{}), (Names{"x", "y"}));
  EXPECT_EQ(NamesOf(engine::Vector3{}), (Names{"x", "y", "z"}));
  EXPECT_EQ(NamesOf(engine::Vector4{}), (Names{"x", "y", "z", "w"}));
  EXPECT_EQ(NamesOf(engine::Quaternion{}), (Names{"x", "y", "z", "w"}));
  EXPECT_EQ(NamesOf(engine::Color{}), (Names{"r", "g", "b", "a"}));
  EXPECT_EQ(NamesOf(engine::Color32{}), (Names{"r", "g", "b", "a"}));
  EXPECT_EQ(NamesOf(engine::Rect{}), (Names{"x", "y", "width", "height"}));
  EXPECT_EQ(NamesOf(engine::Bounds{}),
            (Names{"center{", "x", "y", "z", "}", "extents{", "x", "y", "z", "}"}));
  EXPECT_EQ(NamesOf(engine::Matrix4x4{}).size(), 16u);
}

}  // namespace
