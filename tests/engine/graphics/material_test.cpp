/*
 * Checks how a material resolves a property: a value set on it wins, otherwise the shader's
 * declared default is read, and without either a neutral value comes back. The first tests build
 * shaders and materials in memory, while the fixture at the end writes JSON resources and loads
 * them through the engine. Names and integer ids address the same properties, and property blocks
 * hold values in a similar way but without a shader behind them.
 */
#include "engine/graphics/material.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/resources.h"
#include "engine/graphics/material_property_block.h"
#include "engine/graphics/texture2d.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Shader;
using engine::ShaderProperty;
using engine::ShaderPropertyType;
using engine::Vector2;
using engine::Vector4;

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Fills in only the name and type. The default value is left as ShaderProperty starts it, so a
// caller that needs another one sets it before AddProperty.
ShaderProperty Declare(const char* name, ShaderPropertyType type) {
  ShaderProperty property;
  property.name = name;
  property.type = type;
  return property;
}

// Gives the shader one property of each kind the value tests read. The defaults differ from zero
// and from white, so a test can tell a declared default from a neutral fallback. The texture keeps
// no default, which is why mainTexture() is expected to be null.
void DeclareSliceProperties(Shader& shader) {
  ShaderProperty color = Declare("_Color", ShaderPropertyType::Color);
  color.defaultColor = {1, 0.5f, 0.25f, 1};
  shader.AddProperty(color);
  ShaderProperty cut = Declare("_Cut", ShaderPropertyType::Float);
  cut.defaultFloat = -1;
  shader.AddProperty(cut);
  ShaderProperty direction = Declare("_CutDirection", ShaderPropertyType::Vector);
  direction.defaultVector = {0, 1, 0, 0};
  shader.AddProperty(direction);
  shader.AddProperty(Declare("_MainTex", ShaderPropertyType::Texture));
}

TEST(ShaderPropertyIds, AreStableAndNameTheirProperty) {
  const int cut = Shader::PropertyToID("_Cut");
  // Ids start above 0, which leaves 0 free to mean no property; IDToProperty(0) gives an empty
  // name.
  EXPECT_GT(cut, 0);
  EXPECT_EQ(Shader::PropertyToID("_Cut"), cut);
  // One name is the beginning of the other, so a lookup that compared only a prefix would give
  // both the same id.
  EXPECT_NE(Shader::PropertyToID("_CutDirection"), cut);
  EXPECT_EQ(Shader::IDToProperty(cut), "_Cut");
  EXPECT_EQ(Shader::IDToProperty(0), "");
}

