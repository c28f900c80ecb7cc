// Matrices on all three stacks within their depths, every capability, lights and
// materials with exactly the values each parameter reads, viewports inside the frame,
// clearing, and the debug print.
#include <GL/gl.h>

#include "generator.h"

namespace stress {

namespace {

// Indexed by the model's number for a matrix mode: matrix(), sane_view() and the restore at the
// end of sane_view() pass the index to ok() and call glMatrixMode with the entry at that index, so
// 0 must stay model-view, 1 projection and 2 texture.
constexpr int kMatrixModes[] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};

constexpr int kFaces[] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
// GL_SHININESS is the only entry that material() gives a one-float buffer; every other entry gets
// four.
constexpr int kMaterialParams[] = {GL_EMISSION, GL_AMBIENT,   GL_DIFFUSE,
                                   GL_SPECULAR, GL_SHININESS, GL_AMBIENT_AND_DIFFUSE};

// Values each light parameter reads.
struct LightParam {
  int param;
  int count;
};
// count is exactly how many floats light() allocates for glLightfv, e.g. GL_SPOT_DIRECTION gets a
// three-float buffer and each attenuation gets one.
constexpr LightParam kLightParams[] = {
    {GL_AMBIENT, 4},
    {GL_DIFFUSE, 4},
    {GL_SPECULAR, 4},
    {GL_POSITION, 4},
    {GL_SPOT_DIRECTION, 3},
    {GL_SPOT_EXPONENT, 1},
    {GL_SPOT_CUTOFF, 1},
    {GL_CONSTANT_ATTENUATION, 1},
    {GL_LINEAR_ATTENUATION, 1},
    {GL_QUADRATIC_ATTENUATION, 1},
};

// A cut-off the check accepts: 0 to 90 degrees, or 180.
float spot_cutoff(Random& rnd) {
  static const float kCutoffs[] = {0.0f, 45.0f, 90.0f, 180.0f};
  // Half the time it returns one of the boundary values exactly, otherwise a uniform value in 0 to
  // 90, so 180 is reached only through the table.
  return rnd.one_in(2) ? rnd.pick(kCutoffs) : rnd.uniform(0.0f, 90.0f);
}

}  // namespace

void Generator::matrix() {
  // Twelve outcomes: load/multiply and push/pop each take two, so they come twice as often as the
  // others, and outcome 11 falls to glFrustum.
  switch (rnd_.below(12)) {
    case 0: {
      // m is the model's index into kMatrixModes, and glMatrixMode is called only when ok()
      // returns true for it.
      const int m = static_cast<int>(rnd_.below(3));
      if (ok({Op::MatrixMode, m})) call("glMatrixMode", glMatrixMode, kMatrixModes[m]);
      break;
    }
    case 1:
      call("glLoadIdentity", glLoadIdentity);
      break;
    case 2:
    case 3: {
      // Mostly ordinary values, so that geometry stays visible; special ones as well.
      Buffer<float>& m = floats(16, -2.0f, 2.0f, 2);
      const bool load = rnd_.one_in(2);
      // This goes straight through the function pointer rather than call(), so the trace entry is
      // written first and calls_ is counted by hand.
      trace_.call(load ? "glLoadMatrixf" : "glMultMatrixf", m.name);
      (load ? glLoadMatrixf : glMultMatrixf)(m.data.get());
      calls_++;
      break;
    }
    case 4:
    case 5:
      if (ok({Op::PushMatrix})) call("glPushMatrix", glPushMatrix);
      break;
    case 6:
    case 7:
      if (ok({Op::PopMatrix})) call("glPopMatrix", glPopMatrix);
      break;
    case 8: {
      const float angle = rnd_.value(-360.0f, 360.0f, 10);
      const bool no_axis = rnd_.one_in(10);  // changes nothing
      // Each axis component lies between -1 and 1, with 30 as the special percentage, so odd
      // values are far more frequent here than for the angle.
      const float x = no_axis ? 0.0f : rnd_.value(-1, 1, 30), y = no_axis ? 0.0f : rnd_.value(-1, 1, 30),
                  z = no_axis ? 0.0f : rnd_.value(-1, 1, 30);
      call("glRotatef", glRotatef, angle, x, y, z);
      break;
    }
    case 9: {
      const float x = rnd_.value(-1, 1, 5), y = rnd_.value(-1, 1, 5), z = rnd_.value(-1, 1, 5);
      call("glTranslatef", glTranslatef, x, y, z);
      break;
    }
    case 10: {
      // Scale factors start at 0.25, so ordinary draws never flatten the geometry to zero.
      const float x = rnd_.value(0.25f, 2, 5), y = rnd_.value(0.25f, 2, 5), z = rnd_.value(0.25f, 2, 5);
      call("glScalef", glScalef, x, y, z);
      break;
    }
    default: {
      // Far is built as near plus an offset from 0 to 20, so f equals n whenever the offset is 0.
      const double r = rnd_.value(0.1f, 2, 5), t = rnd_.value(0.1f, 2, 5), n = rnd_.value(0.1f, 2, 5),
                   f = n + rnd_.value(0.0f, 20, 5);
      call("glFrustum", glFrustum, -r, r, -t, t, n, f);
    }
  }
}

