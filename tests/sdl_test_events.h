// SDL event records made as SDL delivers them, and an event source that hands out the
// pending events of one loop turn as SDL_PollEvent does: what the SDL front ends'
// tests feed to the functions that the programs' loops call with SDL_PollEvent.
// Unnamed namespace: the key helpers' names are taken at global scope by the keyboard
// front end's key symbols (keyboard_input.h).
#ifndef VEXA_TESTS_SDL_TEST_EVENTS_H
#define VEXA_TESTS_SDL_TEST_EVENTS_H

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace {

inline SDL_Event key(Uint8 type, int sym) {
  SDL_Event e{};
  e.key.type = type;
  e.key.which = 0;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = static_cast<SDLKey>(sym);
  return e;
}
inline SDL_Event key_down(int sym) { return key(SDL_KEYDOWN, sym); }
inline SDL_Event key_up(int sym) { return key(SDL_KEYUP, sym); }

inline SDL_Event button(Uint8 type, int number) {
  SDL_Event e{};
  e.jbutton.type = type;
  e.jbutton.which = 0;
  e.jbutton.button = static_cast<Uint8>(number);
  e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
inline SDL_Event button_down(int number) { return button(SDL_JOYBUTTONDOWN, number); }
inline SDL_Event button_up(int number) { return button(SDL_JOYBUTTONUP, number); }

inline SDL_Event quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}
inline SDL_Event window_shown() {
  SDL_Event e{};
  e.active.type = SDL_ACTIVEEVENT;
  e.active.gain = 1;
  e.active.state = SDL_APPACTIVE;
  return e;
}
inline SDL_Event mouse_button_down() {
  SDL_Event e{};
  e.button.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  return e;
}
inline SDL_Event joystick_axis() {
  SDL_Event e{};
  e.jaxis.type = SDL_JOYAXISMOTION;
  e.jaxis.axis = 0;
  e.jaxis.value = 32767;
  return e;
}

using Events = std::vector<SDL_Event>;

// The pending events of one loop turn, handed out one a call as SDL_PollEvent does.
Events pending;
std::size_t next_pending = 0;

inline int SDLCALL take_pending(SDL_Event* event) {
  if (next_pending == pending.size()) return 0;
  *event = pending[next_pending++];
  return 1;
}

inline void make_pending(const Events& events) {
  pending = events;
  next_pending = 0;
}

}  // namespace

#endif
