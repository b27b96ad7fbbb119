/*
 * Fills the component registry with the castle mode's twelve classes, each under a string equal to
 * its class name. Templates and scenes refer to the strings, so a class renamed in code must keep
 * its old string here or the data that names it must change too.
 */
#include "castle/CastleRegistration.h"

#include "castle/CastleBuild.h"
#include "castle/CastleBuildController.h"
#include "castle/CastleCamera.h"
#include "castle/CastleGamePlayController.h"
#include "castle/CastlePopup.h"
#include "castle/ChangeStateAnimation.h"
#include "castle/HumonCastle.h"
#include "castle/MovingObject.h"
#include "castle/PlayerCastle.h"
#include "castle/PlayerCastleAnimation.h"
#include "castle/ZoomCamera.h"
#include "platform/scene/Template.h"

void RegisterCastleComponents() {
  ComponentRegistry::Register<ZoomCamera>("ZoomCamera");
  ComponentRegistry::Register<CastleBuild>("CastleBuild");
  ComponentRegistry::Register<CastleBuildController>("CastleBuildController");
  ComponentRegistry::Register<CastleCamera>("CastleCamera");
  ComponentRegistry::Register<CastleGamePlayController>("CastleGamePlayController");
  ComponentRegistry::Register<CastlePopup>("CastlePopup");
  ComponentRegistry::Register<ChangeStateAnimation>("ChangeStateAnimation");
  ComponentRegistry::Register<HumonCastle>("HumonCastle");
  ComponentRegistry::Register<MovingObject>("MovingObject");
  ComponentRegistry::Register<PlayerCastle>("PlayerCastle");
  // No header included here carries this name; the type comes in through one of the castle headers
  // above.
  ComponentRegistry::Register<GirlCastle>("GirlCastle");
  ComponentRegistry::Register<PlayerCastleAnimation>("PlayerCastleAnimation");
}
