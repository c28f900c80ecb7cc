// Where an SDL front end takes its pending events from: SDL_PollEvent in the programs,
// a list of prepared events in the tests. Like SDL_PollEvent, it fills the record and
// returns non-zero while there is an event, then returns 0.
#ifndef VEXA_EXAMPLES_SDL_EVENT_SOURCE_H
#define VEXA_EXAMPLES_SDL_EVENT_SOURCE_H

#include <SDL.h>

using SdlEventSource = int(SDLCALL*)(SDL_Event* event);

#endif
