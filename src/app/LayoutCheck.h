// The layout check (--layoutcheck): builds every level of the database in the real gameplay scene, with the
// real gameplay screen over it, and looks at it as a player would at the start and after each of the level
// checker's winning drops, once everything has settled. It fails, naming the level, the moment and the
// labels, when a power label of the tower in play or of the hero is cut off by the screen's edge, hidden
// under the top bar or the bottom buttons, or overlaps another label, and when a figure's box leaves the
// floor it stands on (a weapon into the floor above, a foot through the floorboard, a side out of the wall).
// It prints one line per fault and a summary, and asks the engine to quit; the exit status is 1 when
// anything was found. With the environment variable LAYOUTCHECK_DEBUG set it also prints the screen's free
// band and every label's box at every look.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class Camera;
class FloorControllerVorn;
class TextRenderer;

namespace layoutcheck {
// A label as the player sees it: its text, its box in screen pixels (y down) and its font's size in pixels.
struct LabelBox {
  std::string name;
  Rect box;
  // Whose label it is, without its text.
  std::string owner;
  float em = 0;
};
// What is wrong with a set of labels on a screen whose free band runs from `top` to `bottom` (pixels, y
// down) and `width` pixels across: one line per label out of the band, per label too small to read and per
// overlapping pair.
std::vector<std::string> LabelFaults(const std::vector<LabelBox>& labels, float width, float top, float bottom);
// What is wrong with the labels of the towers beside the one in play (`others`) seen with the labels in play
// (`shown`): any of them at least partly in the band that overlaps another, and any wholly in it that is too
// small to read. A tower beside may reach under the bars or past the screen's side as the scene goes on.
std::vector<std::string> OtherLabelFaults(const std::vector<LabelBox>& shown, const std::vector<LabelBox>& others,
                                          float width, float top, float bottom);
}  // namespace layoutcheck

class LayoutCheck : public Component {
 public:
  // Level numbers to check (empty: all of the database).
  std::vector<int> levels;
  // A level database to check in place of the shipped one (empty: the shipped one).
  std::string database;
  // A folder to save a picture of every moment looked at (empty: none).
  std::string pictures;

  // Leaves out the parts of the check named in the comma-separated `list` ("walls", "beside", "loss",
  // "popping"); a name it does not know is reported as a fault, so that a typo never hides a part.
  void SkipParts(const std::string& list);

  int Faults() const { return faultCount; }
  bool Finished() const { return phase == Phase::Done; }
  // The faults the last check of the run found, -1 when no check ran (read once the engine has stopped).
  static int LastFaults();

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  enum class Phase { Boot, Loading, Settling, Done };
  void StartLevel();
  void NextRun();
  void LookAtFloatingNumbers();
  layoutcheck::LabelBox ScreenBox(const Camera& camera, const TextRenderer* text, const std::string& owner);
  bool Settled();
  void Look(const std::string& moment);
  void Finish();
  void CloseCovers();

  Phase phase = Phase::Boot;
  size_t levelIndex = 0;
  std::vector<std::pair<int, int>> drops;
  size_t dropIndex = 0;
  int quietFrames = 0;
  bool looked = false;
  int waitFrames = 0;
  int faultCount = 0;
  int levelsSeen = 0;
  // Playing the level again to be beaten at once.
  bool lossRun = false;
  std::set<std::string> floatingSeen;
  std::string pendingPicture;
  std::set<std::string> skipped;
  std::vector<std::string> unknownParts;
  bool Checks(const char* part) const { return skipped.count(part) == 0; }
};
