// The keyboard front end's input: each arrow-key press turns the view by one step of
// 5 degrees; Escape, q and the quit event (the window's close button, or an
// interrupt or termination signal) end the loop after the current frame.
#ifndef VEXA_EXAMPLES_KEYBOARD_INPUT_H
#define VEXA_EXAMPLES_KEYBOARD_INPUT_H

#include "gears.h"  // kViewStep, the step of one key press

// SDL 1.2's key symbols for the keys that count (the SDL part checks them against
// SDL's own names).
inline constexpr int key_escape = 27;
inline constexpr int key_q = 113;
inline constexpr int key_up = 273;
inline constexpr int key_down = 274;
inline constexpr int key_right = 275;
inline constexpr int key_left = 276;

enum class InputKind { key_down, quit, other };  // key releases are "other"

struct InputEvent {
  InputKind kind;
  int sym;  // the key symbol of a key_down event
};

// The state that the input changes: the scene's view angles and the loop's flag.
struct ViewControl {
  float& view_rotx;
  float& view_roty;
  int& running;
};

// Acts on one event. Every pending event is handled before the next frame, so
// several presses between two frames all count.
void keyboard_handle_event(const InputEvent& event, const ViewControl& control);

#endif
