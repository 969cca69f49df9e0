/*
 * Guards one header read: the request must exist and be done before its response is asked for, and
 * a refusal and a missing header both give an empty string.
 */
#include "foundation/remote/extensions_web.h"

#include "engine/log/log.h"

namespace Tolvenex::Helpers::Extensions {

std::string ExtensionsWeb::GetContentType(const engine::WebRequest* download) {
  if (!download || !download->IsDone()) {
    const std::string what = download ? download->Method() + " " + download->Url() : "null";
    engine::Log::Error("GetContentType is not available in " + what);
    return {};
  }
  return download->GetResponseHeader("Content-Type").value_or(std::string());
}

}  // namespace Tolvenex::Helpers::Extensions
