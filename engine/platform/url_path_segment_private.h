// One segment of a URL path made from caller data: every byte but A-Z a-z 0-9 - _ ~ is
// percent-encoded, '/' and '.' included, so that the text stays one segment, and "." or ".."
// cannot be folded away by a client or proxy normalising the path.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string EncodeUrlPathSegment(std::string_view text);

}  // namespace engine
