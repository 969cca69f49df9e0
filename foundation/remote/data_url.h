// ResolveDataURL: where a remote table is fetched from. A content-relative file address
// ("file:balance.tsv", a path not starting with "/") is made absolute against the content root
// the engine was started with, so that every sheet follows one rule; other addresses pass as
// they are.
#pragma once

#include <filesystem>
#include <string>

namespace Common {

std::string ResolveDataURL(const std::string& url, const std::filesystem::path& contentRoot);

}  // namespace Common
