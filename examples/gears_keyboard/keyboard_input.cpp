/*
 * Applies one front-end event to the view angles and the loop flag.
 */
#include "keyboard_input.h"

void keyboard_handle_event(const InputEvent& event, const ViewControl& control) {
  // A quit ends the loop whatever its sym.
  if (event.kind == InputKind::quit) {
    control.running = 0;
    return;
  }
  // Key releases and others change nothing.
  if (event.kind != InputKind::key_down) return;
  switch (event.sym) {
    case key_up: control.view_rotx = control.view_rotx + kViewStep; break;
    case key_down: control.view_rotx = control.view_rotx - kViewStep; break;
    case key_left: control.view_roty = control.view_roty + kViewStep; break;
    case key_right: control.view_roty = control.view_roty - kViewStep; break;
    // Escape falls through to q's case.
    case key_escape:
    case key_q: control.running = 0; break;
    default: break;
  }
}
