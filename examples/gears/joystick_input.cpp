/*
 * Turns presses into view rotation. joystick_handle_event records each press and maps the latest
 * press to a held direction or to stopping. joystick_turn_view then applies that direction, one
 * kViewStep to one angle, each time it is called.
 */
#include "joystick_input.h"

#include "gears.h"

void joystick_handle_event(const JoystickEvent& event, JoystickInput& input) {
  // A release leaves last_pressed as it was. For example, releasing button 6 keeps 6, so
  // direction_right is chosen again.
  if (event.kind != JoystickEventKind::other) input.last_pressed = event.code;
  // Looked up after every event, not only presses: an earlier press still decides.
  switch (input.last_pressed) {
    case code_up: input.held_direction = direction_up; break;
    case code_down: input.held_direction = direction_down; break;
    case code_left: input.held_direction = direction_left; break;
    case code_right: input.held_direction = direction_right; break;
    case code_end: input.running = 0; break;
    default: break;
  }
}

void joystick_turn_view(int held_direction, float& view_rotx, float& view_roty) {
  // direction_none and any unknown value change neither angle.
  switch (held_direction) {
    case direction_up: view_rotx = view_rotx + kViewStep; break;
    case direction_down: view_rotx = view_rotx - kViewStep; break;
    case direction_left: view_roty = view_roty + kViewStep; break;
    case direction_right: view_roty = view_roty - kViewStep; break;
    default: break;
  }
}
