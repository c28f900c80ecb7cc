#include "gp2x_menu.h"

#include <unistd.h>

#include <cstdio>

void gp2x_start_menu() {
  std::fflush(nullptr);  // what stdio still buffers would be lost with the process image
  if (chdir("/usr/gp2x") != 0) return;  // else a "gp2xmenu" in the current folder would run
  execl("gp2xmenu", "gp2xmenu", static_cast<char*>(nullptr));
}
