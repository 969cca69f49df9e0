#include "engine/io/secure_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "engine/io/data_directory.h"
#include "engine/io/file_write.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr mode_t kFileMode = 0600;
// A few secrets; a larger file is not read.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

}  // namespace

SecureStore::SecureStore(std::filesystem::path directory)
    : directory_(std::move(directory)), file_(directory_ / kFileName) {
  RemoveStaleTemporaryFiles(directory_, kFileName);
  Load();
}

void SecureStore::Load() {
  struct stat info {};
  const bool exists = ::stat(file_.c_str(), &info) == 0;
  // Anything but a file is never chmodded nor read: the secrets of this run stay in memory. A
  // FIFO or a device is kept apart, so that the next write puts a file in its place.
  if (exists && !S_ISREG(info.st_mode)) {
    const auto aside = S_ISDIR(info.st_mode) ? std::nullopt : SetFileAside(file_, "unreadable");
    Log::Error("SecureStore: " + file_.string() + " is not a regular file; " +
               (aside ? "kept as " + aside->string() + ", " : std::string()) + "starting empty");
    return;
  }
  if (exists && (info.st_mode & 0077) != 0) {
    if (::chmod(file_.c_str(), kFileMode) == 0)
      Log::Warning("SecureStore: " + file_.string() + " was readable by others; now 0600");
    else
      Log::Error("SecureStore: " + file_.string() + " is readable by others and chmod failed");
  }

  ReadFileResult read = ReadFile(file_, kMaxFileBytes);
  if (!read.status.Ok()) {
    if (read.status.errorNumber == ENOENT) return;
    const auto aside = SetAsideIfUnusable(file_, read.status);
    Log::Error("SecureStore: could not read " + read.status.message +
               (aside ? "; kept as " + aside->string() : std::string()) + "; starting empty");
    return;
  }
  // The parser's message quotes the text it choked on, which may be a secret: never log it.
  json doc = json::parse(read.bytes, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    const auto aside = SetFileAside(file_, "unreadable");
    Log::Error("SecureStore: " + file_.string() + " is not a JSON object; " +
               (aside ? "kept as " + aside->string() : std::string("it could not be moved aside")) +
               ", starting empty");
    return;
  }
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string())
      values_.emplace(key, value.get<std::string>());
    else
      Log::Warning("SecureStore: ignored \"" + key + "\" in " + file_.string() + ": not a string");
  }
}

std::optional<std::string> SecureStore::Get(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

FileResult SecureStore::Set(std::string_view key, std::string_view value) {
  const auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::string(value));
  else if (it->second != value)
    it->second = std::string(value);
  else if (!unwritten_)
    return {};
  return Write(key);
}

FileResult SecureStore::Delete(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end())
    values_.erase(it);
  else if (!unwritten_)
    return {};
  return Write(key);
}

FileResult SecureStore::Write(std::string_view key) {
  json doc = json::object();
  for (const auto& [k, v] : values_)
    doc[k] = v;
  const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  FileResult result = DataDirectory::Create(directory_);
  if (result.Ok()) result = WriteFileAtomic(file_, text, kFileMode);
  unwritten_ = !result.Ok();
  if (unwritten_)
    Log::Error("SecureStore: writing \"" + std::string(key) + "\" failed (" +
               std::string(FileErrorKindName(result.kind)) + "): " + result.message +
               "; kept in memory for this run");
  return result;
}

}  // namespace engine
