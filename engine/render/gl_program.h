// GlProgram: one linked vertex + fragment program, with its uniforms looked up once by name.
// A program that fails to compile or link is invalid (its log says why) and is never used.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  ~GlProgram();

  /// Compiles and links; false with `error` holding the driver's log when it fails.
  bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string* error);
  bool valid() const { return id_ != 0; }
  unsigned id() const { return id_; }
  void Use() const;
  /// The uniform's location, or -1 when the program has none of that name.
  int Uniform(const std::string& name);

 private:
  void Release();
  unsigned id_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
