/*
 * Keeps the process-wide map from dotted type name to TypeInfo, which registration fills and
 * lookups read, and resolves methods by name along the base chain. The map stores bare pointers,
 * so a registered TypeInfo must stay alive for as long as lookups can run.
 */
#include "engine/core/type_info.h"

#include "engine/log/log.h"

namespace engine {
namespace {

std::map<std::string, const TypeInfo*, std::less<>>& Types() {
  // Built on first use, so registrars in other source files can add to it during static
  // initialisation in whatever order they run.
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}

}  // namespace

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    auto it = t->methods.find(name);
    if (it != t->methods.end()) return &it->second;
  }
  return nullptr;
}

void TypeRegistry::Add(const TypeInfo& type) {
  auto [it, added] = Types().emplace(type.fullName, &type);
  if (!added && it->second != &type)
    Log::Error("Type \"" + type.fullName + "\" is registered twice; keeping the first.");
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
  auto it = Types().find(fullName);
  return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, type] : Types())
    all.push_back(type);
  return all;
}

}  // namespace engine
