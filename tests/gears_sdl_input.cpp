// The SDL gears programs' input as the programs take it: real SDL event records, as SDL
// delivers them, through the functions that the programs' loops call with
// SDL_PollEvent. Key and button releases must never count as presses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "joystick_sdl_input.h"
#include "keyboard_sdl_input.h"
#include "sdl_test_events.h"

namespace {

// ---------------------------------------------------------------- keyboard (gears_sdl, gears_win)

struct View {
  float rotx = 20.0f;
  float roty = 30.0f;
  int running = 1;
};

// The view after each turn's events, the turns taken one after another.
std::vector<View> keyboard_turns(const std::vector<Events>& turns) {
  View v;
  const ViewControl control{v.rotx, v.roty, v.running};
  std::vector<View> out;
  for (const Events& events : turns) {
    make_pending(events);
    keyboard_take_events(control, take_pending);
    EXPECT_EQ(next_pending, pending.size()) << "events left for a later turn";
    out.push_back(v);
  }
  return out;
}

TEST(KeyboardSdlInput, APressAndItsReleaseTurnTheViewOnce) {
  const struct {
    const char* what;
    Events events;
    View expected;
  } cases[] = {
      {"up pressed and released", {key_down(SDLK_UP), key_up(SDLK_UP)}, {25.0f, 30.0f, 1}},
      {"down pressed and released", {key_down(SDLK_DOWN), key_up(SDLK_DOWN)}, {15.0f, 30.0f, 1}},
      {"left pressed and released", {key_down(SDLK_LEFT), key_up(SDLK_LEFT)}, {20.0f, 35.0f, 1}},
      {"right pressed and released",
       {key_down(SDLK_RIGHT), key_up(SDLK_RIGHT)},
       {20.0f, 25.0f, 1}},
      {"up pressed, held", {key_down(SDLK_UP)}, {25.0f, 30.0f, 1}},
      {"up released alone", {key_up(SDLK_UP)}, {20.0f, 30.0f, 1}},
      {"left released alone", {key_up(SDLK_LEFT)}, {20.0f, 30.0f, 1}},
      {"up five times", Events(5, key_down(SDLK_UP)), {45.0f, 30.0f, 1}},
      {"up pressed and released five times",
       {key_down(SDLK_UP), key_up(SDLK_UP), key_down(SDLK_UP), key_up(SDLK_UP),
        key_down(SDLK_UP), key_up(SDLK_UP), key_down(SDLK_UP), key_up(SDLK_UP),
        key_down(SDLK_UP), key_up(SDLK_UP)},
       {45.0f, 30.0f, 1}},
      // the end keys end the loop on their press; a release alone ends nothing
      {"q pressed", {key_down(SDLK_q)}, {20.0f, 30.0f, 0}},
      {"Escape pressed and released",
       {key_down(SDLK_ESCAPE), key_up(SDLK_ESCAPE)},
       {20.0f, 30.0f, 0}},
      {"q released alone", {key_up(SDLK_q)}, {20.0f, 30.0f, 1}},
      {"Escape released alone", {key_up(SDLK_ESCAPE)}, {20.0f, 30.0f, 1}},
      {"the quit event", {quit()}, {20.0f, 30.0f, 0}},
      // the joystick front end's codes and other events mean nothing here
      {"Tab", {key_down(SDLK_TAB), key_up(SDLK_TAB)}, {20.0f, 30.0f, 1}},
      {"joystick button 0 and 9", {button_down(0), button_up(0), button_down(9)}, {20.0f, 30.0f, 1}},
      {"window, mouse, axis", {window_shown(), mouse_button_down(), joystick_axis()}, {20.0f, 30.0f, 1}},
      {"presses behind the end key count",
       {key_down(SDLK_LEFT), key_down(SDLK_q), key_up(SDLK_q), key_down(SDLK_DOWN)},
       {15.0f, 35.0f, 0}},
  };
  for (const auto& k : cases) {
    const View v = keyboard_turns({k.events}).back();
    EXPECT_EQ(v.rotx, k.expected.rotx) << k.what;
    EXPECT_EQ(v.roty, k.expected.roty) << k.what;
    EXPECT_EQ(v.running, k.expected.running) << k.what;
  }
}

// A key held over several frames: its press turns the view in the turn it arrives,
// its release a few turns later does nothing.
TEST(KeyboardSdlInput, AReleaseInALaterTurnDoesNotTurnTheView) {
  const std::vector<View> v = keyboard_turns(
      {{key_down(SDLK_RIGHT)}, {}, {key_up(SDLK_RIGHT)}, {key_down(SDLK_UP)}, {key_up(SDLK_UP)}});
  const std::vector<std::pair<float, float>> expected = {
      {20, 25}, {20, 25}, {20, 25}, {25, 25}, {25, 25}};
  ASSERT_EQ(v.size(), expected.size());
  for (std::size_t i = 0; i < v.size(); i++) {
    EXPECT_EQ(v[i].rotx, expected[i].first) << "turn " << i;
    EXPECT_EQ(v[i].roty, expected[i].second) << "turn " << i;
  }
}

// ---------------------------------------------------------------- joystick (gears)

// The view of each turn's frame (the input of a turn comes before its frame), and
// whether the loop goes on after that turn; the turns stop with the one that ends it.
struct JoystickRun {
  std::vector<std::pair<float, float>> frames;
  bool ended = false;
};

JoystickRun joystick_turns(const std::vector<Events>& turns) {
  JoystickInput input;
  float rotx = 20.0f, roty = 30.0f;
  JoystickRun run;
  for (const Events& events : turns) {
    make_pending(events);
    joystick_input_turn(input, rotx, roty, take_pending);
    EXPECT_EQ(next_pending, pending.size()) << "events left for a later turn";
    run.frames.emplace_back(rotx, roty);
    if (input.running == 0) {
      run.ended = true;
      break;
    }
  }
  return run;
}

using Frames = std::vector<std::pair<float, float>>;

struct NamedEvents {
  const char* what;
  Events events;
};

// Each direction, by joystick button and by key symbol, pressed and released in the
// first turn: the first frame does not show it, every later frame turns 5 degrees.
TEST(JoystickSdlInput, APressedDirectionTurnsEveryFrameFromTheNextOn) {
  const struct {
    const char* what;
    Events first_turn;
    Frames frames;
  } cases[] = {
      {"button 0", {button_down(0), button_up(0)}, {{20, 30}, {25, 30}, {30, 30}, {35, 30}}},
      {"button 4", {button_down(4), button_up(4)}, {{20, 30}, {15, 30}, {10, 30}, {5, 30}}},
      {"button 2", {button_down(2), button_up(2)}, {{20, 30}, {20, 35}, {20, 40}, {20, 45}}},
      {"button 6", {button_down(6), button_up(6)}, {{20, 30}, {20, 25}, {20, 20}, {20, 15}}},
      {"key 0", {key_down(0), key_up(0)}, {{20, 30}, {25, 30}, {30, 30}, {35, 30}}},
      {"key 4", {key_down(4), key_up(4)}, {{20, 30}, {15, 30}, {10, 30}, {5, 30}}},
      {"key 2", {key_down(2), key_up(2)}, {{20, 30}, {20, 35}, {20, 40}, {20, 45}}},
      {"key 6", {key_down(6), key_up(6)}, {{20, 30}, {20, 25}, {20, 20}, {20, 15}}},
      {"button 2, held", {button_down(2)}, {{20, 30}, {20, 35}, {20, 40}, {20, 45}}},
      // releases alone are no presses: nothing turns
      {"button 2 released alone", {button_up(2)}, {{20, 30}, {20, 30}, {20, 30}, {20, 30}}},
      {"key 6 released alone", {key_up(6)}, {{20, 30}, {20, 30}, {20, 30}, {20, 30}}},
      // nor do events that are no press before the first press
      {"window, quit, mouse, axis",
       {window_shown(), quit(), mouse_button_down(), joystick_axis()},
       {{20, 30}, {20, 30}, {20, 30}, {20, 30}}},
      // the last direction among several presses of one turn decides
      {"buttons 0, 6, then 4", {button_down(0), button_down(6), button_up(6), button_down(4)},
       {{20, 30}, {15, 30}, {10, 30}, {5, 30}}},
  };
  for (const auto& k : cases) {
    const JoystickRun run = joystick_turns({k.first_turn, {}, {}, {}});
    EXPECT_EQ(run.frames, k.frames) << k.what;
    EXPECT_FALSE(run.ended) << k.what;
  }
}

// While button 2 turns the view, nothing but another direction stops or changes it:
// not its release, not a press or release of any other button or key, not the quit
// event (which SDL also posts for an interrupt or termination signal).
TEST(JoystickSdlInput, OnlyAnotherDirectionChangesTheHeldOne) {
  const NamedEvents others[] = {
      {"button 2 released", {button_up(2)}},
      {"button 1", {button_down(1), button_up(1)}},
      {"button 3", {button_down(3), button_up(3)}},
      {"button 5", {button_down(5), button_up(5)}},
      {"button 7", {button_down(7), button_up(7)}},
      {"button 8", {button_down(8), button_up(8)}},
      {"button 18", {button_down(18), button_up(18)}},
      {"buttons 10 to 17", {button_down(10), button_down(11), button_down(12), button_down(13),
                            button_down(14), button_down(15), button_down(16), button_down(17)}},
      {"releases of the other directions", {button_up(0), button_up(4), button_up(6)}},
      {"button 9 released", {button_up(9)}},
      {"key Tab released", {key_up(SDLK_TAB)}},
      {"arrow keys", {key_down(SDLK_UP), key_up(SDLK_UP), key_down(SDLK_RIGHT)}},
      {"keys q and Escape", {key_down(SDLK_q), key_down(SDLK_ESCAPE)}},
      {"key releases of the direction codes", {key_up(0), key_up(4), key_up(6)}},
      {"the quit event", {quit()}},
      {"window, mouse, axis", {window_shown(), mouse_button_down(), joystick_axis()}},
  };
  for (const auto& k : others) {
    // pressed in turn 1; the other events come in turn 3
    const JoystickRun run = joystick_turns({{button_down(2)}, {}, k.events, {}, {}});
    EXPECT_EQ(run.frames, (Frames{{20, 30}, {20, 35}, {20, 40}, {20, 45}, {20, 50}})) << k.what;
    EXPECT_FALSE(run.ended) << k.what;
  }

  // another direction takes over from the next frame on
  const JoystickRun changed =
      joystick_turns({{button_down(2), button_up(2)}, {}, {key_down(4), key_up(4)}, {}, {}});
  EXPECT_EQ(changed.frames, (Frames{{20, 30}, {20, 35}, {20, 40}, {15, 40}, {10, 40}}));
}

// Button 9 and Tab (key symbol 9) end the loop after the turn they arrive in; the
// direction held keeps turning up to that turn's frame.
TEST(JoystickSdlInput, ButtonNineOrTabEndsTheLoopAfterTheTurn) {
  const NamedEvents ends[] = {
      {"button 9", {button_down(9)}},
      {"button 9 pressed and released", {button_down(9), button_up(9)}},
      {"key Tab", {key_down(SDLK_TAB), key_up(SDLK_TAB)}},
  };
  for (const auto& k : ends) {
    const JoystickRun run = joystick_turns({{button_down(0)}, {}, k.events, {}, {}});
    EXPECT_EQ(run.frames, (Frames{{20, 30}, {25, 30}, {30, 30}})) << k.what;
    EXPECT_TRUE(run.ended) << k.what;
  }
}

}  // namespace
