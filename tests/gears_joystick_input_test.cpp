// The joystick front end's input, without SDL: from the events of each loop turn to
// last_pressed, held_direction and the running flag, and to the view angles of the
// frames that follow.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "joystick_input.h"

namespace {

JoystickEvent key(int sym) { return {JoystickEventKind::key_down, sym}; }
JoystickEvent button(int number) { return {JoystickEventKind::button_down, number}; }
// A key or button release, the quit event, a window event: all are no press.
JoystickEvent no_press() { return {JoystickEventKind::other, 0}; }

JoystickInput after(const std::vector<JoystickEvent>& events) {
  JoystickInput input;
  for (const JoystickEvent& e : events) joystick_handle_event(e, input);
  return input;
}

TEST(JoystickInput, EventsToLastPressedHeldDirectionAndRunning) {
  const struct {
    const char* what;
    std::vector<JoystickEvent> events;
    JoystickInput expected;  // last_pressed, held_direction, running
  } cases[] = {
      {"nothing yet", {}, {-1, 0, 1}},
      // each direction code, by button and by key symbol alike
      {"button 0", {button(0)}, {0, 1, 1}},
      {"button 4", {button(4)}, {4, 2, 1}},
      {"button 2", {button(2)}, {2, 3, 1}},
      {"button 6", {button(6)}, {6, 4, 1}},
      {"key 0", {key(0)}, {0, 1, 1}},
      {"key 4", {key(4)}, {4, 2, 1}},
      {"key 2", {key(2)}, {2, 3, 1}},
      {"key 6", {key(6)}, {6, 4, 1}},
      // codes that select nothing
      {"button 1", {button(1)}, {1, 0, 1}},
      {"button 18", {button(18)}, {18, 0, 1}},
      {"key q", {key(113)}, {113, 0, 1}},
      {"key up arrow", {key(273)}, {273, 0, 1}},
      // another code while a direction is in force leaves it turning
      {"button 2, then 5", {button(2), button(5)}, {5, 3, 1}},
      {"button 6, then key Escape", {button(6), key(27)}, {27, 4, 1}},
      // releases and the quit event neither stop a direction nor end the loop
      {"button 2, released", {button(2), no_press()}, {2, 3, 1}},
      {"button 0, quit event", {button(0), no_press(), no_press()}, {0, 1, 1}},
      // several presses in one turn: the last direction code wins ...
      {"buttons 0, 6, 4", {button(0), button(6), button(4)}, {4, 2, 1}},
      {"key 2, button 0, key 6", {key(2), button(0), key(6)}, {6, 4, 1}},
      // ... and a later code that selects nothing does not undo it
      {"buttons 4, 6, 3, 11", {button(4), button(6), button(3), button(11)}, {11, 4, 1}},
      {"button 2, released, button 7", {button(2), no_press(), button(7)}, {7, 3, 1}},
      // code 9 ends the loop, by button and by Tab; the direction stays as it was
      {"button 9", {button(9)}, {9, 0, 0}},
      {"key Tab", {key(9)}, {9, 0, 0}},
      {"button 6, then 9", {button(6), button(9)}, {9, 4, 0}},
      {"button 9, then 2 in the same turn", {button(9), button(2)}, {2, 3, 0}},
      // no press before the first press selects nothing (last_pressed starts at -1,
      // which is no code; 0 would be button 0 and start the view turning)
      {"quit event first", {no_press()}, {-1, 0, 1}},
      {"no press, then button 5", {no_press(), no_press(), button(5)}, {5, 0, 1}},
  };
  for (const auto& k : cases) {
    const JoystickInput got = after(k.events);
    EXPECT_EQ(got.last_pressed, k.expected.last_pressed) << k.what;
    EXPECT_EQ(got.held_direction, k.expected.held_direction) << k.what;
    EXPECT_EQ(got.running, k.expected.running) << k.what;
  }
}

TEST(JoystickInput, EachHeldDirectionTurnsTheViewOneStep) {
  const struct {
    int held_direction;
    float rotx, roty;
  } cases[] = {
      {direction_none, 20.0f, 30.0f},
      {direction_up, 25.0f, 30.0f},
      {direction_down, 15.0f, 30.0f},
      {direction_left, 20.0f, 35.0f},
      {direction_right, 20.0f, 25.0f},
      {9, 20.0f, 30.0f},
  };
  for (const auto& k : cases) {
    float rotx = 20.0f, roty = 30.0f;
    joystick_turn_view(k.held_direction, rotx, roty);
    EXPECT_EQ(rotx, k.rotx) << k.held_direction;
    EXPECT_EQ(roty, k.roty) << k.held_direction;
  }
}

// The loop as the program runs it: the held direction turns the view at the top of a
// turn, then the turn's events are taken, then the frame is drawn. Gives the view
// angles of each turn's frame, and the number of turns run.
struct Turns {
  std::vector<std::pair<float, float>> frames;
  int turns;
};

Turns run(const std::vector<std::vector<JoystickEvent>>& events_per_turn) {
  JoystickInput input;
  float rotx = 20.0f, roty = 30.0f;
  Turns out{{}, 0};
  for (const auto& events : events_per_turn) {
    joystick_turn_view(input.held_direction, rotx, roty);
    for (const JoystickEvent& e : events) joystick_handle_event(e, input);
    out.frames.emplace_back(rotx, roty);
    out.turns++;
    if (input.running == 0) break;  // the turn that ended the loop was still drawn
  }
  return out;
}

using Frames = std::vector<std::pair<float, float>>;

TEST(JoystickInput, ADirectionIsAppliedFromTheNextTurnOn) {
  const Turns t = run({
      {button(2), no_press()},  // pressed and released: this frame does not show it
      {},
      {},
      {button(5)},              // selects nothing: left keeps turning
      {button(0)},              // this frame still turns left
      {},
      {key(6), key(4)},         // the last of several presses wins
      {},
      {button(9)},              // ends after this turn's frame
      {},
  });
  EXPECT_EQ(t.turns, 9);
  EXPECT_EQ(t.frames, (Frames{{20, 30}, {20, 35}, {20, 40}, {20, 45}, {20, 50}, {25, 50},
                              {30, 50}, {25, 50}, {20, 50}}));
}

TEST(JoystickInput, NoPressBeforeTheFirstPressStartsNoTurning) {
  const Turns t = run({{no_press()}, {no_press()}, {}, {key(4)}, {}, {key(9)}});
  EXPECT_EQ(t.frames, (Frames{{20, 30}, {20, 30}, {20, 30}, {20, 30}, {15, 30}, {10, 30}}));
}

// Nothing wraps the angles: 80 turns held up give 420 degrees, not 60.
TEST(JoystickInput, TheAnglesAreNotWrapped) {
  std::vector<std::vector<JoystickEvent>> turns(81);
  turns[0] = {button(0)};
  const Turns t = run(turns);
  EXPECT_EQ(t.frames.back(), (std::pair<float, float>{420.0f, 30.0f}));
}

}  // namespace
