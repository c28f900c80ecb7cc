/*
 * Maps SDL events to the keyboard front end's events and drains a source into the handler.
 */
#include "keyboard_sdl_input.h"

// The build fails if any key constant differs from SDL's own name.
static_assert(key_escape == SDLK_ESCAPE && key_q == SDLK_q && key_up == SDLK_UP &&
              key_down == SDLK_DOWN && key_right == SDLK_RIGHT && key_left == SDLK_LEFT);

namespace {

InputEvent keyboard_event_of(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: return {InputKind::key_down, event.key.keysym.sym};
    case SDL_QUIT: return {InputKind::quit, 0};
    // Sym 0 is never looked at for these.
    default: return {InputKind::other, 0};
  }
}

}  // namespace

void keyboard_take_events(const ViewControl& control, SdlEventSource events) {
  // Refilled on each poll; the loop ends at the first 0.
  SDL_Event event;
  while (events(&event) != 0) keyboard_handle_event(keyboard_event_of(event), control);
}
