// A preference store that lives only in memory: the default store when the engine set none, and the
// store tests install. The file-backed store also keeps one of these as its read cache. Not locked: use it
// from one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

class MemoryPrefStore : public PrefStore {
 public:
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  size_t Size() const { return values.size(); }
  // Every key in order with its value as text: an integer in decimal, a float as the hex of its bits (exact),
  // a text as it stands.
  void ForEach(const std::function<void(std::string_view key, std::string_view value)>& visit) const;

 private:
  enum class Kind : uint8_t { Int, Float, String };
  struct Value {
    Kind kind = Kind::Int;
    int32_t i = 0;
    float f = 0;
    std::string s;
  };
  // std::less<> lets string_view keys be looked up without building a std::string.
  using Map = std::map<std::string, Value, std::less<>>;

  Value& Slot(std::string_view key);
  const Value* Find(std::string_view key, Kind kind) const;

  Map values;
};
