/*
 * Turns compiler type names into readable ones, falling back to the raw name when demangling
 * fails.
 */
#include "core/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace SingletonDetail {
std::string FullTypeName(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : info.name();
  // The demangler allocates with malloc; the text is already copied, and freeing null is harmless.
  std::free(demangled);
  return name;
}

std::string SimpleTypeName(const std::type_info& info) {
  std::string full = FullTypeName(info);
  size_t colon = full.rfind("::");
  // Skips both colons: "game::Settings" becomes "Settings".
  return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace SingletonDetail
