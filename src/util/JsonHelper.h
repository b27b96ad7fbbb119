// Reads a bare JSON array of records by wrapping it as {"items": ...}, the way the server's list
// answers are read. Unreadable text logs an error and gives an empty list.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Console.h"
#include "platform/base/OutsideInput.h"

class JsonHelper {
 public:
  static constexpr const char* WRAP_FORMAT = "{{ \"items\": {0}}}";

  // The text {"items": json}.
  static std::string Wrap(std::string_view json) { return std::string("{ \"items\": ") + std::string(json) + "}"; }

  // T needs a from_json.
  template <typename T>
  static std::vector<T> FromJson(std::string_view json) {
    std::vector<T> out;
    try {
      nlohmann::json wrapper;
      std::string error;
      if (!ParseOutsideJson(Wrap(json), wrapper, error)) {
        Console::LogError("JsonHelper.FromJson: the list is " + error);
        return out;
      }
      const nlohmann::json& items = wrapper.at("items");
      if (!items.is_array()) {
        Console::LogError("JsonHelper.FromJson: not an array");
        return out;
      }
      for (const nlohmann::json& item : items) out.push_back(item.get<T>());
    } catch (const std::exception& ex) {
      Console::LogError(std::string("JsonHelper.FromJson: ") + ex.what());
      out.clear();
    }
    return out;
  }
};
