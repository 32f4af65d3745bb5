/*
 * Exercises opening, raising and closing of windows on a headless terminal, mostly by comparing
 * whole screens. The expected screen comes from replaying only the windows that should remain on a
 * patterned background; the actual one comes from raising and closing windows in the full layout.
 * Both work on the same ScreenCells and Windows, so the expected screens must be built before the
 * layout under test is opened. Hand-picked layouts cover the known kinds of overlap, and random
 * layouts with fixed seeds widen the coverage.
 */
#include "ui/window_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/headless_terminal.h"
#include "ui/screen.h"

namespace {

using Screen = std::array<term::Cell, term::kCells>;

// Corners are 1-based and inclusive and describe the body alone; a shadow of 1 takes two more
// columns on the right and one more row below.
struct Win {
  int x1, y1, x2, y2, shadow;
};

std::string Describe(const std::vector<Win>& wins) {
  std::ostringstream s;
  for (const Win& w : wins) s << "{" << w.x1 << "," << w.y1 << "," << w.x2 << "," << w.y2 << "," << w.shadow << "} ";
  return s.str();
}

Screen Snap() {
  Screen s;
  std::copy(ScreenCells, ScreenCells + term::kCells, s.begin());
  return s;
}

// Reports just the first differing cell, turning the index into 1-based coordinates: index 85 is
// column 6, row 2. The casts to int make the stream print numbers instead of raw characters.
testing::AssertionResult SameScreen(const Screen& expected) {
  for (int i = 0; i < term::kCells; ++i) {
    if (ScreenCells[i] == expected[i]) continue;
    return testing::AssertionFailure()
           << "column " << i % 80 + 1 << " row " << i / 80 + 1 << ": expected ch " << int(expected[i].ch)
           << " attr " << int(expected[i].attr) << ", got ch " << int(ScreenCells[i].ch) << " attr "
           << int(ScreenCells[i].attr);
  }
  return testing::AssertionSuccess();
}

// Neighbouring cells differ in character and colour; none has the shadow's colour.
void PaintBackground() {
  for (int i = 0; i < term::kCells; ++i) {
    // Stepping by 13 gives side-by-side cells different attributes, and cells one row apart differ
    // by 80 * 13 % 128 = 16, so a cell restored from the wrong place shows up.
    uint8_t attr = static_cast<uint8_t>((i * 13) % 128);
    if (attr == 0x08) attr = 0x09;
    ScreenCells[i] = {static_cast<uint8_t>(33 + (i * 7) % 90), attr};
  }
}

// Opens a window whose colours, frame and inside character depend on id, as a
// dialog draws into the window it has just opened.
int OpenNumbered(const Win& w, int id) {
  // The foreground stays within 1 to 7, so the inside of a window cannot be mistaken for the
  // shadow attribute 0x08, whose foreground is 8.
  int fg = 1 + id % 7, bg = id % 8;
  bool titled = w.x2 - w.x1 >= 3;
  std::string title = titled ? std::string(1, static_cast<char>('A' + id)) : "";
  int h = OpenWindow(w.x1, w.y1, w.x2, w.y2, fg, bg, (bg + 1) % 8, 1 + id % 2, id % 3 == 0, w.shadow,
                     title, title);
  // A refused window must not be painted. For a body one or two columns wide the bounds passed
  // here are reversed: x1 = x2 = 20 gives 21 to 19.
  if (h != 0) FillArea(w.x1 + 1, w.y1 + 1, w.x2 - 1, w.y2 - 1, fg, bg, static_cast<uint8_t>('a' + id));
  return h;
}

// The screen with only the chosen windows opened, in their order, on the background.
Screen Composite(const std::vector<Win>& wins, const std::vector<bool>& open) {
  ResetWindowStack();
  PaintBackground();
  for (std::size_t i = 0; i < wins.size(); ++i) {
    if (!open[i]) continue;
    // The id is the index in the full layout, not a count of opened windows. Each window thus
    // keeps the colours and letter it has in OpenAll even when earlier ones are skipped.
    EXPECT_NE(OpenNumbered(wins[i], static_cast<int>(i)), 0);
  }
  Screen s = Snap();
  ResetWindowStack();
  return s;
}

// Entries 1 to count hold the handles from bottom to top; element 0 is left out.
std::vector<int> OrderList() {
  return std::vector<int>(Windows.order.begin() + 1, Windows.order.begin() + 1 + Windows.count);
}

class WindowStackTest : public ::testing::Test {
 protected:
  // The window stack outlives the fixture object, so it is reset both here and in TearDown.
  // TearDown also detaches the terminal, because t is destroyed with the fixture.
  void SetUp() override {
    term::SetCurrent(&t);
    ResetWindowStack();
    ClearScreen();
  }
  void TearDown() override {
    ResetWindowStack();
    term::SetCurrent(nullptr);
  }

