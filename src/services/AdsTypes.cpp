// Names of the advert enumerations and the JSON form of the network configuration.
#include "services/AdsTypes.h"

#include <nlohmann/json.hpp>

#include "platform/base/OutsideInput.h"

const char* AdTypeName(AdType type) {
  // There is no default case: a number cast to the enum without a matching member leaves the
  // switch and reaches the empty text below.
  switch (type) {
    case AdType::videorewarded:
      return "videorewarded";
    case AdType::inter:
      return "inter";
    case AdType::banner:
      return "banner";
    case AdType::native:
      return "native";
  }
  return "";
}

const char* AdRequestTypeName(AdRequestType type) {
  switch (type) {
    case AdRequestType::request:
      return "request";
    case AdRequestType::load:
      return "load";
    case AdRequestType::loadsuccess:
      return "loadsuccess";
    case AdRequestType::loadfail:
      return "loadfail";
    case AdRequestType::show:
      return "show";
    case AdRequestType::canreachreward:
      return "canreachreward";
    case AdRequestType::impression:
      return "impression";
    case AdRequestType::clickad:
      return "clickad";
  }
  return "";
}

std::string AdsNetworksConfig::ToJson() const {
  // ordered_json keeps the members in the record's order.
  nlohmann::ordered_json j;
  // Written as its number, 0 or 1, which is the form FromJson accepts.
  j["indexType"] = static_cast<int32_t>(indexType);
  j["delayToFirstInter"] = delayToFirstInter;
  j["interInterval"] = interInterval;
  j["interDelayAfterRewarded"] = interDelayAfterRewarded;
  j["positions"] = positions;
  j["adNetworks"] = adNetworks;
  // Each float is widened to double in the JSON: 0.5 stays 0.5, but 0.1f is written as
  // 0.10000000149011612.
  j["adsNetworksShowRate"] = adsNetworksShowRate;
  j["logNetwork"] = logNetwork;
  return j.dump();
}

namespace {
bool ReadTexts(const nlohmann::json& j, const char* member, std::vector<std::string>& out, std::string& error) {
  auto it = j.find(member);
  // A missing or null member counts as success and leaves `out` alone, which is how the defaults
  // survive. An empty array, by contrast, replaces the default with an empty list.
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_array()) {
    error = std::string("\"") + member + "\" is not an array";
    return false;
  }
  // Collected apart, so a bad element halfway through leaves `out` untouched.
  std::vector<std::string> values;
  for (const auto& e : *it) {
    if (!e.is_string()) {
      error = std::string("\"") + member + "\" holds a value that is not a text";
      return false;
    }
    values.push_back(e.get<std::string>());
  }
  out = std::move(values);
  return true;
}

bool ReadWhole(const nlohmann::json& j, const char* member, int64_t& out, std::string& error) {
  auto it = j.find(member);
  if (it == j.end() || it->is_null()) return true;
  // The JSON type decides, not the value: 25 is accepted, while 25.0 and "25" are refused.
  if (!it->is_number_integer()) {
    error = std::string("\"") + member + "\" is not a whole number";
    return false;
  }
  out = it->get<int64_t>();
  return true;
}
}  // namespace

bool AdsNetworksConfig::FromJson(std::string_view text, AdsNetworksConfig& out, std::string& error) {
  // Reset before parsing, so whatever `out` held earlier is gone on each failure path as well.
  out = AdsNetworksConfig{};
  nlohmann::json j;
  if (!ParseOutsideJson(text, j, error)) return false;
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Members are read into this local record, and `out` receives it only once all of them have
  // passed. For example, {"interInterval": 40} gives 40 there and keeps 60 for delayToFirstInter.
  AdsNetworksConfig c;
  // Read as a wide integer and checked before the cast, so that no undeclared enumerator gets into
  // the record.
  int64_t index = static_cast<int64_t>(c.indexType);
  // The chain stops at the first failure, so `error` describes that member and is not overwritten
  // by a later one.
  bool ok = ReadWhole(j, "indexType", index, error) && ReadWhole(j, "delayToFirstInter", c.delayToFirstInter, error) &&
            ReadWhole(j, "interInterval", c.interInterval, error) &&
            ReadWhole(j, "interDelayAfterRewarded", c.interDelayAfterRewarded, error) &&
            ReadTexts(j, "positions", c.positions, error) && ReadTexts(j, "adNetworks", c.adNetworks, error) &&
            ReadTexts(j, "logNetwork", c.logNetwork, error);
  if (ok && index != 0 && index != 1) {
    error = "\"indexType\" is neither 0 nor 1";
    ok = false;
  }
  if (ok) {
    auto it = j.find("adsNetworksShowRate");
    if (it != j.end() && !it->is_null()) {
      if (!it->is_array()) {
        error = "\"adsNetworksShowRate\" is not an array";
        ok = false;
      } else {
        std::vector<float> rates;
        for (const auto& e : *it) {
          // Whole numbers pass here too: [1, 0] becomes the rates 1.0 and 0.0.
          if (!e.is_number()) {
            error = "\"adsNetworksShowRate\" holds a value that is not a number";
            ok = false;
            break;
          }
          rates.push_back(e.get<float>());
        }
        if (ok) c.adsNetworksShowRate = std::move(rates);
      }
    }
  }
  if (!ok) return false;
  c.indexType = static_cast<AdsNetworkIndexType>(index);
  out = std::move(c);
  return true;
}
