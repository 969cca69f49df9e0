#include "engine/io/secure_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "engine/io/file_write.h"
#include "engine/io/ordered_writer_private.h"
#include "engine/log/log.h"
#include "engine/tasks/worker_pool.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr mode_t kFileMode = 0600;
// A few secrets; a larger file is not read.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

}  // namespace

SecureStore::SecureStore(std::filesystem::path directory)
    : directory_(std::move(directory)),
      file_(directory_ / kFileName),
      writer_(std::make_shared<OrderedWriter>(directory_, file_, kFileMode)) {
  RemoveStaleTemporaryFiles(directory_, kFileName);
  Load();
}

SecureStore::~SecureStore() {
  // A change still waiting for the write under way would otherwise be lost.
  if (queuedKey_) Flush();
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
  // A key absent here may still be in the file, if the write of an earlier delete failed;
  // unwritten_ then forces another try.
  const auto it = values_.find(key);
  if (it != values_.end())
    values_.erase(it);
  else if (!unwritten_)
    return {};
  return Write(key);
}

std::string SecureStore::Text() const {
  json doc = json::object();
  for (const auto& [k, v] : values_)
    doc[k] = v;
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void SecureStore::Failed(std::string_view key, const FileResult& result) {
  unwritten_ = true;
  Log::Error("SecureStore: writing \"" + std::string(key) + "\" failed (" +
             std::string(FileErrorKindName(result.kind)) + "): " + result.message +
             "; kept in memory for this run");
}

FileResult SecureStore::Write(std::string_view key) {
  if (pool_) {
    if (!queuedKey_) queuedKey_ = std::string(key);
    if (background_ == 0) Queue();
    return {};
  }
  return WriteNow(key);
}

FileResult SecureStore::WriteNow(std::string_view key) {
  const FileResult result = writer_->Write(++lastSequence_, Text());
  unwritten_ = false;
  if (!result.Ok()) Failed(key, result);
  return result;
}

void SecureStore::Queue() {
  const uint64_t sequence = ++lastSequence_;
  background_ = sequence;
  backgroundKey_ = std::move(*queuedKey_);
  queuedKey_.reset();
  unwritten_ = false;
  OrderedWriter::WriteOn(*pool_, writer_, sequence, Text());
}

void SecureStore::Poll() {
  if (background_ != 0) {
    const std::optional<FileResult> outcome = writer_->Outcome(background_);
    if (!outcome) return;
    background_ = 0;
    if (!outcome->Ok()) Failed(backgroundKey_, *outcome);
  }
  if (queuedKey_ && pool_) Queue();
}

FileResult SecureStore::Flush() {
  // A write under way may still fail: this text supersedes it.
  const bool owed = queuedKey_ || background_ != 0 || unwritten_;
  if (!owed) return {};
  const std::string key = queuedKey_ ? *queuedKey_ : backgroundKey_;
  queuedKey_.reset();
  background_ = 0;
  return WriteNow(key);
}

}  // namespace engine