  std::vector<int> OpenAll(const std::vector<Win>& wins) {
    ResetWindowStack();
    PaintBackground();
    std::vector<int> handles;
    for (std::size_t i = 0; i < wins.size(); ++i) {
      handles.push_back(OpenNumbered(wins[i], static_cast<int>(i)));
      EXPECT_NE(handles.back(), 0) << "window " << i;
    }
    return handles;
  }

  // Raises window r; the screen must not change and r must be the top. Then
  // every window is closed from the top: after each close the screen must be
  // what opening only the windows still open gives.
  void CheckRaiseThenCloseAll(const std::vector<Win>& wins, int r) {
    SCOPED_TRACE("layout " + Describe(wins) + "raised " + std::to_string(r));
    // With three windows and r = 1, expected[0] is the bare background, expected[1] has window 0,
    // and expected[2] has windows 0 and 2.
    std::vector<Screen> expected;  // expected[j]: the first j windows other than r
    std::vector<bool> open(wins.size(), false);
    expected.push_back(Composite(wins, open));
    std::vector<int> others;
    for (int i = 0; i < static_cast<int>(wins.size()); ++i) {
      if (i == r) continue;
      others.push_back(i);
      open[i] = true;
      expected.push_back(Composite(wins, open));
    }

    // This has to follow the Composite calls, since each of them resets the stack and repaints the
    // screen.
    std::vector<int> handles = OpenAll(wins);
    Screen before = Snap();
    // The picture stays the same even where other windows cover the raised one, so an error in the
    // saved images would show only when windows are closed. That is why the whole stack is unwound
    // below.
    RaiseWindow(handles[r]);
    ASSERT_TRUE(SameScreen(before)) << "after the raise";
    std::vector<int> order;
    for (int i : others) order.push_back(handles[i]);
    order.push_back(handles[r]);
    ASSERT_EQ(OrderList(), order);
    // The first close removes r itself and leaves all the others, so j starts at others.size() and
    // the loop makes one close per window.
    for (int j = static_cast<int>(others.size()); j >= 0; --j) {
      CloseWindow();
      ASSERT_TRUE(SameScreen(expected[j])) << "with " << j << " windows left";
    }
  }

  // Removes windows below the top one after another by raising and closing
  // them, as the menu engine does; each time the screen must be what opening
  // the windows still open gives.
  void CheckRemovals(const std::vector<Win>& wins, const std::vector<int>& removals) {
    SCOPED_TRACE("layout " + Describe(wins));
    std::vector<bool> open(wins.size(), true);
    std::vector<Screen> expected;
    // The flags accumulate: for three windows and removals {2, 0}, expected[0] shows windows 0 and
    // 1, and expected[1] shows window 1 alone.
    for (int r : removals) {
      open[r] = false;
      expected.push_back(Composite(wins, open));
    }
    std::vector<int> handles = OpenAll(wins);
    for (std::size_t k = 0; k < removals.size(); ++k) {
      SCOPED_TRACE("removal " + std::to_string(k) + " of window " + std::to_string(removals[k]));
      Screen before = Snap();
      // The handles recorded at opening are still usable here, because closing one window does not
      // renumber the rest.
      RaiseWindow(handles[removals[k]]);
      ASSERT_TRUE(SameScreen(before)) << "after the raise";
      CloseWindow();
      ASSERT_TRUE(SameScreen(expected[k]));
    }
  }

