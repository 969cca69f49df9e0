// WebForm: ordered name/value fields of an HTML form, sent url-encoded as a POST body. Fields
// keep the order they were added in, and a name may repeat.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class WebForm {
 public:
  using Field = std::pair<std::string, std::string>;

  WebForm() = default;
  WebForm(std::initializer_list<Field> fields) : fields_(fields) {}

  void AddField(std::string name, std::string value);
  const std::vector<Field>& Fields() const { return fields_; }

  /// "name=value&..." with every byte but A-Z a-z 0-9 - . _ ~ percent-encoded (space as %20,
  /// which every form decoder reads as a space).
  std::string Encode() const;

  /// The content type that goes with `Encode()`.
  static constexpr const char* kContentType = "application/x-www-form-urlencoded";

 private:
  std::vector<Field> fields_;
};

}  // namespace engine
