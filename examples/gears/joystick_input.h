// The joystick front end's input: the console's buttons arrive as SDL joystick
// buttons, and key-down events count alike by their key symbol (the two share one
// code space). A direction code starts the view turning by 5 degrees in every frame
// until another direction code is pressed; code 9 ends the loop after the current
// frame. Releases and the quit event (also posted for an interrupt or termination
// signal) end nothing and stop no turning.
#ifndef VEXA_EXAMPLES_JOYSTICK_INPUT_H
#define VEXA_EXAMPLES_JOYSTICK_INPUT_H

// Button numbers of the console (0 to 18), and the key symbols with the same codes.
inline constexpr int code_up = 0;     // view_rotx + 5 per frame
inline constexpr int code_left = 2;   // view_roty + 5
inline constexpr int code_down = 4;   // view_rotx - 5
inline constexpr int code_right = 6;  // view_roty - 5
inline constexpr int code_end = 9;    // also the key symbol of Tab

// held_direction: 0 none yet, then the direction in force.
inline constexpr int direction_none = 0;
inline constexpr int direction_up = 1;
inline constexpr int direction_down = 2;
inline constexpr int direction_left = 3;
inline constexpr int direction_right = 4;

enum class JoystickEventKind { key_down, button_down, other };  // releases, quit: "other"

struct JoystickEvent {
  JoystickEventKind kind;
  int code;  // the key symbol or button number of a press
};

struct JoystickInput {
  // The most recent press; -1 selects nothing, so that an event that is no press,
  // arriving before the first one, starts no turning.
  int last_pressed = -1;
  int held_direction = direction_none;
  int running = 1;
};

// Acts on one event: a press becomes last_pressed; then, after every event, a
// direction code in last_pressed selects held_direction and code 9 clears running.
void joystick_handle_event(const JoystickEvent& event, JoystickInput& input);

// The top of every loop turn: the held direction turns the view once. A direction
// chosen during a turn's events is therefore first seen in the next turn's frame.
// The angles are not wrapped.
void joystick_turn_view(int held_direction, float& view_rotx, float& view_roty);

#endif
