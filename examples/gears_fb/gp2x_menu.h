// The hand-back of the console to its menu program, at the end of a console program.
#ifndef VEXA_EXAMPLES_GP2X_MENU_H
#define VEXA_EXAMPLES_GP2X_MENU_H

// Changes to the menu's folder "/usr/gp2x" and replaces the process with "gp2xmenu"
// (one argument, "gp2xmenu"), after flushing every output stream. Returns only when
// that fails. The program path is relative, so nothing is started unless the change
// of folder succeeded.
void gp2x_start_menu();

#endif
