// JsonWriter: builds JSON text directly into a string, compact or pretty (4 spaces, one member or
// element per line, empty containers as {} and []). Numbers read back bit-exact: the shortest
// form that round-trips (in float precision for floats), -0 as -0.0, and non-finite values as
// the bare tokens Infinity, -Infinity and NaN. Strings are escaped per JSON; invalid UTF-8 is
// replaced by U+FFFD so that the output always parses.
//
// Calls must nest properly: inside an object every value follows a Key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
 public:
  explicit JsonWriter(bool prettyPrint = false) : pretty_(prettyPrint) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  /// Names the next value of the current object.
  void Key(std::string_view name);

  void String(std::string_view text);
  void Int(int64_t value);
  void UInt(uint64_t value);
  void Double(double value);
  void Float(float value);
  void Bool(bool value);
  void Null();

  bool PrettyPrint() const { return pretty_; }
  const std::string& Text() const { return out_; }
  /// Hands over the text and leaves the writer empty.
  std::string Take();

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void NewLine(size_t depth);
  void AppendEscaped(std::string_view text);

  std::string out_;
  bool pretty_;
  bool afterKey_ = false;
  // One entry per open container: whether it holds an element yet.
  std::vector<bool> filled_;
};

}  // namespace engine
