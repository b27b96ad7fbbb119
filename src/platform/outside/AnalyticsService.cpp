// The analytics service in use and the names of its dependency states.
#include "platform/outside/AnalyticsService.h"

#include <mutex>

#include "platform/base/GameContext.h"
#include "platform/outside/LocalAnalyticsService.h"

namespace {
// The service of a game context: the one installed, else the local one made on first use.
struct AnalyticsContext {
  std::mutex mutex;
  std::shared_ptr<AnalyticsService> installed;
  std::unique_ptr<LocalAnalyticsService> local;
};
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
  GameContext& context = GameContext::Current();
  AnalyticsContext& c = context.Get<AnalyticsContext>();
  std::lock_guard<std::mutex> guard(c.mutex);
  if (c.installed) return *c.installed;
  if (!c.local) {
    c.local = std::make_unique<LocalAnalyticsService>();
    // Its worker thread answers into other objects of the context: it stops before any of them goes.
    context.BeforeTeardown([local = c.local.get()] { local->Shutdown(); });
  }
  return *c.local;
}

void AnalyticsService::Install(std::shared_ptr<AnalyticsService> service) {
  AnalyticsContext& c = GameContext::Current().Get<AnalyticsContext>();
  std::lock_guard<std::mutex> guard(c.mutex);
  c.installed = std::move(service);
}