TEST(MaterialValues, UnsetPropertiesReadTheShaderDefaults) {
  Shader shader;
  DeclareSliceProperties(shader);
  Material material(&shader);
  EXPECT_EQ(material.color(), Color(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(material.GetFloat("_Cut"), -1.0f);
  EXPECT_EQ(material.GetVector("_CutDirection"), Vector4(0, 1, 0, 0));
  EXPECT_EQ(material.mainTexture(), nullptr);
  // A texture's scale starts at 1, not 0, as a zero scale would read the whole surface from one
  // point of the texture.
  EXPECT_EQ(material.mainTextureScale(), Vector2(1, 1));
  EXPECT_TRUE(material.HasProperty("_Cut"));
  EXPECT_FALSE(material.HasProperty("_Glow"));
  // A name the shader does not declare is kept but not declared.
  material.SetFloat("_Glow", 2);
  EXPECT_FLOAT_EQ(material.GetFloat("_Glow"), 2.0f);
  EXPECT_FALSE(material.HasProperty("_Glow"));
  // With no shader there is no declared default to fall back on, so the colour reads as clear.
  EXPECT_EQ(Material().GetColor("_Color"), Color::clear);
}

TEST(MaterialValues, ColorAndMainTextureAreTheirNamedProperties) {
  Shader shader;
  DeclareSliceProperties(shader);
  Material material(&shader);
  engine::Texture2D texture(2, 2);
  // Taken before the four setters. The test asks only that the version grows, not by how much, so
  // code watching it should compare for a change and not count steps.
  const uint64_t before = material.version();
  material.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
  material.SetMainTexture(&texture);
  // The offset is set through the main texture and read by name, and the scale goes the other way
  // round, so both routes must reach the same stored value.
  material.SetMainTextureOffset({0, 0.75f});
  material.SetTextureScale("_MainTex", {2, 3});
  EXPECT_GT(material.version(), before);
  EXPECT_EQ(material.GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(material.GetTexture("_MainTex"), &texture);
  EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2(0, 0.75f));
  EXPECT_EQ(material.mainTextureScale(), Vector2(2, 3));
  // Colours and vectors share their slot, as the shader reads both as four floats.
  EXPECT_EQ(material.GetVector("_Color"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(MaterialValues, CopiesAreIndependent) {
  Shader shader;
  DeclareSliceProperties(shader);
  Material original(&shader);
  original.SetName("Brick");
  original.SetColor({0, 1, 0, 1});
  original.SetRenderQueue(3000);
  // The copy takes the shader pointer, name, values and render queue. The shader itself is shared,
  // not cloned.
  Material copy(original);
  EXPECT_EQ(copy.shader(), &shader);
  EXPECT_EQ(copy.name(), "Brick");
  EXPECT_EQ(copy.color(), Color(0, 1, 0, 1));
  EXPECT_EQ(copy.renderQueue(), 3000);
  // Changing the copy must leave the original green, which fails if both hold the same value
  // storage.
  copy.SetColor({1, 0, 0, 1});
  EXPECT_EQ(original.color(), Color(0, 1, 0, 1));

  // This shader declares no properties, so the red read from the target below can come only from
  // the copied values, not from a default. The target also keeps its own shader.
  Shader other;
  Material target(&other);
  target.CopyPropertiesFromMaterial(copy);
  EXPECT_EQ(target.shader(), &other);
  EXPECT_EQ(target.color(), Color(1, 0, 0, 1));
  // A new material on a shader with no queue set falls back to Geometry, so the 3000 set above
  // stays with the materials that were given it.
  EXPECT_EQ(Material(&other).renderQueue(), engine::RenderQueue::Geometry);
}

TEST(PropertyBlocks, HoldOnlyWhatWasSet) {
  engine::MaterialPropertyBlock block;
  EXPECT_TRUE(block.isEmpty());
  block.SetColor("_Color", {1, 0, 1, 1});
  block.SetFloat("_Cut", 0.5f);
  EXPECT_FALSE(block.isEmpty());
  EXPECT_EQ(block.GetColor("_Color"), Color(1, 0, 1, 1));
  EXPECT_FLOAT_EQ(block.GetFloat("_Cut"), 0.5f);
  // An unset float reads as 0, the same as one set to 0. HasFloat is the way to tell the two
  // apart.
  EXPECT_FLOAT_EQ(block.GetFloat("_Other"), 0.0f);
  EXPECT_TRUE(block.HasColor(Shader::PropertyToID("_Color")));
  EXPECT_FALSE(block.HasFloat(Shader::PropertyToID("_Other")));
  // The same values are set in the opposite order, so equality must depend on the contents and not
  // on the order of the calls.
  engine::MaterialPropertyBlock same;
  same.SetFloat("_Cut", 0.5f);
  same.SetColor("_Color", {1, 0, 1, 1});
  EXPECT_TRUE(block == same);
  block.Clear();
  EXPECT_TRUE(block.isEmpty());
}

// Writes a small resource tree in which a material refers to a shader and a texture by path, plus
// a second material with an unknown section. The engine starts on it in its lenient mode; a test
// that needs strict loading turns it on itself.
class MaterialContent : public testing_support::EngineFixture {
 protected:
  MaterialContent() {
    Write(dir_ / "resources/Shaders/Slice.json", R"({"type": "Engine.Shader", "program": "slice",
      "properties": [{"name": "_Cut", "type": 2, "defaultFloat": 0},
                     {"name": "_CutDirection", "type": 1},
                     {"name": "_MainTex", "type": 4}]})");
    // The "_Color" value is not declared by the Slice shader, yet it must be kept and read back.
    // The "_Cut" value of 0.25 differs from the shader's default of 0, so reading 0.25 shows that
    // the material's own value was used.
    Write(dir_ / "resources/Materials/Cut.json", R"({"type": "Engine.Material",
      "shader": {"asset": "Shaders/Slice"}, "renderQueue": 2450,
      "properties": {"floats": {"_Cut": 0.25},
                     "vectors": {"_CutDirection": {"x": 0, "y": 0, "z": 1, "w": 0}},
                     "colors": {"_Color": {"r": 1, "g": 0, "b": 0, "a": 1}},
                     "textures": {"_MainTex": {"texture": {"asset": "Textures/Stone"},
                                               "offset": {"x": 0.5, "y": 0},
                                               "scale": {"x": 2, "y": 2}}}}})");
    Write(dir_ / "resources/Textures/Stone.json", R"({"type": "Engine.Texture2D"})");
    Write(dir_ / "resources/Materials/Odd.json", R"({"type": "Engine.Material",
      "properties": {"ints": {"_X": 1}}})");
    ResetEngine(dir_.Path());
  }
  testing_support::TempDir dir_;
};

TEST_F(MaterialContent, MaterialsAndShadersLoadFromTheResources) {
  auto* material = Engine().resources().Load<Material>("Materials/Cut");
  ASSERT_NE(material, nullptr);
  // Find takes the name relative to the Shaders folder and must return the very object the
  // material's asset reference resolved to.
  Shader* slice = Shader::Find("Slice");
  ASSERT_NE(slice, nullptr);
  EXPECT_EQ(material->shader(), slice);
  EXPECT_EQ(slice->program(), "slice");
  EXPECT_EQ(material->renderQueue(), 2450);
  EXPECT_FLOAT_EQ(material->GetFloat("_Cut"), 0.25f);
  EXPECT_EQ(material->GetVector("_CutDirection"), Vector4(0, 0, 1, 0));
  EXPECT_EQ(material->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(material->mainTexture(), Engine().resources().Load<engine::Texture>("Textures/Stone"));
  EXPECT_EQ(material->mainTextureOffset(), Vector2(0.5f, 0));
  EXPECT_EQ(material->mainTextureScale(), Vector2(2, 2));
  EXPECT_EQ(Shader::Find("Missing"), nullptr);
  EXPECT_TRUE(log_.Has(engine::LogLevel::Warning, "Shader \"Missing\" not found under Shaders/"));
}

TEST_F(MaterialContent, UnknownPropertySectionsFailOnlyTheStrictCheck) {
  EXPECT_NE(Engine().resources().Load<Material>("Materials/Odd"), nullptr);
  // Starting the engine again keeps the material loaded leniently above from answering the second
  // load, so the file is read under the strict rules.
  ResetEngine(dir_.Path());
  Engine().resources().SetStrict(true);
  EXPECT_EQ(Engine().resources().Load<Material>("Materials/Odd"), nullptr);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "unknown member \"ints\""));
}

}  // namespace
