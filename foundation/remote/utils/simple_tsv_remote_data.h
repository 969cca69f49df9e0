// SimpleTSVRemoteData: the utility library's remote table with a second, debug address that is
// kept with the asset but read by nothing.
#pragma once

#include <string>

#include "engine/core/type_registration.h"
#include "foundation/remote/utils/remote_data.h"

namespace Tolvenex::Helpers::Utils {

class SimpleTSVRemoteData : public RemoteData {
  ENGINE_TYPE(SimpleTSVRemoteData, RemoteData)
 public:
  std::string debugDataUrl;

  template <class V>
  void Fields(V& v) {
    RemoteData::Fields(v);
    v("debugDataUrl", debugDataUrl);
  }

  std::string DataURL() const override { return dataUrl; }
};

}  // namespace Tolvenex::Helpers::Utils
