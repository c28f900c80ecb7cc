/*
 * Turns SDL events into the joystick front end's events, with key-down as its key symbol,
 * button-down as its button number and anything else as other with code 0, and runs one input
 * turn.
 */
#include "joystick_sdl_input.h"

static_assert(code_end == SDLK_TAB);

namespace {

JoystickEvent joystick_event_of(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: return {JoystickEventKind::key_down, event.key.keysym.sym};
    case SDL_JOYBUTTONDOWN: return {JoystickEventKind::button_down, event.jbutton.button};
    // Other events carry code 0, which the handler gets but is not meant to act on by value.
    default: return {JoystickEventKind::other, 0};
  }
}

}  // namespace

void joystick_input_turn(JoystickInput& input, float& view_rotx, float& view_roty,
                         SdlEventSource events) {
  joystick_turn_view(input.held_direction, view_rotx, view_roty);
  // Filled again by each poll; the loop stops at the first 0 from the source, so every event
  // pending then is handled in this turn.
  SDL_Event event;
  while (events(&event) != 0) joystick_handle_event(joystick_event_of(event), input);
}
