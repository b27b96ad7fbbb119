// A name-only adapter: it answers to the network name "mopub" but never initialises and never has an
// advert.
#pragma once

#include "ads/BaseAds.h"

class MopubInstances : public BaseAds {
 public:
  static constexpr const char* SOURCE = "mopub";
  std::string GetSource() override { return SOURCE; }
  bool ValidateNetwork(const std::string& sourceCode) override { return SameNetwork(sourceCode, SOURCE); }
};
