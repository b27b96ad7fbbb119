// The whole game booted for castle tests: the real gameplay scene with its castle, opened the way the
// home screen opens it, and figures dragged with the real pointer through the castle's own camera.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ScreensWorld.h"
#include "castle/CastleBuild.h"
#include "castle/CastleBuildController.h"
#include "castle/CastleGamePlayController.h"
#include "castle/CastlePopup.h"
#include "castle/ChangeStateAnimation.h"
#include "castle/PlayerCastle.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace castletest {

class CastleWorld : public screenstest::ScreensWorld {
 protected:
  // Boots the game to the home screen and enters the castle as the home screen's button does.
  void OpenCastle(int level = 1) {
    StartGame(level);
    EnterCastle();
  }
  void EnterCastle() {
    Game()->SelectBuildCastleGame();
    ASSERT_TRUE(WaitShown(UIConfigVorn::CastlePopup));
    Frames(2);
  }
  static CastlePopup* Popup() { return Screen<CastlePopup>(UIConfigVorn::CastlePopup); }
  // The castle's scene root (the spawner's parent), and a node under the tower game's root (where the
  // level's hero stands), shown exactly when that root is.
  static SceneObject* CastleRoot() {
    auto* castle = CastleGamePlayController::Ins();
    return castle && castle->castBuildController ? castle->castBuildController->gameObject()->parent() : nullptr;
  }
  static SceneObject* TowerRoot() { return Game()->Player()->gameObject()->parent(); }

  CastleBuild* Floor(int id) {
    std::vector<CastleBuild*> floors;
    engine.FindObjectsOfType(floors, true);
    for (CastleBuild* f : floors)
      if (f->IDTower() == id) return f;
    ADD_FAILURE() << "no castle floor " << id;
    return nullptr;
  }
  // The figures out of the pool now, in spawn order.
  static std::vector<PlayerCastle*> Figures() {
    std::vector<PlayerCastle*> out;
    if (auto* castle = CastleGamePlayController::Ins())
      for (PlayerCastle* p : castle->playerCastle)
        if (p->IsAvailable() && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
  }
  static PlayerCastle* Hero() {
    for (PlayerCastle* p : Figures())
      if (p->IsMainPlayer()) return p;
    return nullptr;
  }
  static std::vector<PlayerCastle*> Of(bool girls) {
    std::vector<PlayerCastle*> out;
    for (PlayerCastle* p : Figures())
      if (p->IsGirl() == girls && !p->IsMainPlayer()) out.push_back(p);
    return out;
  }

  static Vec2 ScreenOf(Vec3 world) { return Camera::main()->WorldToScreenPoint(world).xy(); }
  static Vec3 GrabPoint(const PlayerCastle* figure) {
    auto* touch = figure->gameObject()->GetComponent<BoxCollider2D>();
    return figure->transform().TransformPoint(Vec3{touch->offset});
  }
  // Where the finger goes over a floor: the middle of its room, a little up.
  static Vec3 Over(const CastleBuild* floor) { return floor->transform().position() + Vec3{0, 0.3f, 0}; }

  // Presses on the figure, moves straight over `to` and holds it there for `heldFrames` frames (each one a
  // dragged frame over that point), then lets go.
  void Drag(PlayerCastle* figure, Vec3 to, int heldFrames = 1) {
    ASSERT_NE(figure, nullptr);
    engine.input().QueuePointerDown(ScreenOf(GrabPoint(figure)));
    Frames(1);
    Hold(to, heldFrames);
    Release(to);
  }
  void Press(PlayerCastle* figure) {
    engine.input().QueuePointerDown(ScreenOf(GrabPoint(figure)));
    Frames(1);
  }
  void Hold(Vec3 to, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.input().QueuePointerMove(ScreenOf(to));
      Frames(1);
    }
  }
  void Release(Vec3 at) {
    engine.input().QueuePointerUp(ScreenOf(at));
    Frames(2);
  }

  // A floor already paid for (as a past launch would have left it), before the castle opens.
  void StoreBuilt(int id) { prefs.SetInt(CastleBuild::PrefKey(id), 0); }

  int PlayingCount(const std::string& clip) {
    std::vector<AudioSource*> sources;
    engine.FindObjectsOfType(sources);
    int n = 0;
    for (AudioSource* s : sources)
      if (s->IsPlaying() && s->clip() && s->clip()->name() == clip) ++n;
    return n;
  }
};

}  // namespace castletest