// A projection and model-view under which the ordinary coordinates land in the
// viewport, so that the fillers get real work.
void Generator::sane_view() {
  // Model index of the mode in force on entry, restored at the end so the rest of the sequence
  // sees the same mode.
  const int saved = model_.state().matrix_mode;
  // Only the first switch is gated: if the model refuses it, nothing is called and no state
  // changes.
  if (!ok({Op::MatrixMode, 1})) return;
  call("glMatrixMode", glMatrixMode, GL_PROJECTION);
  call("glLoadIdentity", glLoadIdentity);
  const bool perspective = rnd_.one_in(2);
  // Without this the projection stays the identity, so the -1..1 cube is the visible volume.
  if (perspective) call("glFrustum", glFrustum, -1.0, 1.0, -1.0, 1.0, 1.0, 10.0);
  // The model is told of each later switch through ok(); its result is not checked after the
  // first.
  ok({Op::MatrixMode, 0});
  call("glMatrixMode", glMatrixMode, GL_MODELVIEW);
  call("glLoadIdentity", glLoadIdentity);
  // With near 1 and far 10, moving back by 2 puts z from -1..1 at eye depths 1 to 3, inside the
  // frustum.
  if (perspective) call("glTranslatef", glTranslatef, 0.0f, 0.0f, -2.0f);
  if (rnd_.one_in(4)) {
    ok({Op::MatrixMode, 2});
    call("glMatrixMode", glMatrixMode, GL_TEXTURE);
    call("glLoadIdentity", glLoadIdentity);
  }
  // Restores the saved mode in both the model and the context.
  ok({Op::MatrixMode, saved});
  call("glMatrixMode", glMatrixMode, kMatrixModes[saved]);
}

void Generator::capability() {
  static const int kCaps[] = {GL_CULL_FACE,
                              GL_LIGHTING,
                              GL_COLOR_MATERIAL,
                              GL_DEPTH_TEST,
                              GL_NORMALIZE,
                              GL_TEXTURE_2D,
                              GL_POLYGON_OFFSET_FILL,
                              GL_POLYGON_OFFSET_LINE,
                              GL_POLYGON_OFFSET_POINT,
                              GL_LIGHT0,
                              GL_LIGHT0 + 1,
                              GL_FOG,
                              GL_BLEND};
  const uint32_t kind = rnd_.below(10);
  // kind 0 to 6 (70%) picks from the table, 7 and 8 (20%) a light from 0 to 16, and 9 any 32-bit
  // value.
  const int cap = kind < 7   ? rnd_.pick(kCaps)
                  : kind < 9 ? GL_LIGHT0 + rnd_.between(0, 16)  // 16 lights, and one beyond
                             : static_cast<int>(rnd_.next());
  if (rnd_.percent(55))
    call("glEnable", glEnable, cap);
  else
    call("glDisable", glDisable, cap);
}

