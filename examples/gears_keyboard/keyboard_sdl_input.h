// The keyboard front end's input as the program takes it from SDL: key-down events by
// their key symbol and the quit event; key releases and every other event do nothing.
#ifndef VEXA_EXAMPLES_KEYBOARD_SDL_INPUT_H
#define VEXA_EXAMPLES_KEYBOARD_SDL_INPUT_H

#include "keyboard_input.h"
#include "sdl_event_source.h"

// Takes every pending event from `events` and acts on it, before the turn's frame is
// drawn.
void keyboard_take_events(const ViewControl& control, SdlEventSource events);

#endif
