// The coin flight of a coin bar: a handful of coin icons thrown out from a point that then fly into the
// bar's coin icon, which pulses as each one arrives. It runs in real time, so it plays while the game is
// paused (time scale 0). Points are canvas units (y up from the canvas's lower-left corner).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenRef.h"

class SceneObject;
class Template;

class GetCoinBar : public Component {
 public:
  // Height of each coin's throw, and how far from the start it may land in x and in y (canvas units).
  float jumpPower = 50;
  float jumpRange = 100;
  // Seconds between two thrown coins.
  float timeDelay = 0.05f;

  // The bar's coin icon: the coins' target, and what pulses.
  SceneObject* icon() const;
  void SetIcon(SceneObject* node);
  // The template of one flying coin (taken from the object pool when there is one).
  void SetIconPrefab(const std::string& templateName);

  // Throws `quantities` coins from the canvas point `pos`; stepFinish runs as each one reaches the icon,
  // finish once after the last one.
  void PlayGetPointEffect(Vec2 pos, int quantities, std::function<void()> stepFinish = {},
                          std::function<void()> finish = {});

  // Coins thrown and not yet arrived, over all flights of this bar.
  int CoinsInFlight() const { return inFlightTotal; }

  // The canvas point a UI node's pivot lies at.
  static Vec2 CanvasPointOf(const SceneObject* node);
  // The local position that puts `node`'s pivot on a canvas point, given its present parent.
  static Vec3 LocalPositionFor(const SceneObject* node, Vec2 canvasPoint);

  // Fields: icon (a node path, looked up below this node, then below each of its ancestors in turn),
  // iconPrefab (template name, default "ui/CoinFly"), jumpPower, jumpRange, timeDelay.
  void ReadFields(const Fields& fields) override;

 protected:
  void OnDestroy() override;

 private:
  Routine Throw(Vec2 pos, int quantities, std::function<void()> stepFinish, std::function<void()> finish);
  void ThrowOne(Vec2 pos, const std::shared_ptr<int>& inFlight, const std::function<void()>& stepFinish);
  SceneObject* SpawnCoin();
  void ReturnCoin(SceneObject* coin);
  void PulseIcon();

  std::string iconPath;
  mutable ObjectId iconNode;
  mutable bool iconLooked = false;
  std::string iconPrefabName = "ui/CoinFly";
  std::shared_ptr<const Template> iconPrefab;
  TweenRef iconSeq;
  int inFlightTotal = 0;
};
