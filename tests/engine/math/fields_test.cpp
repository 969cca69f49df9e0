// The serialised names are what record JSON and content files contain, so they are a format.
#include "engine/core/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/math/min_max_curve.h"
#include "engine/math/min_max_gradient.h"
#include "engine/math/vector3_int.h"
#include "tests/engine/math/math_test_support.h"

namespace {

// Writes "name" for a plain field and "name{...}" for a nested record.
struct NameRecorder {
  // Filled in the order the fields are visited, so a comparison checks order as well as spelling.
  std::vector<std::string> names;

  // A template, because one recorder receives fields of many different types.
  template <class T>
  void operator()(const char* name, T& field) {
    // The branch not taken is discarded at compile time, so Fields is never looked up on a plain
    // type such as float.
    if constexpr (engine::HasFields<T>) {
      names.push_back(std::string(name) + "{");
      // Passing this same recorder puts the nested names in the same list, between the opening
      // entry and the closing brace.
      field.Fields(*this);
      names.push_back("}");
    } else {
      names.push_back(name);
    }
  }
};

// Takes the record by value, which gives Fields a modifiable object even when the caller passes a
// temporary.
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
  // The recorder descends into the two vectors, so their own field names appear inside the braces.
  EXPECT_EQ(NamesOf(engine::Bounds{}),
            (Names{"center{", "x", "y", "z", "}", "extents{", "x", "y", "z", "}"}));
  // Only the number of elements is checked here, not their names or order.
  EXPECT_EQ(NamesOf(engine::Matrix4x4{}).size(), 16u);
  EXPECT_EQ(NamesOf(engine::Vector3Int{}), (Names{"x", "y", "z"}));
  EXPECT_EQ(NamesOf(engine::Keyframe{}), (Names{"time", "value", "inTangent", "outTangent",
                                                "inWeight", "outWeight", "weightedMode"}));
  // The key list counts as one plain field: the recorder notes its name and does not visit the
  // keys.
  EXPECT_EQ(NamesOf(engine::AnimationCurve{}), (Names{"keys", "preWrapMode", "postWrapMode"}));
  EXPECT_EQ(NamesOf(engine::GradientAlphaKey{}), (Names{"alpha", "time"}));
  EXPECT_EQ(NamesOf(engine::Gradient{}), (Names{"colorKeys", "alphaKeys", "mode"}));
  // Only the first name is fixed for these last two types; the rest may change without failing
  // here.
  EXPECT_EQ(NamesOf(engine::MinMaxCurve{}).front(), "mode");
  EXPECT_EQ(NamesOf(engine::MinMaxGradient{}).front(), "mode");
}

}  // namespace