  term::HeadlessTerminal t;
};

TEST_F(WindowStackTest, OpenWindowDrawsFrameTitlesAndShadow) {
  PaintBackground();
  Screen under = Snap();
  int h = OpenWindow(10, 5, 20, 9, 15, 3, 1, 2, 0, 1, "Tit", "Bot");
  ASSERT_EQ(h, 1);
  const SavedArea& a = *Windows.slots[1];
  // The saved area includes the shadow: 20 + 2 = 22 and 9 + 1 = 10.
  EXPECT_EQ((std::array{a.x1, a.y1, a.x2, a.y2, a.shadow}), (std::array{10, 5, 22, 10, 1}));
  EXPECT_EQ(ScreenText(5, 10, 20), "\xDA\xC4\xC4\xC4Tit\xC4\xC4\xC4\xBF");  // (10+20-3)/2 = 13.5 -> 14
  EXPECT_EQ(ScreenText(9, 10, 20), "\xC0\xC4\xC4\xC4" "Bot\xC4\xC4\xC4\xD9");
  EXPECT_EQ(ScreenText(7, 10, 20), "\xB3         \xB3");
  EXPECT_EQ(CellAt(14, 5).attr, 0x1F);  // title: foreground on the frame background
  EXPECT_EQ(CellAt(10, 7).attr, 0x1F);
  EXPECT_EQ(CellAt(15, 7).attr, 0x3F);
  for (int y = 5; y <= 10; ++y) {
    for (int x = 10; x <= 22; ++x) {
      if (x <= 20 && y <= 9) continue;
      const term::Cell& was = under[(y - 1) * 80 + (x - 1)];
      // The shadow is offset from the body, so two corners of the enlarged rectangle stay
      // unshaded: columns 21 and 22 of row 5, and columns 10 and 11 of row 10. Other cells of the
      // strip keep their character and take attribute 0x08.
      bool hole = (y == 5 && x >= 21) || (y == 10 && x <= 11);
      EXPECT_EQ(CellAt(x, y), (term::Cell{was.ch, hole ? was.attr : uint8_t{0x08}})) << x << "," << y;
      // The image is indexed by absolute screen position, not relative to the window, and holds
      // the cells as they were before shading.
      EXPECT_EQ(a.image[(y - 1) * 80 + (x - 1)], was);
    }
  }
  CloseWindow();
  EXPECT_TRUE(SameScreen(under));
  EXPECT_EQ(Windows.count, 0);
  EXPECT_FALSE(Windows.slots[1]);
}

// A refusal returns 0 and must leave both the count and the screen untouched. The limits are
// tested from both sides: with a shadow, x2 = 78 reaches column 80 and opens, while 79 does not.
TEST_F(WindowStackTest, OpenWindowRefusesRectanglesThatDoNotFit) {
  struct Case {
    Win w;
    bool opens;
  } cases[] = {
      {{1, 1, 79, 10, 1}, false},  // the shadow would reach column 81
      {{1, 1, 79, 10, 0}, true},
      {{1, 1, 78, 10, 1}, true},
      {{1, 1, 10, 25, 1}, false},  // the shadow would reach row 26
      {{1, 1, 10, 24, 1}, true},
      {{1, 1, 80, 25, 0}, true},
      {{0, 1, 10, 5, 0}, false},
      {{1, 0, 10, 5, 0}, false},
      {{1, 1, 81, 5, 0}, false},
      {{10, 1, 9, 5, 1}, false},  // reversed, though the shadow would widen it past x1
      {{10, 5, 20, 4, 1}, false},
      {{10, 5, 10, 5, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe({c.w}));
    ResetWindowStack();
    PaintBackground();
    Screen before = Snap();
    int h = OpenWindow(c.w.x1, c.w.y1, c.w.x2, c.w.y2, 15, 3, 3, 2, 0, c.w.shadow, "T", "");
    EXPECT_EQ(h != 0, c.opens);
    EXPECT_EQ(Windows.count, c.opens ? 1 : 0);
    if (!c.opens) {
      EXPECT_TRUE(SameScreen(before));
    }
  }
}

TEST_F(WindowStackTest, SixteenthWindowIsRefusedAndLeavesTheScreenAlone) {
  for (int i = 1; i <= 15; ++i) ASSERT_EQ(OpenWindow(i, i, i + 20, i + 5, 15, 1, 1, 2, 0, 0, "", ""), i);
  Screen before = Snap();
  // This rectangle would fit even with its shadow, reaching column 52 and row 9, so the fifteen
  // windows already open are the sole reason for the refusal.
  EXPECT_EQ(OpenWindow(30, 2, 50, 8, 15, 1, 1, 2, 0, 1, "X", "Y"), 0);
  EXPECT_TRUE(SameScreen(before));
  EXPECT_EQ(Windows.count, 15);
}

TEST_F(WindowStackTest, CloseWindowWithNothingOpenDoesNothing) {
  PaintBackground();
  Screen before = Snap();
  CloseWindow();
  RaiseWindow(1);
  EXPECT_TRUE(SameScreen(before));
  EXPECT_EQ(Windows.count, 0);
}

TEST_F(WindowStackTest, HandlesAreReusedAfterRaiseAndClose) {
  std::vector<int> handles = OpenAll({{5, 3, 30, 10, 1}, {20, 6, 50, 15, 1}, {40, 2, 70, 12, 0}});
  ASSERT_EQ(handles, (std::vector<int>{1, 2, 3}));
  RaiseWindow(2);
  CloseWindow();
  EXPECT_EQ(OrderList(), (std::vector<int>{1, 3}));
  // The lowest free handle is given out, so 2 returns although the window is now on top. A handle
  // therefore says nothing about depth; only the order list does.
  EXPECT_EQ(OpenWindow(1, 1, 5, 5, 15, 1, 1, 2, 0, 0, "", ""), 2);
  EXPECT_EQ(OpenWindow(1, 1, 5, 5, 15, 1, 1, 2, 0, 0, "", ""), 4);
  EXPECT_EQ(OrderList(), (std::vector<int>{1, 3, 2, 4}));
  RaiseWindow(1);
  EXPECT_EQ(OrderList(), (std::vector<int>{3, 2, 4, 1}));
}

TEST_F(WindowStackTest, RaiseOfTheTopOrOfAHandleNotOpenChangesNothing) {
  std::vector<Win> wins = {{5, 3, 30, 10, 1}, {20, 6, 50, 15, 1}, {25, 4, 45, 12, 1}};
  std::vector<int> handles = OpenAll(wins);
  CloseWindow();  // handle 3 is free again
  std::vector<Screen> images;
  for (int h : {1, 2}) images.push_back(Windows.slots[h]->image);
  Screen before = Snap();
  // Covers the top window (2), a closed handle (3), values outside 1 to 15 (0, -1, 16) and a valid
  // slot that was not opened (15). The saved images are compared too, since damage there would not
  // be visible on the screen yet.
  for (int h : {2, 3, 0, -1, 16, 15}) {
    RaiseWindow(h);
    EXPECT_TRUE(SameScreen(before)) << h;
    EXPECT_EQ(OrderList(), (std::vector<int>{1, 2})) << h;
    EXPECT_EQ(Windows.slots[1]->image, images[0]) << h;
    EXPECT_EQ(Windows.slots[2]->image, images[1]) << h;
  }
}

// Layouts chosen so that each combination of body and strip of the raised
// window and of the windows above it occurs.
TEST_F(WindowStackTest, RaiseKeepsTheScreenAndClosingRevealsTheRest) {
  // The field raised is an index into wins, not a handle. For holes over the raised shadow,
  // {31,2,40,5,1} leaves columns 31 and 32 of row 6 unshaded, which lie on the right shadow strip
  // of {10,5,30,12,1}.
  struct Case {
    const char* what;
    std::vector<Win> wins;
    int raised;
  } cases[] = {
      {"bodies overlap, no shadows", {{10, 5, 30, 12, 0}, {20, 8, 40, 15, 0}}, 0},
      {"raised body under the top window's shadow", {{10, 5, 40, 15, 0}, {15, 7, 30, 12, 1}}, 0},
      {"raised shadow under the top window's body", {{10, 5, 30, 12, 1}, {25, 8, 45, 18, 0}}, 0},
      {"shadows overlap", {{10, 5, 30, 12, 1}, {12, 7, 31, 13, 1}}, 0},
      {"raised body under a shadow that is not the top",
       {{10, 5, 40, 15, 0}, {15, 7, 30, 12, 1}, {50, 2, 70, 6, 1}}, 0},
      {"shadow over shadow over the raised body",
       {{5, 3, 60, 20, 0}, {10, 5, 30, 10, 1}, {12, 6, 29, 10, 1}, {20, 4, 40, 11, 0}}, 0},
      {"holes of the window above lie on the raised body",
       {{5, 3, 60, 20, 0}, {10, 5, 20, 10, 1}, {40, 5, 50, 8, 0}}, 0},
      {"holes of two windows above on the raised body",
       {{5, 3, 60, 20, 0}, {10, 5, 20, 10, 1}, {10, 6, 20, 10, 1}, {40, 5, 50, 8, 0}}, 0},
      {"holes over the raised shadow",
       {{10, 5, 30, 12, 1}, {31, 2, 40, 5, 1}, {31, 13, 40, 18, 1}, {1, 20, 5, 22, 0}}, 0},
      {"middle of three raised", {{5, 3, 30, 12, 1}, {15, 6, 45, 16, 1}, {25, 9, 60, 20, 1}}, 1},
      {"bottom of three raised, the upper two overlap over it",
       {{5, 3, 50, 18, 1}, {10, 5, 30, 12, 1}, {20, 8, 45, 16, 1}}, 0},
      {"window not covered by any other", {{1, 1, 10, 5, 1}, {40, 10, 60, 20, 1}}, 0},
      {"one column wide windows", {{20, 5, 20, 12, 1}, {19, 4, 19, 11, 1}, {15, 8, 30, 9, 1}}, 0},
      {"full screen under everything", {{1, 1, 80, 25, 0}, {10, 5, 30, 12, 1}, {20, 8, 50, 20, 1}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheckRaiseThenCloseAll(c.wins, c.raised);
  }
}

TEST_F(WindowStackTest, RaiseOfFifteenOverlappingWindows) {
  std::vector<Win> wins;
  // Fifteen windows fill the stack. The last spans columns 43 to 62 and rows 15 to 22, so its
  // shadow still fits. The raised ones are the bottom, a middle one and the one just below the
  // top.
  for (int i = 0; i < 15; ++i) wins.push_back({1 + 3 * i, 1 + i, 20 + 3 * i, 8 + i, i % 3 != 0});
  for (int r : {0, 7, 13}) CheckRaiseThenCloseAll(wins, r);
}

std::vector<Win> RandomLayout(std::mt19937& rng, int n) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Win> wins;
  for (int i = 0; i < n; ++i) {
    // Each draw is a separate step, which fixes the order in which the generator is consumed. Two
    // windows in three get a shadow, and one in five is only 1 to 3 columns wide.
    int shadow = pick(0, 2) != 0;
    int w = pick(0, 4) == 0 ? pick(1, 3) : pick(4, 30);
    int h = pick(0, 4) == 0 ? pick(1, 2) : pick(3, 10);
    int x1 = pick(1, 45), y1 = pick(1, 14);
    // Each window has to fit, or OpenNumbered would return 0 and fail the test. The largest corner
    // drawn is 45 + 30 - 1 = 74 and 14 + 10 - 1 = 23, within the 78 and 24 allowed with a shadow.
    int x2 = std::min(x1 + w - 1, 80 - 2 * shadow);
    int y2 = std::min(y1 + h - 1, 25 - shadow);
    wins.push_back({x1, y1, x2, y2, shadow});
  }
  return wins;
}

TEST_F(WindowStackTest, RaiseOfAnyWindowInRandomLayouts) {
  std::mt19937 rng(20240611);
  for (int trial = 0; trial < 600; ++trial) {
    int n = std::uniform_int_distribution<int>(2, 9)(rng);
    std::vector<Win> wins = RandomLayout(rng, n);
    int r = std::uniform_int_distribution<int>(0, n - 1)(rng);
    SCOPED_TRACE("trial " + std::to_string(trial));
    CheckRaiseThenCloseAll(wins, r);
    // A failed ASSERT leaves only the helper that contains it, so the loop has to stop itself
    // instead of repeating failures through the remaining trials.
    if (HasFatalFailure()) return;
  }
}

TEST_F(WindowStackTest, SuccessiveRemovalsBelowTheTopInRandomLayouts) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 300; ++trial) {
    int n = std::uniform_int_distribution<int>(3, 9)(rng);
    std::vector<Win> wins = RandomLayout(rng, n);
    // Shuffling all the indices and then cutting the list gives distinct removals, so no window is
    // removed twice. The list may include the top window, and when all n are kept the last
    // expected screen is the bare background.
    std::vector<int> removals(n);
    for (int i = 0; i < n; ++i) removals[i] = i;
    std::shuffle(removals.begin(), removals.end(), rng);
    removals.resize(std::uniform_int_distribution<int>(1, n)(rng));
    SCOPED_TRACE("trial " + std::to_string(trial));
    CheckRemovals(wins, removals);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
