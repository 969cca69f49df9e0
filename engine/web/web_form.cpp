#include "engine/web/web_form.h"

#include "engine/web/url_escape.h"

namespace engine {
void WebForm::AddField(std::string name, std::string value) {
  fields_.emplace_back(std::move(name), std::move(value));
}

std::string WebForm::Encode() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    if (!out.empty()) out += '&';
    AppendEscapedURL(out, name);
    out += '=';
    AppendEscapedURL(out, value);
  }
  return out;
}

}  // namespace engine
