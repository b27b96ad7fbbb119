// The local dynamic-link service.
#include "platform/outside/DynamicLinks.h"

DynamicLinks& DynamicLinks::Global() {
  static DynamicLinks service;
  return service;
}
