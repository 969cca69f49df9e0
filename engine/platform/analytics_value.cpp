#include "engine/platform/analytics_value.h"

#include <charconv>
#include <type_traits>

namespace engine {

namespace {

template <class F>
std::string ShortestText(F number) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

}  // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_floating_point_v<T>) {
          return ShortestText(v);
        } else {
          return std::to_string(v);
        }
      },
      value);
}

void AnalyticsProperties::Set(std::string_view name, AnalyticsValue value) {
  for (Entry& e : entries_)
    if (e.first == name) {
      e.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::string(name), std::move(value));
}

const AnalyticsValue* AnalyticsProperties::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

}  // namespace engine
