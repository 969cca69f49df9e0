#include "engine/io/prefs.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/file_write.h"
#include "engine/io/ordered_writer_private.h"
#include "engine/log/log.h"
#include "engine/tasks/worker_pool.h"

namespace engine {
namespace {

using nlohmann::json;

// Far more than any game keeps; a larger file is not read.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

// JSON has no literal for non-finite numbers, and the library would dump them as null, which
// FloatFromJson refuses. Widening a float to double is exact, so 0.1f goes out as about
// 0.10000000149 and narrows back to the same bits.
json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(value);
}

std::optional<float> FloatFromJson(const json& value) {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  // Integers count as numbers here, so a hand-written 3 under "floats" loads as 3.0f.
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  // Out of float range would be undefined behaviour to convert.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int32_t> IntFromJson(const json& value) {
  // The parser stores non-negative integers as unsigned, so 3000000000 arrives in this branch and
  // is refused, while -5 takes the signed path below. A number written as 3.0 is a float to the
  // parser and matches neither.
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  if (!value.is_number_integer()) return std::nullopt;
  const auto i = value.get<int64_t>();
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(i);
}

// Floats compare by bits, so -0 replaces 0 and setting NaN twice is no change.
template <typename V>
bool SameValue(const V& a, const V& b) {
  // A change of type is a change even when the numbers agree, as with int 1 and float 1.0.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

Prefs::Prefs(std::filesystem::path directory)
    : directory_(std::move(directory)),
      file_(directory_ / kFileName),
      writer_(std::make_shared<OrderedWriter>(directory_, file_, 0644)) {
  RemoveStaleTemporaryFiles(directory_, kFileName);
  Load();
}

// Writes nothing: changes that are still dirty are lost unless Save ran before. A queued job holds
// its own share of the writer, so it may outlive this object.
Prefs::~Prefs() = default;

void Prefs::Load() {
  ReadFileResult read = ReadFile(file_, kMaxFileBytes);
  if (!read.status.Ok()) {
    if (read.status.errorNumber == ENOENT) return;
    const auto aside = SetAsideIfUnusable(file_, read.status);
    Log::Error("Prefs: could not read " + read.status.message +
               (aside ? "; kept as " + aside->string() : std::string()) + "; starting empty");
    return;
  }

  json doc;
  std::string problem;
  try {
    doc = json::parse(read.bytes);
    if (!doc.is_object()) problem = "the top level is not an object";
    for (const char* section : {kInts, kFloats, kStrings})
      if (problem.empty() && doc.contains(section) && !doc[section].is_object())
        problem = std::string("\"") + section + "\" is not an object";
  } catch (const json::exception& e) {
    problem = e.what();
  }
  if (!problem.empty()) {
    const auto aside = SetFileAside(file_, "unreadable");
    Log::Error("Prefs: " + file_.string() + " could not be read (" + problem + "); " +
               (aside ? "kept as " + aside->string() : std::string("it could not be moved aside")) +
               ", starting empty");
    return;
  }

  auto load = [&](const char* section, auto convert) {
    if (!doc.contains(section)) return;
    for (const auto& [key, value] : doc[section].items()) {
      auto converted = convert(value);
      if (!converted) {
        Log::Warning("Prefs: ignored \"" + key + "\" in \"" + section + "\" of " + file_.string() +
                     ": not a valid value for that type");
      } else if (values_.count(key) != 0) {
        Log::Warning("Prefs: ignored \"" + key + "\" in \"" + section + "\" of " + file_.string() +
                     ": the key already has a value of another type");
      } else {
        values_.emplace(key, Value(*converted));
      }
    }
  };
  load(kInts, IntFromJson);
  load(kFloats, FloatFromJson);
  load(kStrings, [](const json& v) {
    return v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
  });
}

// Null covers both a missing key and one of another type, which is how the getters fall back to
// their default. The pointer aims into the map, so use it before the key is changed or erased.
template <typename T>
const T* Prefs::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

void Prefs::Put(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    // Setting the same value every frame therefore never causes a write.
    if (SameValue(it->second, value)) return;
    it->second = std::move(value);
  }
  dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
  const int32_t* v = Find<int32_t>(key);
  return v ? *v : defaultValue;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
  Put(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
  Put(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

std::string Prefs::Text() const {
  // Each inner pair begins with a string, so the library builds an object and not an array. All
  // three sections are written even when empty.
  json doc = {{kInts, json::object()}, {kFloats, json::object()}, {kStrings, json::object()}};
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<int32_t>(&value))
      doc[kInts][key] = *i;
    else if (const auto* f = std::get_if<float>(&value))
      doc[kFloats][key] = FloatToJson(*f);
    else
      doc[kStrings][key] = std::get<std::string>(value);
  }
  // The replace handler matters: with the default one, dump throws on a string that is not valid
  // UTF-8.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void Prefs::Failed(const FileResult& result) {
  Log::Error("Prefs: save failed (" + std::string(FileErrorKindName(result.kind)) +
             "): " + result.message + "; the changes are kept in memory");
  dirty_ = true;
}

FileResult Prefs::Save() {
  // A background write not confirmed yet may still fail: this text supersedes it.
  if (!dirty_ && background_ == 0) return {};
  background_ = 0;
  FileResult result = writer_->Write(++lastSequence_, Text());
  if (!result.Ok()) {
    Failed(result);
    return result;
  }
  dirty_ = false;
  dueAt_.reset();
  retryDelay_ = kSaveDelaySeconds;
  return result;
}

void Prefs::CollectBackground(double nowMonotonicSeconds) {
  if (background_ == 0) return;
  const std::optional<FileResult> outcome = writer_->Outcome(background_);
  if (!outcome) return;
  // On success dirty_ is left alone: if it is set, a value changed after the snapshot was taken
  // and still needs its own write.
  background_ = 0;
  if (outcome->Ok()) {
    retryDelay_ = kSaveDelaySeconds;
    return;
  }
  Failed(*outcome);
  // Starting from 1 second, failures in a row wait 2, 4, 8, 16 and then 32 seconds.
  retryDelay_ = std::min(retryDelay_ * 2, kMaxRetrySeconds);
  dueAt_ = nowMonotonicSeconds + retryDelay_;
}

void Prefs::SaveIfDue(double nowMonotonicSeconds) {
  CollectBackground(nowMonotonicSeconds);
  if (!dirty_ || background_ != 0) return;
  if (!dueAt_) {
    dueAt_ = nowMonotonicSeconds + kSaveDelaySeconds;
    return;
  }
  if (nowMonotonicSeconds < *dueAt_) return;
  if (pool_) {
    const uint64_t sequence = ++lastSequence_;
    background_ = sequence;
    dirty_ = false;
    dueAt_.reset();
    OrderedWriter::WriteOn(*pool_, writer_, sequence, Text());
    return;
  }
  if (Save().Ok()) return;
  retryDelay_ = std::min(retryDelay_ * 2, kMaxRetrySeconds);
  dueAt_ = nowMonotonicSeconds + retryDelay_;
}

}  // namespace engine
