// ExtensionsWeb: the utility library's helpers for finished downloads.
#pragma once

#include <string>

#include "engine/web/web_request.h"

namespace Tolvenex::Helpers::Extensions {

class ExtensionsWeb {
 public:
  /// The Content-Type header of a finished download as the server sent it ("" when it sent
  /// none). A download that is missing or not finished has none to read: that logs the error
  /// "GetContentType is not available in {download}" and gives "".
  static std::string GetContentType(const engine::WebRequest* download);
};

}  // namespace Tolvenex::Helpers::Extensions
