// The joystick front end's input as the program takes it from SDL: key-down symbols and
// joystick-button-down numbers are presses; releases, the quit event and every other
// event are not.
#ifndef VEXA_EXAMPLES_JOYSTICK_SDL_INPUT_H
#define VEXA_EXAMPLES_JOYSTICK_SDL_INPUT_H

#include "joystick_input.h"
#include "sdl_event_source.h"

// The input of one loop turn, before its frame is drawn: the direction held so far
// turns the view once, then every pending event is taken from `events`. A direction
// pressed now therefore turns the view from the next turn's frame on.
void joystick_input_turn(JoystickInput& input, float& view_rotx, float& view_roty,
                         SdlEventSource events);

#endif
