/*
 * Keeps one name table per enumeration type in a shared map; registering a type again replaces its
 * table.
 */
#include "engine/scene/Reflection.h"

#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::type_index, EnumNames::Table>& Tables() {
  static std::unordered_map<std::type_index, EnumNames::Table> tables;
  return tables;
}
}  // namespace

void EnumNames::Set(std::type_index type, Table table) { Tables()[type] = std::move(table); }

const EnumNames::Table* EnumNames::Find(std::type_index type) {
  auto it = Tables().find(type);
  return it == Tables().end() ? nullptr : &it->second;
}

// Scans in registration order, so of two names sharing a value the first one registered is
// returned.
const std::string* EnumNames::NameOf(std::type_index type, long long value) {
  if (const Table* t = Find(type))
    for (auto& [n, v] : *t)
      if (v == value) return &n;
  return nullptr;
}

}  // namespace engine
