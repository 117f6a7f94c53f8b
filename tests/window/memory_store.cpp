/*
 * Keeps preferences in a map so that tests can seed values, inspect the writes and provoke errors.
 * The typed reads look a name up, give an empty default where it is missing and throw where the
 * type is wrong. The writes run FailIfAsked first, then log, then store, so a refused write leaves
 * neither a log entry nor a changed value.
 */
#include "tests/window/memory_store.h"

#include <algorithm>

#include "settings/registry_functions.h"

namespace tb::test {

bool MemoryStore::ValueExists(const std::string& name) {
  if (failReads) throw settings::RegistryError("Failed to get data for '" + name + "'");
  return values.contains(name);
}

std::string MemoryStore::ReadString(const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return {};
  if (found->second.isNumber) throw settings::RegistryError("Invalid data type for '" + name + "'");
  return found->second.text;
}

void MemoryStore::WriteString(const std::string& name, const std::string& value) {
  FailIfAsked(name);
  writes.push_back(name + "=" + value);
  SetText(name, value);
}

bool MemoryStore::ReadBool(const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return false;
  if (!found->second.isNumber) {
    throw settings::RegistryError("Invalid data type for '" + name + "'");
  }
  // Any number but 0 counts as true, so a stored 7 reads as true.
  return found->second.number != 0;
}

void MemoryStore::WriteBool(const std::string& name, bool value) {
  FailIfAsked(name);
  writes.push_back(name + "=" + (value ? "1" : "0"));
  SetNumber(name, value ? 1 : 0);
}

int MemoryStore::ReadInteger(const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return 0;
  if (!found->second.isNumber) {
    throw settings::RegistryError("Invalid data type for '" + name + "'");
  }
  // The four bytes of a REG_DWORD, read with their sign.
  return static_cast<int>(found->second.number);
}

void MemoryStore::WriteInteger(const std::string& name, int value) {
  FailIfAsked(name);
  writes.push_back(name + "=" + std::to_string(value));
  // The cast keeps the bits: -5 is held as 0xFFFFFFFB, and ReadInteger's cast turns it back into
  // -5.
  SetNumber(name, static_cast<unsigned>(value));
}

void MemoryStore::FailIfAsked(const std::string& name) const {
  if (std::ranges::find(failingWrites, name) != failingWrites.end()) {
    throw settings::RegistryError("Failed to set data for '" + name + "'");
  }
}

}  // namespace tb::test
