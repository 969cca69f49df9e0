// ReadFileText: a whole file's bytes, for tests that look at what was written; empty when the
// file cannot be read.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

std::string ReadFileText(const std::filesystem::path& path);

}  // namespace testing_support
