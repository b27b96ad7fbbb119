// The layout check's rules for labels: which boxes on a 540×960 screen with a free band from 280 to 870
// are faults, for the labels of the tower in play and for those of the towers beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/LayoutCheck.h"

using layoutcheck::LabelBox;

namespace {
constexpr float kWidth = 540, kTop = 280, kBottom = 870;

LabelBox Box(const std::string& name, float x, float y, float em = 20, float w = 40, float h = 30) {
  return {name, Rect{x, y, w, h}, name, em};
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  return all;
}
}  // namespace

TEST(LayoutCheckTest, LabelsInPlayMustBeReadableInsideTheBandAndApart) {
  struct Case {
    LabelBox label;
    std::string fault;  // empty: none
  } cases[] = {
      {Box("a 1", 100, 400), ""},
      {Box("a 1", 520, 400), "is cut off by the screen's side"},
      {Box("a 1", 100, 260), "is hidden under the top bar"},
      {Box("a 1", 100, 850), "is hidden under the bottom buttons"},
      {Box("a 1", 100, 400, 12.9f), "is too small to read"},
      {Box("a 1", 100, 400, 13), ""},
  };
  for (const Case& c : cases) {
    const std::string faults = Joined(layoutcheck::LabelFaults({c.label}, kWidth, kTop, kBottom));
    if (c.fault.empty())
      EXPECT_EQ(faults, "") << c.label.box.x << "," << c.label.box.y;
    else
      EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
  }
  const std::string pair =
      Joined(layoutcheck::LabelFaults({Box("a 1", 100, 400), Box("b 2", 139, 429)}, kWidth, kTop, kBottom));
  EXPECT_NE(pair.find("labels \"a 1\" and \"b 2\" overlap"), std::string::npos) << pair;
  EXPECT_EQ(Joined(layoutcheck::LabelFaults({Box("a 1", 100, 400), Box("b 2", 140, 400)}, kWidth, kTop, kBottom)), "")
      << "boxes that only touch do not overlap";
}

// A tower beside may reach under the bars or past the side, as the scene goes on; what is seen of it must
// not run into another number, and what is wholly seen must be readable.
TEST(LayoutCheckTest, TowersBesideMayLeaveTheBandButNeverOverlap) {
  const std::vector<LabelBox> shown{Box("play 7", 300, 500)};
  struct Case {
    LabelBox beside;
    std::string fault;
  } cases[] = {
      {Box("next 9", 520, 500), ""},  // cut by the side: the scene goes on
      {Box("next 9", 400, 260), ""},  // under the top bar
      {Box("next 9", 400, 500, 12), "is too small to read"},
      {Box("next 9", 520, 500, 12), ""},     // small, but not wholly seen
      {Box("next 9", 330, 510), "overlap"},  // over the tower in play's number
      {Box("next 9", 400, 100), ""},         // wholly out of the band
  };
  for (const Case& c : cases) {
    const std::string faults = Joined(layoutcheck::OtherLabelFaults(shown, {c.beside}, kWidth, kTop, kBottom));
    if (c.fault.empty())
      EXPECT_EQ(faults, "") << c.beside.box.x << "," << c.beside.box.y;
    else
      EXPECT_NE(faults.find(c.fault), std::string::npos) << faults;
  }
  const std::string two = Joined(
      layoutcheck::OtherLabelFaults(shown, {Box("next 1", 400, 600), Box("next 2", 420, 610)}, kWidth, kTop, kBottom));
  EXPECT_NE(two.find("labels \"next 1\" and \"next 2\" overlap"), std::string::npos) << two;
}

TEST(LayoutCheckTest, TheSkipOptionNeedsAList) {
  GameOptions options;
  std::string error;
  size_t i = 0;
  std::vector<std::string> args{"--layoutcheck-skip", "popping,walls"};
  EXPECT_TRUE(ParseGameOption(args, i, options, error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(options.layoutCheckSkip, "popping,walls");
  i = 0;
  args = {"--layoutcheck-skip"};
  EXPECT_TRUE(ParseGameOption(args, i, options, error));
  EXPECT_NE(error, "");
}
