// A name-only adapter: it answers to the network name "ironsource" but never initialises and never has an
// advert, so choosing it leaves the request to the other adapters.
#pragma once

#include "ads/BaseAds.h"

class IronSourceIntances : public BaseAds {
 public:
  static constexpr const char* SOURCE = "ironsource";
  std::string GetSource() override { return SOURCE; }
  bool ValidateNetwork(const std::string& sourceCode) override { return SameNetwork(sourceCode, SOURCE); }
};
