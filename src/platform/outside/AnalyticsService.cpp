// The analytics service in use and the names of its dependency states.
#include "platform/outside/AnalyticsService.h"

#include <mutex>

#include "platform/outside/LocalAnalyticsService.h"

namespace {
std::mutex& InstallMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<AnalyticsService>& Installed() {
  static std::shared_ptr<AnalyticsService> service;
  return service;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Global() {
  std::lock_guard<std::mutex> guard(InstallMutex());
  if (Installed()) return *Installed();
  static LocalAnalyticsService local;  // lives for the process; its worker is joined at exit
  return local;
}

void AnalyticsService::Install(std::shared_ptr<AnalyticsService> service) {
  std::lock_guard<std::mutex> guard(InstallMutex());
  Installed() = std::move(service);
}
