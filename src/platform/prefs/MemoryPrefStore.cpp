/*
 * Keeps one ordered map from key to a value tagged with its kind. Setters go through Slot, which
 * makes the entry when needed, and then overwrite the tag, so a key can change kind. Typed getters
 * go through Find, which checks the tag, and fall back to the caller's default.
 */
#include "platform/prefs/MemoryPrefStore.h"

#include <cstdio>
#include <cstring>

MemoryPrefStore::Value& MemoryPrefStore::Slot(std::string_view key) {
  auto it = values.find(key);
  // The std::string is built only for a new key. The returned reference holds until that key is
  // erased, as map nodes do not move.
  if (it == values.end()) it = values.emplace(std::string(key), Value{}).first;
  return it->second;
}

// A key stored with another kind reads as absent, so a type mix-up in game code falls back to the default.
const MemoryPrefStore::Value* MemoryPrefStore::Find(std::string_view key, Kind kind) const {
  auto it = values.find(key);
  if (it == values.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

int32_t MemoryPrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const Value* v = Find(key, Kind::Int);
  return v ? v->i : defaultValue;
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = Find(key, Kind::Float);
  return v ? v->f : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = Find(key, Kind::String);
  return v ? v->s : std::string(defaultValue);
}

void MemoryPrefStore::SetInt(std::string_view key, int32_t value) {
  Value& v = Slot(key);
  v.kind = Kind::Int;
  v.i = value;
  v.s.clear();
}

void MemoryPrefStore::SetFloat(std::string_view key, float value) {
  Value& v = Slot(key);
  v.kind = Kind::Float;
  v.f = value;
  v.s.clear();
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
  Value& v = Slot(key);
  v.kind = Kind::String;
  v.s.assign(value.data(), value.size());
}

// True whatever the stored kind, so a getter of another kind can still return its default.
bool MemoryPrefStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void MemoryPrefStore::DeleteKey(std::string_view key) {
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
}

void MemoryPrefStore::DeleteAll() { values.clear(); }

void MemoryPrefStore::ForEach(const std::function<void(std::string_view key, std::string_view value)>& visit) const {
  // visit must not delete the key it is given, as that would invalidate the iteration.
  for (const auto& [key, v] : values) {
    switch (v.kind) {
      case Kind::Int:
        visit(key, std::to_string(v.i));
        break;
      case Kind::Float: {
        uint32_t bits = 0;
        // Copying the bytes keeps the exact bits: 1.0f gives 3f800000, eight digits plus the
        // terminator in hex[9].
        std::memcpy(&bits, &v.f, sizeof bits);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", bits);
        visit(key, hex);
        break;
      }
      case Kind::String:
        visit(key, v.s);
        break;
    }
  }
}