void Generator::polygon_state() {
  // Polygon mode takes two outcomes; outcome 7 is glFlush.
  switch (rnd_.below(8)) {
    case 0: {
      const int mode = rnd_.one_in(2) ? GL_FLAT : GL_SMOOTH;
      call("glShadeModel", glShadeModel, mode);
      break;
    }
    case 1: {
      const int face = rnd_.pick(kFaces);
      call("glCullFace", glCullFace, face);
      break;
    }
    case 2: {
      const int mode = rnd_.one_in(2) ? GL_CW : GL_CCW;
      call("glFrontFace", glFrontFace, mode);
      break;
    }
    case 3:
    case 4: {
      static const int kModes[] = {GL_POINT, GL_LINE, GL_FILL};
      const int face = rnd_.pick(kFaces), mode = rnd_.pick(kModes);
      call("glPolygonMode", glPolygonMode, face, mode);
      break;
    }
    case 5: {
      // Both arguments are arbitrary 32-bit values, mostly ones the renderer does not know.
      const int target = static_cast<int>(rnd_.next()), mode = static_cast<int>(rnd_.next());
      call("glHint", glHint, target, mode);
      break;
    }
    case 6: {
      const float factor = any(), units = any();
      call("glPolygonOffset", glPolygonOffset, factor, units);
      break;
    }
    default:
      call("glFlush", glFlush);
  }
}

void Generator::light() {
  // Lights 0 to 15, so unlike capability() this never names one beyond.
  const int light = GL_LIGHT0 + rnd_.between(0, 15);
  const LightParam& p = rnd_.pick(kLightParams);
  // Outcomes 0 and 1 set a vector parameter, 2 a scalar one, 3 the light model.
  switch (rnd_.below(4)) {
    case 0:
    case 1: {
      Buffer<float>& v = floats(static_cast<size_t>(p.count));
      // Only the first element is replaced, since the cut-off reads one value.
      if (p.param == GL_SPOT_CUTOFF) v.data[0] = spot_cutoff(rnd_);
      // w = 0 makes the position a direction; otherwise it keeps its random w.
      if (p.param == GL_POSITION && rnd_.one_in(2)) v.data[3] = 0.0f;  // directional
      trace_.call("glLightfv", light, p.param, v.name);
      glLightfv(light, p.param, v.data.get());
      calls_++;
      break;
    }
    case 2: {
      static const int kScalar[] = {GL_SPOT_EXPONENT, GL_SPOT_CUTOFF, GL_CONSTANT_ATTENUATION,
                                    GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION};
      const int param = rnd_.pick(kScalar);
      // Only the cut-off is limited to accepted values; the other scalars take any value.
      const float v = param == GL_SPOT_CUTOFF ? spot_cutoff(rnd_) : any();
      call("glLightf", glLightf, light, param, v);
      break;
    }
    default: {
      // The light-model parameters, and one it does not know (only a warning).
      static const int kModel[] = {GL_LIGHT_MODEL_AMBIENT, GL_LIGHT_MODEL_LOCAL_VIEWER,
                                   GL_LIGHT_MODEL_TWO_SIDE, 0x1234};
      const int pname = rnd_.pick(kModel);
      if (rnd_.one_in(3)) {
        // From -1 to 2, so values other than 0 and 1 are passed too.
        const int param = rnd_.between(-1, 2);
        call("glLightModeli", glLightModeli, pname, param);
      } else {
        // One float for the two flag-like parameters; GL_LIGHT_MODEL_AMBIENT and the unknown entry
        // get four.
        const bool one = pname == GL_LIGHT_MODEL_LOCAL_VIEWER || pname == GL_LIGHT_MODEL_TWO_SIDE;
        Buffer<float>& v = floats(one ? 1 : 4);
        trace_.call("glLightModelfv", pname, v.name);
        glLightModelfv(pname, v.data.get());
        calls_++;
      }
    }
  }
}

