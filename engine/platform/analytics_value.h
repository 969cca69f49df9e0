// AnalyticsValue and AnalyticsProperties: the values analytics clients take for event parameters
// and user properties, and an ordered name -> value table of them. The table keeps insertion
// order (clients send parameters in the order the game gave them) and one value per name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// Null (monostate), a flag, whole numbers, floating-point numbers or text.
using AnalyticsValue =
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

/// The value as text, in the invariant culture: "True"/"False" for flags, "" for null,
/// shortest round-trip form for floating-point numbers.
std::string AnalyticsValueText(const AnalyticsValue& value);

class AnalyticsProperties {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsProperties() = default;
  AnalyticsProperties(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
      Set(e.first, e.second);
  }

  /// Replaces the value of `name` in place, or appends it.
  void Set(std::string_view name, AnalyticsValue value);
  /// Null when `name` is absent.
  const AnalyticsValue* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const AnalyticsProperties&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
