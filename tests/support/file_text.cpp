#include "tests/support/file_text.h"

#include <fstream>
#include <sstream>

namespace testing_support {

std::string ReadFileText(const std::filesystem::path& path) {
  // Streaming the buffer sets a fail bit for what cannot be read (a directory, say) instead of
  // throwing, so the result is simply empty.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
