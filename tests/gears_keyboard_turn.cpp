// The keyboard front end's loop turn (gears_sdl, gears_win) on a real screen: SDL's
// dummy video driver, the display surface from SDL_SetVideoMode, prepared events as
// the turn's event source. A turn acts on its events before it draws, so the picture
// it shows is, byte for byte, the gears frame at the view those events give; a turn
// whose events end the loop still shows that frame before the loop stops.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gears.h"
#include "gp2x_screen.h"
#include "keyboard_front_end.h"
#include "sdl_test_events.h"

namespace {

struct View {
  float rotx, roty;
};

// The picture on the display surface.
Screen shown_screen(SDL_Surface* surface) {
  Screen shown(kScreenBytes);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) {
    ADD_FAILURE() << "cannot lock the surface: " << SDL_GetError();
    return shown;
  }
  const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
  for (int y = 0; y < kScreenHeight; y++) {
    std::memcpy(&shown[static_cast<std::size_t>(y) * kScreenWidth * 2],
                pixels + static_cast<std::size_t>(y) * surface->pitch, kScreenWidth * 2);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return shown;
}

// The gears frame at `view` with the gears at `angle_before` until that frame's draw,
// drawn by the screen's own renderer; the scene's globals are left as they were.
Screen expected_screen(const GearsScreen& screen, View view, float angle_before) {
  const float rotx = view_rotx, roty = view_roty, gears_angle = angle;
  Screen expected = gears_screen(screen.frame, view.rotx, view.roty, angle_before);
  view_rotx = rotx;
  view_roty = roty;
  angle = gears_angle;
  return expected;
}

// Fills the surface with white, which no gears frame is: a turn that shows no frame
// of its own cannot pass with the one shown before.
Screen fill_white(SDL_Surface* surface) {
  EXPECT_EQ(SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255)), 0)
      << SDL_GetError();
  return shown_screen(surface);
}

std::size_t bytes_differing(const Screen& a, const Screen& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
  return n;
}

std::string view_text(View v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(v.rotx),
                static_cast<double>(v.roty));
  return text;
}

// The screen as gears_sdl opens it (320 x 240, SDL_HWSURFACE), but asked for the
// console's 16 bits a pixel where the program asks 32: 5-6-5 pixels, rows 640 bytes
// apart, the picture that gears_screen (gp2x_screen.h) draws. The order of a turn does
// not depend on the depth; the copy into each depth is the frame copy's own.
class KeyboardTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // never a real window or console
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Surface* surface = SDL_SetVideoMode(kScreenWidth, kScreenHeight, 16, SDL_HWSURFACE);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(surface->format->BitsPerPixel, 16);
    ASSERT_GE(surface->pitch, kScreenWidth * 2);
    ASSERT_EQ(
        gears_screen_open(screen, surface, "gears_keyboard_turn", kScreenWidth, kScreenHeight), 0);
  }
  void TearDown() override {
    if (screen.frame != nullptr) {
      glClose();
      gears_screen_close(screen);
    } else {
      SDL_Quit();
    }
  }

  GearsScreen screen{};
};

// Each case starts from the program's first turn (view (20, 30), gears at angle 0) and
// gives each turn's events and the view that the turn must show.
struct Turn {
  Events events;
  View shows;
};

TEST_F(KeyboardTurn, EachTurnShowsTheViewItsOwnEventsGive) {
  const struct {
    const char* what;
    std::vector<Turn> turns;
    bool ends;  // the last turn tells the loop to stop
  } cases[] = {
      {"Up", {{{key_down(SDLK_UP)}, {25, 30}}}, false},
      {"Up, then q", {{{key_down(SDLK_UP), key_down(SDLK_q)}, {25, 30}}}, true},
      {"Left and Down released",
       {{{key_down(SDLK_LEFT), key_up(SDLK_LEFT), key_down(SDLK_DOWN), key_up(SDLK_DOWN)},
         {15, 35}}},
       false},
      {"the quit event", {{{quit()}, {20, 30}}}, true},
      {"a quiet turn, Up, a quiet turn, then Right and Escape",
       {{{}, {20, 30}},
        {{key_down(SDLK_UP)}, {25, 30}},
        {{}, {25, 30}},
        {{key_down(SDLK_RIGHT), key_down(SDLK_ESCAPE)}, {25, 25}}},
       true},
  };
  for (const auto& k : cases) {
    view_rotx = 20.0f;  // the scene's globals as the program starts with them
    view_roty = 30.0f;
    angle = 0.0f;
    int running = 1;
    const ViewControl control{view_rotx, view_roty, running};
    View before{20.0f, 30.0f};
    float angle_before = 0.0f;
    for (std::size_t t = 0; t < k.turns.size(); t++) {
      const Turn& turn = k.turns[t];
      const std::string where = std::string(k.what) + ", turn " + std::to_string(t + 1);
      const Screen white = fill_white(screen.surface);
      make_pending(turn.events);
      ASSERT_EQ(gears_keyboard_turn(screen, control, take_pending), 0) << where;
      EXPECT_EQ(next_pending, pending.size()) << where << ": events left for a later turn";
      const bool last = t + 1 == k.turns.size();
      EXPECT_EQ(running, last && k.ends ? 0 : 1) << where << ": whether the loop is to stop";

      const Screen shown = shown_screen(screen.surface);
      const Screen expected = expected_screen(screen, turn.shows, angle_before);
      if (shown != expected) {
        const bool turned = before.rotx != turn.shows.rotx || before.roty != turn.shows.roty;
        std::string why = "it is some other picture";
        if (shown == white) {
          why = "the turn showed no frame";
        } else if (turned && shown == expected_screen(screen, before, angle_before)) {
          why = "it is the frame at the view before them, " + view_text(before) +
                ": the events were taken after the frame was drawn";
        } else if (turned) {
          why = "nor is it the frame at the view before them, " + view_text(before);
        }
        ADD_FAILURE() << where << ": the picture shown is not the frame at the view "
                      << view_text(turn.shows) << " that the turn's events give ("
                      << bytes_differing(shown, expected) << " of " << shown.size()
                      << " bytes differ); " << why;
      }
      before = turn.shows;
      angle_before = gears_next_angle(angle_before);
    }
  }
}

}  // namespace