void Generator::material() {
  const int param = rnd_.pick(kMaterialParams);
  switch (rnd_.below(3)) {
    case 0: {
      const int face = rnd_.pick(kFaces);
      // The buffer length follows the parameter, one float for shininess and four otherwise.
      Buffer<float>& v = floats(param == GL_SHININESS ? 1 : 4);
      trace_.call("glMaterialfv", face, param, v.name);
      glMaterialfv(face, param, v.data.get());
      calls_++;
      break;
    }
    case 1: {
      // glMaterialf takes any face: one it does not know sets the back material.
      const int face = rnd_.percent(80) ? rnd_.pick(kFaces) : static_cast<int>(rnd_.next());
      // glMaterialf gets a single value even for parameters that read four.
      const float v = any();
      call("glMaterialf", glMaterialf, face, param, v);
      break;
    }
    default: {
      // Any entry of kMaterialParams can reach glColorMaterial, including GL_SHININESS and
      // GL_EMISSION.
      const int face = rnd_.percent(80) ? rnd_.pick(kFaces) : static_cast<int>(rnd_.next());
      call("glColorMaterial", glColorMaterial, face, param);
    }
  }
}

// A viewport inside the frame, or the current one again (which is never checked).
void Generator::viewport() {
  const State& st = model_.state();
  // Starts as the current viewport, which is what is passed when the frame has no pixels or the
  // one-in-five draw keeps it.
  int64_t v[4] = {st.viewport[0], st.viewport[1], st.viewport[2], st.viewport[3]};
  if (st.frame_w > 0 && st.frame_h > 0 && !rnd_.one_in(5)) {
    v[0] = rnd_.between(0, st.frame_w - 1);
    v[1] = rnd_.between(0, st.frame_h - 1);
    // The width either reaches the right edge or lies between 1 and the room left, so v[0] + v[2]
    // never passes frame_w; e.g. frame_w 48 and x 40 give width 8 or 1 to 8.
    v[2] = rnd_.percent(30) ? st.frame_w - v[0] : rnd_.between(1, st.frame_w - static_cast<int>(v[0]));
    v[3] = rnd_.percent(30) ? st.frame_h - v[1] : rnd_.between(1, st.frame_h - static_cast<int>(v[1]));
  }
  // The model decides whether the viewport is accepted; a refusal skips the call.
  if (!ok({Op::Viewport, v[0], v[1], v[2], v[3]})) return;
  call("glViewport", glViewport, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
       static_cast<int>(v[3]));
}

void Generator::clear() {
  switch (rnd_.below(3)) {
    case 0: {
      const float r = colour(), g = colour(), b = colour(), a = colour();
      call("glClearColor", glClearColor, r, g, b, a);
      break;
    }
    case 1: {
      // any() can be outside 0 to 1.
      const double depth = any();
      call("glClearDepth", glClearDepth, depth);
      break;
    }
    default: {
      int mask = static_cast<int>(rnd_.below(4)) * GL_DEPTH_BUFFER_BIT;  // 0, depth, 2 << 8 (ignored), both
      if (rnd_.percent(60)) mask |= GL_COLOR_BUFFER_BIT;
      // One time in ten, arbitrary extra bits are added to the mask.
      if (rnd_.one_in(10)) mask |= static_cast<int>(rnd_.next());
      call("glClear", glClear, mask);
    }
  }
}

void Generator::debug_print() {
  // Debug printing is never switched on while fuzzing.
  if (options_.fuzzing) return;
  // When printing is on, the next call always turns it off; when off, it turns on one time in
  // three.
  if (debug_ || rnd_.one_in(3)) {
    debug_ = !debug_;
    call("glDebug", glDebug, debug_ ? 1 : 0);
  }
}

}  // namespace stress
