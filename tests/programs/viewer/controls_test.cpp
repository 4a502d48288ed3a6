// The key table over the view state: latched, held and one-shot keys, their order and their
// arithmetic, without a window.
#include "app/controls.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// Runs one pass per entry of `passes`, each with the listed keys down (and all others up).
std::vector<KeyRequests> runPasses(Controls& controls, ViewState& view,
                                   const std::vector<std::vector<Key>>& passes) {
  std::vector<KeyRequests> results;
  for (const auto& down : passes) {
    controls.keys = {};
    for (Key key : down) at(controls.keys, key) = true;
    results.push_back(applyKeys(controls, view));
  }
  return results;
}

TEST(Controls, SingleKeyActions) {
  struct Case {
    const char* name;
    Key key;
    ViewState before;
    ViewState expected;
  };
  auto state = [](auto change) {
    ViewState v;
    change(v);
    return v;
  };
  const Case cases[] = {
      {"L toggles lighting", Key::L, ViewState{}, state([](ViewState& v) { v.lighting = false; })},
      {"M toggles clouds", Key::M, state([](ViewState& v) { v.clouds = false; }), ViewState{}},
      {"O toggles orbits", Key::O, ViewState{}, state([](ViewState& v) { v.orbits = false; })},
      {"F wraps 2 to 0", Key::F, ViewState{}, state([](ViewState& v) { v.filter = 0; })},
      {"Page Up moves away", Key::PageUp, ViewState{}, state([](ViewState& v) { v.zoom = -6.0f; })},
      {"Page Down comes closer", Key::PageDown, ViewState{},
       state([](ViewState& v) { v.zoom = -4.0f; })},
      {"Up", Key::Up, ViewState{}, state([](ViewState& v) { v.xSpeed = -0.01f; })},
      {"Down", Key::Down, ViewState{}, state([](ViewState& v) { v.xSpeed = 0.01f; })},
      {"Right", Key::Right, ViewState{}, state([](ViewState& v) { v.ySpeed = 0.01f; })},
      {"Left", Key::Left, ViewState{}, state([](ViewState& v) { v.ySpeed = -0.01f; })},
      {"Home below the star is not clamped", Key::Home, ViewState{},
       state([](ViewState& v) { v.selectedPlanet = -1; })},
      {"End is not clamped either", Key::End, state([](ViewState& v) { v.selectedPlanet = 99; }),
       state([](ViewState& v) { v.selectedPlanet = 100; })},
      {"Space stops rotation but keeps the angles", Key::Space, state([](ViewState& v) {
         v.xSpeed = 0.3f;
         v.ySpeed = -0.2f;
         v.xRotation = 40.0f;
         v.yRotation = 7.5f;
       }),
       state([](ViewState& v) {
         v.xRotation = 40.0f;
         v.yRotation = 7.5f;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controls controls;
    ViewState view = c.before;
    runPasses(controls, view, {{c.key}});
    EXPECT_EQ(c.expected.lighting, view.lighting);
    EXPECT_EQ(c.expected.clouds, view.clouds);
    EXPECT_EQ(c.expected.orbits, view.orbits);
    EXPECT_EQ(c.expected.filter, view.filter);
    EXPECT_EQ(c.expected.zoom, view.zoom);
    EXPECT_EQ(c.expected.xSpeed, view.xSpeed);
    EXPECT_EQ(c.expected.ySpeed, view.ySpeed);
    EXPECT_EQ(c.expected.selectedPlanet, view.selectedPlanet);
    EXPECT_EQ(c.expected.xRotation, view.xRotation);
    EXPECT_EQ(c.expected.yRotation, view.yRotation);
  }
}

TEST(Controls, LatchedKeyActsOncePerPress) {
  Controls controls;
  ViewState view;
  // Held for five passes: one toggle. Released, pressed again: a second toggle.
  runPasses(controls, view, {{Key::L}, {Key::L}, {Key::L}, {Key::L}, {Key::L}});
  EXPECT_FALSE(view.lighting);
  runPasses(controls, view, {{}, {Key::L}, {Key::L}});
  EXPECT_TRUE(view.lighting);

  // The filter cycles 2, 0, 1, 2 over separate presses.
  std::vector<int> filters;
  for (int press = 0; press < 3; ++press) {
    runPasses(controls, view, {{Key::F}, {Key::F}, {}});
    filters.push_back(view.filter);
  }
  EXPECT_EQ((std::vector<int>{0, 1, 2}), filters);
}

TEST(Controls, HeldKeysActEveryPassInSinglePrecision) {
  Controls controls;
  ViewState view;
  std::vector<std::vector<Key>> passes(100, {Key::Right, Key::PageUp, Key::Return});
  std::vector<KeyRequests> results = runPasses(controls, view, passes);

  float expected = 0.0f;
  for (int i = 0; i < 100; ++i) expected += 0.01f;
  EXPECT_EQ(expected, view.ySpeed);  // exactly the float sum, not 1.0
  EXPECT_NE(1.0f, view.ySpeed);
  EXPECT_EQ(-105.0f, view.zoom);
  for (const KeyRequests& r : results) EXPECT_TRUE(r.regenerate);
}

TEST(Controls, OneShotKeysClearTheirOwnStateAndRepeatOnlyWithKeyDowns) {
  Controls controls;
  ViewState view;
  at(controls.keys, Key::End) = true;
  at(controls.keys, Key::F1) = true;
  KeyRequests first = applyKeys(controls, view);
  EXPECT_TRUE(first.toggleFullscreen);
  EXPECT_EQ(1, view.selectedPlanet);
  EXPECT_FALSE(at(controls.keys, Key::End));
  EXPECT_FALSE(at(controls.keys, Key::F1));

  // No new key-down message: nothing more, however many passes.
  KeyRequests second = applyKeys(controls, view);
  EXPECT_FALSE(second.toggleFullscreen);
  EXPECT_FALSE(second.viewChanged);
  EXPECT_EQ(1, view.selectedPlanet);

  // Auto-repeat delivers key-downs; each one steps once.
  for (int repeat = 0; repeat < 4; ++repeat) {
    at(controls.keys, Key::Home) = true;
    applyKeys(controls, view);
  }
  EXPECT_EQ(-3, view.selectedPlanet);
}

// A press and its release both queued before a pass (a quick tap during a slow frame) still act
// exactly once; a release after the pass saw the press takes effect at once.
TEST(Controls, AQuickTapActsOnceInTheNextPass) {
  struct Case {
    const char* name;
    Key key;
    float zoom;
    int selectedPlanet;
    bool lighting;
  };
  const Case cases[] = {
      {"latched L toggles once", Key::L, -5.0f, 0, false},
      {"held Page Up steps once", Key::PageUp, -6.0f, 0, true},
      {"one-shot End steps once", Key::End, -5.0f, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controls controls;
    ViewState view;
    pressKey(controls, c.key);
    releaseKey(controls, c.key);
    EXPECT_TRUE(applyKeys(controls, view).viewChanged);
    applyKeys(controls, view);
    applyKeys(controls, view);
    EXPECT_EQ(c.zoom, view.zoom);
    EXPECT_EQ(c.selectedPlanet, view.selectedPlanet);
    EXPECT_EQ(c.lighting, view.lighting);
    EXPECT_FALSE(at(controls.keys, c.key));
  }

  // Escape tapped while the loop was busy still ends it in the next pass.
  Controls controls;
  pressKey(controls, Key::Escape);
  releaseKey(controls, Key::Escape);
  EXPECT_TRUE(escapeEndsLoop(controls, true));

  // Once a pass has seen the press, the release is immediate: a held key stops at once.
  Controls held;
  ViewState view;
  pressKey(held, Key::PageDown);
  applyKeys(held, view);
  releaseKey(held, Key::PageDown);
  applyKeys(held, view);
  EXPECT_EQ(-4.0f, view.zoom);
}

TEST(Controls, EscapeEndsTheLoopOnlyWhileActive) {
  Controls controls;
  EXPECT_FALSE(escapeEndsLoop(controls, true));
  at(controls.keys, Key::Escape) = true;
  EXPECT_TRUE(escapeEndsLoop(controls, true));
  EXPECT_FALSE(escapeEndsLoop(controls, false));
}

TEST(Controls, StillOnlyWhenTheNextPassWouldChangeNothing) {
  Controls controls;
  ViewState view;
  EXPECT_TRUE(isStill(controls, view));

  ViewState rotating;
  rotating.ySpeed = 0.01f;
  EXPECT_FALSE(isStill(controls, rotating));

  // A latched key held after it acted changes nothing more; before it acted, it will.
  at(controls.keys, Key::L) = true;
  EXPECT_FALSE(isStill(controls, view));
  applyKeys(controls, view);
  EXPECT_TRUE(isStill(controls, view));

  for (Key key : {Key::PageUp, Key::Return, Key::Home, Key::F1, Key::Escape}) {
    SCOPED_TRACE(static_cast<int>(key));
    Controls pressed;
    at(pressed.keys, key) = true;
    EXPECT_FALSE(isStill(pressed, view));
  }
}

// After a change the first frame's text still carries the textures the frame before bound, so
// the loop may stop drawing only after the second.
TEST(Controls, AChangeOwesTwoFramesBeforeThePictureIsStill) {
  FrameDebt frames;
  EXPECT_TRUE(frames.due()) << "the window starts without a picture";
  frames.drawn();
  EXPECT_TRUE(frames.due());
  frames.drawn();
  EXPECT_FALSE(frames.due());

  frames.changed();
  frames.drawn();
  EXPECT_TRUE(frames.due()) << "one frame after a change is not yet the settled picture";
  frames.changed();  // a change while owing starts the count again
  frames.drawn();
  EXPECT_TRUE(frames.due());
  frames.drawn();
  EXPECT_FALSE(frames.due());
  frames.drawn();  // rotation goes on drawing; that owes nothing
  EXPECT_FALSE(frames.due());
}

// F10 takes the frame that settles its change: the second of the two owed, or the next one when
// nothing is owed (the view keeps turning).
TEST(Controls, ThePictureIsTakenFromTheSettlingFrame) {
  FrameDebt frames;
  frames.changed();
  EXPECT_FALSE(frames.settlesWithThisFrame());
  frames.drawn();
  EXPECT_TRUE(frames.settlesWithThisFrame());
  frames.drawn();
  EXPECT_TRUE(frames.settlesWithThisFrame());
}

TEST(Controls, NewKeysAskTheLoopAndLeaveTheViewAlone) {
  struct Case {
    const char* name;
    Key key;
    bool KeyRequests::*request;
  };
  const Case cases[] = {
      {"Backspace goes back", Key::Backspace, &KeyRequests::goBack},
      {"F10 saves the picture", Key::F10, &KeyRequests::savePicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controls controls;
    ViewState view;
    pressKey(controls, c.key);
    KeyRequests first = applyKeys(controls, view);
    EXPECT_TRUE(first.*c.request);
    // One-shot: held without auto-repeat, it does not ask again.
    EXPECT_FALSE(applyKeys(controls, view).*c.request);
    EXPECT_FALSE(first.regenerate);
    EXPECT_FALSE(first.toggleFullscreen);
    EXPECT_EQ(ViewState{}.zoom, view.zoom);
    EXPECT_EQ(ViewState{}.selectedPlanet, view.selectedPlanet);
    EXPECT_FALSE(view.help);
  }

  // H toggles the help once per press, like L.
  Controls controls;
  ViewState view;
  runPasses(controls, view, {{Key::H}, {Key::H}, {Key::H}});
  EXPECT_TRUE(view.help);
  runPasses(controls, view, {{}, {Key::H}});
  EXPECT_FALSE(view.help);

  // T toggles the labels the same way; they start off.
  EXPECT_FALSE(ViewState{}.labels);
  runPasses(controls, view, {{Key::T}, {Key::T}});
  EXPECT_TRUE(view.labels);
  runPasses(controls, view, {{}, {Key::T}});
  EXPECT_FALSE(view.labels);
}

// N steps forward and Shift+N back; Shift is judged at the press, as Ctrl is for C and V.
TEST(Controls, NStepsForwardAndShiftNBack) {
  struct Case {
    const char* name;
    std::vector<std::pair<Key, bool>> events;  // key, down
    bool next;
    bool previous;
  };
  const Case cases[] = {
      {"N", {{Key::N, true}, {Key::N, false}}, true, false},
      {"Shift+N",
       {{Key::Shift, true}, {Key::N, true}, {Key::N, false}, {Key::Shift, false}},
       false,
       true},
      {"Shift released before N",
       {{Key::Shift, true}, {Key::Shift, false}, {Key::N, true}},
       true,
       false},
      {"Shift pressed after N", {{Key::N, true}, {Key::Shift, true}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controls controls;
    ViewState view;
    KeyRequests all;
    int asked = 0;
    auto pass = [&] {
      const KeyRequests r = applyKeys(controls, view);
      all.nextMatch |= r.nextMatch;
      all.previousMatch |= r.previousMatch;
      asked += (r.nextMatch ? 1 : 0) + (r.previousMatch ? 1 : 0);
    };
    for (const auto& [key, down] : c.events) {
      down ? pressKey(controls, key) : releaseKey(controls, key);
      if (key == Key::Shift) pass();
    }
    pass();
    pass();
    EXPECT_EQ(c.next, all.nextMatch);
    EXPECT_EQ(c.previous, all.previousMatch);
    EXPECT_EQ(1, asked) << "one step per press";
    EXPECT_EQ(ViewState{}.selectedPlanet, view.selectedPlanet);
    EXPECT_TRUE(isStill(controls, view));
  }
}

// Ctrl+C and Ctrl+V are judged when C or V goes down: Ctrl may be released before the pass that
// acts (xdotool and fast typists release both within a millisecond), and plain C or V do nothing.
TEST(Controls, CopyAndPasteNeedCtrlDownWhenTheKeyWentDown) {
  struct Case {
    const char* name;
    std::vector<std::pair<Key, bool>> events;  // key, down
    bool copy;
    bool paste;
  };
  const Case cases[] = {
      {"Ctrl+C",
       {{Key::Control, true}, {Key::C, true}, {Key::C, false}, {Key::Control, false}},
       true,
       false},
      {"Ctrl+V", {{Key::Control, true}, {Key::V, true}}, false, true},
      {"plain C", {{Key::C, true}, {Key::C, false}}, false, false},
      {"plain V", {{Key::V, true}}, false, false},
      {"Ctrl pressed after V", {{Key::V, true}, {Key::Control, true}}, false, false},
      {"Ctrl released before C",
       {{Key::Control, true}, {Key::Control, false}, {Key::C, true}},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controls controls;
    ViewState view;
    // A pass after every Ctrl event, so that its release is immediate: the hard case.
    KeyRequests all;
    auto pass = [&] {
      KeyRequests r = applyKeys(controls, view);
      all.copyKey |= r.copyKey;
      all.pasteKey |= r.pasteKey;
      all.viewChanged |= r.viewChanged;
    };
    for (const auto& [key, down] : c.events) {
      down ? pressKey(controls, key) : releaseKey(controls, key);
      if (key == Key::Control) pass();
    }
    pass();
    pass();
    EXPECT_EQ(c.copy, all.copyKey);
    EXPECT_EQ(c.paste, all.pasteKey);
    EXPECT_EQ(c.copy || c.paste, all.viewChanged) << "a plain letter changes nothing";
    EXPECT_FALSE(at(controls.keys, Key::C)) << "the press is used up either way";
    EXPECT_FALSE(at(controls.keys, Key::V));
    EXPECT_TRUE(isStill(controls, view));
  }

  // Ctrl leaves the described keys as they were.
  Controls controls;
  ViewState view;
  runPasses(controls, view, {{Key::Control, Key::L}, {Key::Control, Key::PageUp}});
  EXPECT_FALSE(view.lighting);
  EXPECT_EQ(-6.0f, view.zoom);
}

}  // namespace
}  // namespace orvane
