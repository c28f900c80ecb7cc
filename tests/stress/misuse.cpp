// The deliberate misuses a sequence may end with: each brings the renderer into the
// state it needs with valid calls, announces the exact assertion or fatal message the
// program must end with, and makes the one bad call. A misuse that a command's handler
// checks is made half of the time through a display list, compiled without being
// executed and then called: the check must run at the call.
#include <GL/gl.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "generator.h"
#include "zgl.h"

namespace stress {

namespace {

struct Misuse {
  bool handler_checked;  // made at execution: can be deferred into a list
  void (*prepare)(Generator& g);
  const char* file;                       // for an assertion; NULL for a fatal error
  std::string (*expected)(Generator& g);  // the condition, or the fatal message
  void (*bad)(Generator& g);
};

// Ends an open glBegin, submitting the End to the model first. The model accepts End only while it
// is inside a primitive, so after a true result the renderer's glEnd is expected to pass.
void leave_primitive(Generator& g) {
  if (g.model_.state().in_begin && g.ok({Op::End})) g.call("glEnd", glEnd);
}

// Stops a list being compiled. The model is closed first, which also sets it back to executing, so
// every later command changes the model's state instead of only being recorded into the list.
void stop_compiling(Generator& g) {
  if (g.model_.compiling()) {
    g.model_.end_list();
    g.call("glEndList", glEndList);
  }
}

// The order matters. While a list is compiled without being executed, the model only records
// commands. A glEnd submitted then would be taken into the list and leave in_begin set, so
// compiling must stop before the primitive is ended.
void ordinary(Generator& g) {
  stop_compiling(g);
  leave_primitive(g);
}

// glRenderMode(GL_SELECT) without a select buffer is itself a misuse: the one that asserts
// c->select_buffer != NULL. So a buffer is set up first. enter_select starts a fresh pass whose
// first name stack is the current one.
void selecting(Generator& g) {
  ordinary(g);
  if (!g.model_.state().has_select_buffer) g.select_buffer();
  if (!g.model_.state().selecting) {
    g.model_.enter_select();
    g.call("glRenderMode", glRenderMode, GL_SELECT);
  }
}

// A matrix mode chosen at random, selected.
void some_matrix_mode(Generator& g) {
  // m, not the GL enum, goes to the model, which indexes its per-mode depth and kStackDepth arrays
  // by 0..2. The result of ok is ignored because the model accepts any MatrixMode.
  static const int kModes[] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
  const int m = static_cast<int>(g.rnd_.below(3));
  g.ok({Op::MatrixMode, m});
  g.call("glMatrixMode", glMatrixMode, kModes[m]);
}

// Lets every `expected` lambda return std::string, as the function pointer type in Misuse
// requires.
std::string text(const char* s) { return s; }

// A list number that is not defined.
unsigned undefined_list(Generator& g) {
  // A quarter of the time the number lies past the model's kLists table. Otherwise numbers below
  // kLists are drawn until the model reports one as not defined.
  if (g.rnd_.one_in(4)) return kLists + g.rnd_.below(5000);
  for (;;) {
    const unsigned n = g.rnd_.below(kLists);
    if (!g.model_.defined(n)) return n;
  }
}

// These globals carry values from prepare to expected and bad, since the table holds plain
// function pointers with nothing captured. misuse() also reads g_list so that a deferred list
// never takes its number.
unsigned g_list;    // the undefined list of a misuse, chosen in prepare
int g_viewport[4];  // the bad viewport of a misuse
unsigned g_type;    // the bad primitive type

// The model treats a viewport equal to the current one as needing no check at all. A misuse that
// repeated it would end with no failure, so both viewport misuses draw again until this is false.
bool is_current_viewport(const Generator& g) {
  const int64_t* v = g.model_.state().viewport;
  return v[0] == g_viewport[0] && v[1] == g_viewport[1] && v[2] == g_viewport[2] && v[3] == g_viewport[3];
}

const Misuse kMisuses[] = {
    // primitives
    {true,
     [](Generator& g) {
       // Leaves the renderer inside a GL_TRIANGLES primitive, so the bad call is a second glBegin.
       stop_compiling(g);
       if (!g.model_.state().in_begin && g.ok({Op::Begin, GL_TRIANGLES}))
         g.call("glBegin", glBegin, GL_TRIANGLES);
     },
     "vertex.cpp", [](Generator&) { return text("c->in_begin == 0"); },
     [](Generator& g) { g.call("glBegin", glBegin, GL_LINES); }},
    {true, ordinary, "vertex.cpp", [](Generator&) { return text("c->in_begin != 0"); },
     [](Generator& g) { g.call("glVertex3f", glVertex3f, 0.0f, 0.0f, 0.0f); }},
    {true, ordinary, "vertex.cpp", [](Generator&) { return text("c->in_begin == 1"); },
     [](Generator& g) { g.call("glEnd", glEnd); }},
    {true,
     [](Generator& g) {
       ordinary(g);
       // The trace names the pointer by the scratch buffer floats() has just made, read back as
       // scratch_.back().
       float* v = g.floats(2).data.get();
       // The array is declared with one element of two floats, so index 0 passes the model's range
       // check. The only thing wrong with the later glArrayElement is that it comes outside
       // glBegin/glEnd.
       g.ok({Op::Pointer, kVertexArray, 1, reinterpret_cast<intptr_t>(v), 2, 0});
       g.trace_.call("glVertexPointer", 2, "GL_FLOAT", 0, g.scratch_.back().name);
       glVertexPointer(2, GL_FLOAT, 0, v);
       g.ok({Op::EnableClient, kVertexArray});
       g.call("glEnableClientState", glEnableClientState, static_cast<GLenum>(GL_VERTEX_ARRAY));
       // The other arrays are read first: element 0 need not lie in them.
       static const struct {
         int kind;
         GLenum array;
       } kOthers[] = {{kColorArray, GL_COLOR_ARRAY},
                      {kNormalArray, GL_NORMAL_ARRAY},
                      {kTexCoordArray, GL_TEXTURE_COORD_ARRAY}};
       // With only the vertex array enabled, the model's ArrayElement checks just that array. An
       // enabled array shorter than one element would otherwise fail the index check instead.
       for (const auto& other : kOthers) {
         g.ok({Op::DisableClient, other.kind});
         g.call("glDisableClientState", glDisableClientState, other.array);
       }
     },
     "vertex.cpp", [](Generator&) { return text("c->in_begin != 0"); },
     [](Generator& g) { g.call("glArrayElement", glArrayElement, 0); }},
    {true,
     [](Generator& g) {
       ordinary(g);
       // Compared as unsigned, every entry is above the polygon type 9, including the two that are
       // negative as int. The model accepts the glBegin but refuses any vertex, and the renderer
       // ends at the first vertex with the type printed in hex.
       static const unsigned kTypes[] = {10, 12, 15, 0xFFFFFFFFu, 0x80000000u};
       g_type = g.rnd_.pick(kTypes);
       g.ok({Op::Begin, static_cast<int>(g_type)});
       g.call("glBegin", glBegin, static_cast<int>(g_type));
     },
     nullptr,
     [](Generator&) {
       char buf[64];
       std::snprintf(buf, sizeof buf, "glBegin: type %x not handled\n", g_type);
       return std::string(buf);
     },
     [](Generator& g) { g.call("glVertex2f", glVertex2f, 0.0f, 0.0f); }},

    // display lists
    {false, ordinary, "list.cpp", [](Generator&) { return text("c->compile_flag == 1"); },
     [](Generator& g) { g.call("glEndList", glEndList); }},
    {false,
     [](Generator& g) {
       // Makes sure a list is being compiled, so that the glNewList of the bad call is nested
       // inside it.
       if (!g.model_.compiling()) g.list_define();
     },
     "list.cpp", [](Generator&) { return text("c->compile_flag == 0"); },
     [](Generator& g) { g.call("glNewList", glNewList, 1u, GL_COMPILE); }},
    {false, [](Generator&) {}, "list.cpp",
     [](Generator&) { return text("mode == GL_COMPILE || mode == GL_COMPILE_AND_EXECUTE"); },
     [](Generator& g) { g.call("glNewList", glNewList, 1u, GL_RENDER); }},
    {false, stop_compiling, "list.cpp", [](Generator&) { return text("list < MAX_DISPLAY_LISTS"); },
     [](Generator& g) { g.call("glNewList", glNewList, 1024u + g.rnd_.below(100000), GL_COMPILE); }},
    {true,
     [](Generator& g) {
       ordinary(g);
       // The fatal message prints the number as int. Every number undefined_list returns is below
       // kLists + 5000, so it prints unchanged.
       g_list = undefined_list(g);
     },
     nullptr, [](Generator&) { return "list " + std::to_string(static_cast<int>(g_list)) + " not defined"; },
     [](Generator& g) { g.call("glCallList", glCallList, g_list); }},

    // matrices
    {true,
     [](Generator& g) {
       ordinary(g);
       // Pushes until the model refuses, which is when the stack of the chosen mode is at
       // kStackDepth. The one push more is the bad call.
       some_matrix_mode(g);
       while (g.ok({Op::PushMatrix})) g.call("glPushMatrix", glPushMatrix);
     },
     "matrix.cpp",
     [](Generator&) {
       // The condition is matched as text, so its spacing must stay exactly as it is.
       return text("(c->matrix_stack_ptr[n] - c->matrix_stack[n] + 1 ) < c->matrix_stack_depth_max[n]");
     },
     [](Generator& g) { g.call("glPushMatrix", glPushMatrix); }},
    {true,
     [](Generator& g) {
       ordinary(g);
       // Pops down to depth 1, the model's floor, so the bad pop finds only the base matrix.
       some_matrix_mode(g);
       while (g.ok({Op::PopMatrix})) g.call("glPopMatrix", glPopMatrix);
     },
     "matrix.cpp", [](Generator&) { return text("c->matrix_stack_ptr[n] > c->matrix_stack[n]"); },
     [](Generator& g) { g.call("glPopMatrix", glPopMatrix); }},
    {true, ordinary, "matrix.cpp", [](Generator&) { return text("0"); },
     [](Generator& g) { g.call("glMatrixMode", glMatrixMode, GL_TEXTURE + 1); }},

    // viewport
    {true,
     [](Generator& g) {
       ordinary(g);
       do {
         // The width drawn is never above 0, so whatever the height, the renderer's "size too
         // small" check fails.
         g_viewport[0] = g.rnd_.between(0, 5), g_viewport[1] = g.rnd_.between(0, 5);
         g_viewport[2] = g.rnd_.between(-3, 0), g_viewport[3] = g.rnd_.between(-3, 4);
       } while (is_current_viewport(g));
     },
     nullptr, [](Generator&) { return text("glViewport: size too small"); },
     [](Generator& g) {
       g.call("glViewport", glViewport, g_viewport[0], g_viewport[1], g_viewport[2], g_viewport[3]);
     }},
    {true,
     [](Generator& g) {
       ordinary(g);
       const State& st = g.model_.state();
       do {
         // x + width lands a small positive amount past frame_w. With width 10 and offset 2 in a
         // 64-wide frame, x = 56 and the right edge is 66. One time in three, x = -1 instead, so
         // the viewport starts left of the frame.
         g_viewport[2] = g.rnd_.between(1, st.frame_w + 2), g_viewport[3] = g.rnd_.between(1, st.frame_h + 2);
         g_viewport[0] = st.frame_w - g_viewport[2] + g.rnd_.between(1, 3);  // right edge past the frame
         g_viewport[1] = g.rnd_.between(0, 3);
         if (g.rnd_.one_in(3)) g_viewport[0] = -1, g_viewport[1] = 0;
       } while (is_current_viewport(g));  // the current viewport again is never checked
     },
     nullptr,
     [](Generator& g) {
       char buf[160];
       // The expected message takes the frame size from the ZBuffer. The model keeps the same size
       // as frame_w and frame_h.
       std::snprintf(buf, sizeof buf, "glViewport: viewport %d %d %d %d does not lie inside the %dx%d frame",
                     g_viewport[0], g_viewport[1], g_viewport[2], g_viewport[3], g.zb_->xsize, g.zb_->ysize);
       return std::string(buf);
     },
     [](Generator& g) {
       g.call("glViewport", glViewport, g_viewport[0], g_viewport[1], g_viewport[2], g_viewport[3]);
     }},

    // selection
    {true,
     [](Generator& g) {
       // Fills the name stack up to kNameStack, where the model refuses a push.
       selecting(g);
       while (g.ok({Op::PushName, 1})) g.call("glPushName", glPushName, 1u);
     },
     "select.cpp", [](Generator&) { return text("c->name_stack_size<MAX_NAME_STACK_DEPTH"); },
     [](Generator& g) { g.call("glPushName", glPushName, 2u); }},
    {true,
     [](Generator& g) {
       selecting(g);
       // Leaves an empty name stack, on which both glPopName and glLoadName fail.
       g.ok({Op::InitNames});
       g.call("glInitNames", glInitNames);
     },
     "select.cpp", [](Generator&) { return text("c->name_stack_size>0"); },
     [](Generator& g) {
       if (g.rnd_.one_in(2))
         g.call("glPopName", glPopName);
       else
         g.call("glLoadName", glLoadName, 3u);
     }},
    {false,
     [](Generator& g) {
       // A fresh context has no select buffer, so entering select mode must assert.
       g.close_context();
       g.init_context();
     },
     "select.cpp", [](Generator&) { return text("c->select_buffer != NULL"); },
     [](Generator& g) { g.call("glRenderMode", glRenderMode, GL_SELECT); }},
    {false, selecting, "select.cpp", [](Generator&) { return text("c->render_mode != GL_SELECT"); },
     [](Generator& g) {
       // Changing the select buffer while selecting is the misuse. The array is static so it
       // outlives the lambda.
       static unsigned buf[4];
       g.trace_.call("glSelectBuffer", 4, "buf");
       glSelectBuffer(4, buf);
     }},
    {false, [](Generator&) {}, "select.cpp", [](Generator&) { return text("0"); },
     [](Generator& g) { g.call("glRenderMode", glRenderMode, GL_FEEDBACK); }},

    // lighting
    {true, ordinary, "light.cpp", [](Generator&) { return text("a == 180 || (a>=0 && a<=90)"); },
     [](Generator& g) {
       // Every value lies outside 180 and the range [0, 90]. NaN fails every comparison in the
       // condition.
       static const float kBad[] = {91.0f, -1.0f, 180.5f, -0.001f, NAN, INFINITY};
       g.call("glLightf", glLightf, GL_LIGHT0 + g.rnd_.between(0, 15), GL_SPOT_CUTOFF, g.rnd_.pick(kBad));
     }},
    {true, ordinary, "light.cpp",
     [](Generator&) { return text("light >= GL_LIGHT0 && light < GL_LIGHT0+16"); },
     [](Generator& g) {
       // One past the sixteenth light, or one before GL_LIGHT0.
       g.call("glLightf", glLightf, g.rnd_.one_in(2) ? GL_LIGHT0 + 16 : GL_LIGHT0 - 1, GL_SPOT_EXPONENT,
              1.0f);
     }},
    {true, ordinary, "light.cpp", [](Generator&) { return text("0"); },
     [](Generator& g) { g.call("glMaterialf", glMaterialf, GL_FRONT, GL_POSITION, 1.0f); }},
    {true, ordinary, "light.cpp", [](Generator&) { return text("0"); },
     [](Generator& g) { g.call("glLightf", glLightf, GL_LIGHT0, GL_SHININESS, 1.0f); }},
    {true,
     [](Generator& g) {
       ordinary(g);
       // These calls are not submitted to the model, which has no command for them. The renderer
       // stores the mode, and the assertion comes only when glColor3f applies it with colour
       // material enabled.
       g.call("glColorMaterial", glColorMaterial, GL_FRONT, GL_POSITION);
       g.call("glEnable", glEnable, GL_COLOR_MATERIAL);
     },
     "light.cpp", [](Generator&) { return text("0"); },
     [](Generator& g) { g.call("glColor3f", glColor3f, 1.0f, 0.5f, 0.0f); }},

    // textures
    {true, ordinary, "texture.cpp",
     [](Generator&) { return text("target == GL_TEXTURE_2D && texture >= 0"); },
     [](Generator& g) {
       // A negative name from -1 down to -101.
       g.call("glBindTexture", glBindTexture, GL_TEXTURE_2D, -1 - g.rnd_.between(0, 100));
     }},
    {true, ordinary, nullptr,
     [](Generator&) { return text("glTexImage2D: combinaison of parameters not handled"); },
     [](Generator& g) {
       static unsigned char rgb[4 * 4 * 4];
       // The baseline is a 4x4 RGB unsigned-byte image at level 0 with no border. Each case
       // changes exactly one parameter. The static array holds 64 bytes, enough for 4x4 pixels of
       // four components.
       int level = 0, components = 3, w = 4, h = 4, border = 0, format = GL_RGB, type = GL_UNSIGNED_BYTE;
       switch (g.rnd_.below(6)) {
         case 0:
           level = 1;
           break;
         case 1:
           components = 4;
           break;
         case 2:
           border = 1;
           break;
         case 3:
           format = GL_RGBA;
           break;
         case 4:
           type = GL_FLOAT;
           break;
         default:
           w = 0;
           break;
       }
       g.trace_.call("glTexImage2D", "GL_TEXTURE_2D", level, components, w, h, border, format, type, "rgb");
       glTexImage2D(GL_TEXTURE_2D, level, components, w, h, border, format, type, rgb);
     }},
    {true, ordinary, nullptr, [](Generator&) { return text("glTexEnv: unsupported option"); },
     [](Generator& g) { g.call("glTexEnvi", glTexEnvi, GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }},
    {true, ordinary, nullptr, [](Generator&) { return text("glTexParameter: unsupported option"); },
     [](Generator& g) {
       g.call("glTexParameteri", glTexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
     }},
    {true, ordinary, nullptr, [](Generator&) { return text("glPixelStore: unsupported option"); },
     [](Generator& g) { g.call("glPixelStorei", glPixelStorei, GL_UNPACK_ALIGNMENT, 4); }},
    {false,
     [](Generator& g) {
       ordinary(g);
       // Binding INT_MAX makes that name known to both the model and the renderer. The following
       // glGenTextures must then end with no texture names left.
       g.ok({Op::BindTexture, INT_MAX});
       g.call("glBindTexture", glBindTexture, GL_TEXTURE_2D, INT_MAX);
     },
     nullptr, [](Generator&) { return text("glGenTextures: no texture names left"); },
     [](Generator& g) {
       // Static, so the array outlives the lambda.
       static unsigned names[2];
       g.trace_.call("glGenTextures", 1, "names");
       glGenTextures(1, names);
     }},

    // arguments the entry points check
    {false, [](Generator&) {}, "api.cpp",
     [](Generator&) { return text("mode == GL_FLAT || mode == GL_SMOOTH"); },
     [](Generator& g) { g.call("glShadeModel", glShadeModel, GL_FLAT + 2); }},
    {false, [](Generator&) {}, "api.cpp",
     [](Generator&) { return text("mode == GL_BACK || mode == GL_FRONT || mode == GL_FRONT_AND_BACK"); },
     [](Generator& g) { g.call("glCullFace", glCullFace, GL_LEFT); }},
    {false, [](Generator&) {}, "api.cpp", [](Generator&) { return text("mode == GL_CCW || mode == GL_CW"); },
     [](Generator& g) { g.call("glFrontFace", glFrontFace, GL_FRONT); }},
    {false, [](Generator&) {}, "api.cpp",
     [](Generator&) { return text("face == GL_BACK || face == GL_FRONT || face == GL_FRONT_AND_BACK"); },
     [](Generator& g) { g.call("glPolygonMode", glPolygonMode, GL_LINE, GL_FILL); }},
    {false, [](Generator&) {}, "api.cpp",
     [](Generator&) { return text("mode == GL_POINT || mode == GL_LINE || mode==GL_FILL"); },
     [](Generator& g) { g.call("glPolygonMode", glPolygonMode, GL_FRONT, GL_FRONT); }},
    {false, [](Generator&) {}, "api.cpp",
     [](Generator&) { return text("mode == GL_FRONT || mode == GL_BACK || mode==GL_FRONT_AND_BACK"); },
     [](Generator& g) {
       // A valid four-float array, so the face GL_LINE is the only bad argument.
       Buffer<float>& v = g.floats(4);
       g.trace_.call("glMaterialfv", GL_LINE, GL_DIFFUSE, v.name);
       glMaterialfv(GL_LINE, GL_DIFFUSE, v.data.get());
     }},
    {false, [](Generator&) {}, "arrays.cpp", [](Generator&) { return text("0"); },
     [](Generator& g) {
       // The edge flag array is not one of the model's four array kinds.
       g.call("glEnableClientState", glEnableClientState, static_cast<GLenum>(GL_EDGE_FLAG_ARRAY));
     }},
    {false, [](Generator&) {}, "arrays.cpp", [](Generator&) { return text("type == GL_FLOAT"); },
     [](Generator& g) {
       g.trace_.call("glTexCoordPointer", 2, "GL_DOUBLE", 0, "NULL");
       glTexCoordPointer(2, GL_DOUBLE, 0, nullptr);
     }},
    {false, [](Generator&) {}, "arrays.cpp", [](Generator&) { return text("size >= 2 && size <= 4"); },
     [](Generator& g) {
       g.trace_.call("glVertexPointer", 5, "GL_FLOAT", 0, "NULL");
       glVertexPointer(5, GL_FLOAT, 0, nullptr);
     }},
    {false, [](Generator&) {}, "arrays.cpp", [](Generator&) { return text("size == 3 || size == 4"); },
     [](Generator& g) {
       g.trace_.call("glColorPointer", 2, "GL_FLOAT", 0, "NULL");
       glColorPointer(2, GL_FLOAT, 0, nullptr);
     }},
    {false, [](Generator&) {}, "arrays.cpp", [](Generator&) { return text("stride >= 0"); },
     [](Generator& g) {
       g.trace_.call("glNormalPointer", "GL_FLOAT", -1, "NULL");
       glNormalPointer(GL_FLOAT, -1, nullptr);
     }},

    // the frame and the context
    {false, [](Generator&) {}, "zbuffer.cpp", [](Generator&) { return text("0"); },
     [](Generator& g) {
       static unsigned char display[16];
       g.trace_.note("zb->mode = 2;");
       // The mode field is overwritten directly, past any entry point. The trace notes record the
       // same statements so that a replay can repeat them.
       g.zb_->mode = 2;
       g.trace_.note("ZB_copyFrameBuffer(zb, display, 640);");
       ZB_copyFrameBuffer(g.zb_, display, 640);
     }},
    {false, [](Generator& g) { g.close_context(); }, "init.cpp",
     [](Generator&) { return text("gl_ctx != NULL"); },
     [](Generator& g) { g.call("glEnable", glEnable, GL_LIGHTING); }},
    {false, [](Generator&) {}, "init.cpp", [](Generator&) { return text("zbuffer1 != NULL"); },
     [](Generator& g) {
       // glInit needs a frame; a null one is the misuse.
       g.trace_.call("glInit", "NULL");
       glInit(nullptr);
     }},
};

// The report keeps each expectation on one tab-separated line, and fatal messages end in a
// newline. Newlines and backslashes are therefore written as two-character escapes: "not
// handled\n" ends in a backslash and an n.
std::string escaped(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '\n')
      out += "\\n";
    else if (ch == '\\')
      out += "\\\\";
    else
      out += ch;
  }
  return out;
}

}  // namespace

int misuse_kinds() { return static_cast<int>(sizeof kMisuses / sizeof kMisuses[0]); }

void Generator::misuse(int kind) {
  // The kind wraps around the table, so any non-negative number picks an entry.
  const Misuse& m = kMisuses[kind % misuse_kinds()];
  // prepare runs before anything else. It may end a list, close a primitive or restart the
  // context, and it sets the globals that expected and bad read.
  m.prepare(*this);
  // Deferred: compiled into a list without being executed, then called.
  const bool deferred = m.handler_checked && context_ && rnd_.one_in(2);
  unsigned list = 0;
  if (deferred) {
    // A glNewList while a list is compiled is itself a misuse, so any open list is closed first.
    stop_compiling(*this);
    do list = rnd_.below(kLists);
    while (list == g_list);  // the list that must stay undefined
    // Compile-only in the model too: the bad command is recorded, never executed, so the model's
    // state stays as prepare left it.
    model_.new_list(list, false);
    call("glNewList", glNewList, list, GL_COMPILE);
    m.bad(*this);
    model_.end_list();
    call("glEndList", glEndList);
  }
  // Computed after prepare and the deferred compile, once the globals hold their final values.
  const std::string expected = m.expected(*this);
  char line[600];
  if (m.file != nullptr)
    std::snprintf(line, sizeof line, "expect-assert\t%s\t%s", m.file, expected.c_str());
  else
    std::snprintf(line, sizeof line, "expect-fatal\t%s", escaped(expected).c_str());
  // The announcement is written and flushed before the bad call, because the program is expected
  // to end inside that call and unflushed output would be lost.
  trace_.note("/* %s */", line);
  if (options_.report != nullptr) {
    std::fprintf(options_.report, "%s\n", line);
    std::fflush(options_.report);
  }
  if (deferred)
    call("glCallList", glCallList, list);
  else
    m.bad(*this);
}

}  // namespace stress
