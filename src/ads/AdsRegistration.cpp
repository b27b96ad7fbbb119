// Component types of the advert layer, by the names templates use.
#include "ads/AdsRegistration.h"

#include "ads/AdLog.h"
#include "ads/AdsController.h"
#include "ads/AdsInterBehavior.h"
#include "ads/AudienceManager.h"
#include "ads/BaseAds.h"
#include "ads/GoogleAdsInstances.h"
#include "ads/IronSourceIntances.h"
#include "ads/MaxInstances.h"
#include "ads/MopubInstances.h"
#include "platform/scene/Template.h"
#include "services/GameAnalytics.h"

// Makes the advert components creatable by name and connects the layer to player identity and
// analytics. It has to run before a template naming one of these types is built. The strings are
// the lookup keys, odd spellings included, so changing one means changing the templates too.
void RegisterAdsComponents() {
  ComponentRegistry::Register<AdsController>("AdsController");
  ComponentRegistry::Register<BaseAds>("BaseAds");
  ComponentRegistry::Register<GoogleAdsInstances>("GoogleAdsInstances");
  ComponentRegistry::Register<MaxInstances>("MaxInstances");
  ComponentRegistry::Register<IronSourceIntances>("IronSourceIntances");
  ComponentRegistry::Register<MopubInstances>("MopubInstances");
  ComponentRegistry::Register<AdLog>("AdLog");
  ComponentRegistry::Register<AdsInterBehavior>("AdsInterBehavior");
  AudienceManager::FollowPlayerIdentity();
  // getLogPositon is static, so no controller has to exist yet.
  GameAnalytics::SetAdPositionSource(&AdsController::getLogPositon);
}
