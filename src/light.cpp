// Lights, materials, the light model and the per-vertex lighting.
//
// Deliberate differences from OpenGL: lighting always uses the front material (also
// with two-sided lighting, which only flips negative dot products); the spot direction
// is used as given, not transformed by the model-view matrix; a positional light's
// transformed w plays no part beyond marking it positional.
#include <cmath>
#include <cstring>

#include "float_bits.h"
#include "portable_math.h"
#include "zgl.h"

namespace {

constexpr double kPi = 3.141592653589793;

V4 cells_to_v4(const GLParam* p) { return gl_V4_New(p[0].f, p[1].f, p[2].f, p[3].f); }

// Every change of what lighting reads ends the reuse of the last lit colour.
void lighting_changed(GLContext* c) { c->reuse.color_valid = 0; }

void set_material(GLMaterial* m, int type, const GLParam* v) {
  switch (type) {
    case GL_EMISSION: m->emission = cells_to_v4(v); break;
    case GL_AMBIENT: m->ambient = cells_to_v4(v); break;
    case GL_DIFFUSE: m->diffuse = cells_to_v4(v); break;
    case GL_SPECULAR: m->specular = cells_to_v4(v); break;
    case GL_SHININESS:
      m->shininess = v[0].f;
      // shininess / 128 · 1024: the key of the specular table. Saturated, since
      // nothing bounds the value given.
      m->shininess_i = gl_float_to_int_sat(v[0].f * 0.0078125f * 1024.0f);
      break;
    case GL_AMBIENT_AND_DIFFUSE:
      m->diffuse = cells_to_v4(v);
      m->ambient = m->diffuse;
      break;
    default: vx_assert(0);
  }
}

}  // namespace

void glopMaterial(GLContext* c, GLParam* p) {
  lighting_changed(c);
  const int mode = p[1].i;
  const int type = p[2].i;
  if (mode == GL_FRONT_AND_BACK) {
    set_material(&c->materials[0], type, p + 3);
    set_material(&c->materials[1], type, p + 3);
  } else {
    // Any face but GL_FRONT is the back: the colour-material path passes any value.
    set_material(&c->materials[mode == GL_FRONT ? 0 : 1], type, p + 3);
  }
}

void glopColorMaterial(GLContext* c, GLParam* p) {
  c->current_color_material_mode = p[1].i;
  c->current_color_material_type = p[2].i;
}

void glopLight(GLContext* c, GLParam* p) {
  const int light = p[1].i;
  const int type = p[2].i;
  vx_assert(light >= GL_LIGHT0 && light < GL_LIGHT0+16);
  GLLight* l = &c->lights[light - GL_LIGHT0];
  const GLParam* v = p + 3;
  lighting_changed(c);

  switch (type) {
    case GL_AMBIENT: l->ambient = cells_to_v4(v); break;
    case GL_DIFFUSE: l->diffuse = cells_to_v4(v); break;
    case GL_SPECULAR: l->specular = cells_to_v4(v); break;
    case GL_POSITION: {
      // Into eye coordinates by the model-view matrix in force now.
      const V4 pos = cells_to_v4(v);
      gl_M4_MulV4(&l->position, c->matrix_stack_ptr[0], &pos);
      if (l->position.v[3] == 0.0f) {
        // Directional: the unit direction towards the light, computed once here.
        l->norm_position = gl_V3_New(l->position.v[0], l->position.v[1], l->position.v[2]);
        gl_V3_Norm(&l->norm_position);
      }
      break;
    }
    case GL_SPOT_DIRECTION:
      l->spot_direction = gl_V3_New(v[0].f, v[1].f, v[2].f);  // as given, not transformed
      l->norm_spot_direction = l->spot_direction;
      gl_V3_Norm(&l->norm_spot_direction);
      break;
    case GL_SPOT_EXPONENT: l->spot_exponent = v[0].f; break;
    case GL_SPOT_CUTOFF: {
      const float a = v[0].f;
      vx_assert(a == 180 || (a>=0 && a<=90));
      l->spot_cutoff = a;
      if (a != 180.0f)
        l->cos_spot_cutoff =
            static_cast<float>(portable_math::cos(static_cast<double>(a) * kPi / 180.0));
      break;
    }
    case GL_CONSTANT_ATTENUATION: l->attenuation.v[0] = v[0].f; break;
    case GL_LINEAR_ATTENUATION: l->attenuation.v[1] = v[0].f; break;
    case GL_QUADRATIC_ATTENUATION: l->attenuation.v[2] = v[0].f; break;
    default: vx_assert(0);
  }
}

void glopLightModel(GLContext* c, GLParam* p) {
  lighting_changed(c);
  const int pname = p[1].i;
  const GLParam* v = p + 2;
  switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT: c->ambient_light_model = cells_to_v4(v); break;
    // Truncated toward zero, so 0.5 leaves a flag off; saturated for any float.
    case GL_LIGHT_MODEL_LOCAL_VIEWER: c->local_light_model = gl_float_to_int_sat(v[0].f); break;
    case GL_LIGHT_MODEL_TWO_SIDE: c->light_model_two_side = gl_float_to_int_sat(v[0].f); break;
    default: vxa_warning("glopLightModel: illegal pname: 0x%x\n", pname); break;
  }
}

// The enabled list holds exactly the enabled lights, the most recently enabled first.
void gl_enable_disable_light(GLContext* c, int light, int v) {
  lighting_changed(c);
  GLLight* l = &c->lights[light];
  if (v && !l->enabled) {
    l->enabled = 1;
    l->next = c->first_light;
    l->prev = nullptr;
    if (c->first_light) c->first_light->prev = l;
    c->first_light = l;
  } else if (!v && l->enabled) {
    l->enabled = 0;
    if (l->prev == nullptr)
      c->first_light = l->next;
    else
      l->prev->next = l->next;
    if (l->next) l->next->prev = l->prev;
  }
}

namespace {

float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The red, green and blue sums of the lighting, each in the order written: one float
// each, or (SSE2) lanes 0 to 2 of a vector, in which every operation is the same single
// operation per lane.
struct ScalarChannels {
  float v[3];
  static ScalarChannels of(const V4& a) { return {{a.v[0], a.v[1], a.v[2]}}; }
  ScalarChannels operator+(const ScalarChannels& b) const { return {{v[0] + b.v[0], v[1] + b.v[1], v[2] + b.v[2]}}; }
  ScalarChannels operator*(const ScalarChannels& b) const { return {{v[0] * b.v[0], v[1] * b.v[1], v[2] * b.v[2]}}; }
  ScalarChannels operator*(float f) const { return {{v[0] * f, v[1] * f, v[2] * f}}; }
  friend ScalarChannels operator*(float f, const ScalarChannels& a) { return {{f * a.v[0], f * a.v[1], f * a.v[2]}}; }
  V4 clamped(float a) const { return gl_V4_New(gl_clamp01(v[0]), gl_clamp01(v[1]), gl_clamp01(v[2]), a); }
};
#if defined(__SSE2__)
struct VectorChannels {
  __m128 v;
  static VectorChannels of(const V4& a) { return {_mm_loadu_ps(a.v)}; }
  VectorChannels operator+(const VectorChannels& b) const { return {_mm_add_ps(v, b.v)}; }
  VectorChannels operator*(const VectorChannels& b) const { return {_mm_mul_ps(v, b.v)}; }
  VectorChannels operator*(float f) const { return {_mm_mul_ps(v, _mm_set1_ps(f))}; }
  friend VectorChannels operator*(float f, const VectorChannels& a) { return {_mm_mul_ps(_mm_set1_ps(f), a.v)}; }
  // The maximum with 0 takes 0 for NaN and both zeros (the second operand wins there),
  // then the minimum with 1: gl_clamp01 per lane.
  V4 clamped(float a) const {
    V4 out;
    _mm_storeu_ps(out.v, _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f)));
    out.v[3] = a;
    return out;
  }
};
#endif

// Per-vertex lighting with the front material. Single precision throughout, in the
// order written, except the spot power, which is formed in double.
template <class Channels>
void shade_vertex(GLContext* c, GLVertex* v) {
  using C = Channels;
  const GLMaterial* m = &c->materials[0];
  const float* n = v->normal.v;
  const int twoside = c->light_model_two_side;

  C sum = C::of(m->emission) + C::of(m->ambient) * C::of(c->ambient_light_model);
  const float A = gl_clamp01(m->diffuse.v[3]);

  // The unit vector from the eye to the vertex, for a local viewer: the same for
  // every light, so computed once.
  V3 eye_dir{};
  if (c->local_light_model) {
    eye_dir = gl_V3_New(v->ec.v[0], v->ec.v[1], v->ec.v[2]);
    gl_V3_Norm(&eye_dir);
  }

  for (const GLLight* l = c->first_light; l != nullptr; l = l->next) {
    C light = C::of(l->ambient) * C::of(m->ambient);

    // d: the direction towards the light.
    float d[3];
    float att;
    if (l->position.v[3] == 0.0f) {
      d[0] = l->norm_position.v[0];
      d[1] = l->norm_position.v[1];
      d[2] = l->norm_position.v[2];
      att = 1.0f;
    } else {
      d[0] = l->position.v[0] - v->ec.v[0];
      d[1] = l->position.v[1] - v->ec.v[1];
      d[2] = l->position.v[2] - v->ec.v[2];
      const float dist = std::sqrt(dot3(d, d));
      if (static_cast<double>(dist) > 0.001) {
        const float inv = 1.0f / dist;
        d[0] *= inv;
        d[1] *= inv;
        d[2] *= inv;
      }
      att = 1.0f / (l->attenuation.v[0] +
                    dist * (l->attenuation.v[1] + dist * l->attenuation.v[2]));
    }

    float dot = dot3(n, d);
    if (twoside && dot < 0.0f) dot = -dot;
    if (dot > 0.0f) {
      light = light + (dot * C::of(l->diffuse)) * C::of(m->diffuse);

      if (l->spot_cutoff != 180.0f) {
        float dot_spot = -dot3(d, l->norm_spot_direction.v);
        if (twoside && dot_spot < 0.0f) dot_spot = -dot_spot;
        if (dot_spot < l->cos_spot_cutoff) continue;  // outside the cone: nothing at all
        if (l->spot_exponent > 0.0f)
          att = static_cast<float>(
              static_cast<double>(att) *
              portable_math::pow(static_cast<double>(dot_spot), static_cast<double>(l->spot_exponent)));
      }

      float s[3];
      if (c->local_light_model) {
        s[0] = d[0] - eye_dir.v[0];
        s[1] = d[1] - eye_dir.v[1];
        s[2] = d[2] - eye_dir.v[2];
      } else {
        s[0] = d[0];  // viewer at infinity along +z
        s[1] = d[1];
        s[2] = d[2] + 1.0f;
      }
      float dot_spec = dot3(n, s);
      if (twoside && dot_spec < 0.0f) dot_spec = -dot_spec;
      if (dot_spec > 0.0f) {
        const float len = std::sqrt(dot3(s, s));
        if (static_cast<double>(len) > 0.001) dot_spec = dot_spec / len;
        const GLSpecBuf* table = specbuf_lookup(c, m->shininess_i, m->shininess);
        // Capped before the conversion: a normal longer than 1 (or an infinite one)
        // takes dot_spec past 1. The product is positive here, or NaN, which caps.
        const float t = dot_spec * 1024.0f;
        const int idx = t < 1024.0f ? static_cast<int>(t) : SPECULAR_BUFFER_SIZE;
        const float pw = table->buf[idx];
        light = light + (pw * C::of(l->specular)) * C::of(m->specular);
      }
    }

    sum = sum + light * att;
  }

  // NaN (0 · inf from a zero attenuation at the light's position) clamps to 0.
  v->color = sum.clamped(A);
}

}  // namespace

void gl_shade_vertex(GLContext* c, GLVertex* v) {
#if defined(__SSE2__)
  shade_vertex<VectorChannels>(c, v);
#else
  shade_vertex<ScalarChannels>(c, v);
#endif
}

void gl_shade_vertex_scalar(GLContext* c, GLVertex* v) { shade_vertex<ScalarChannels>(c, v); }

namespace {

// Whether the colour depends on the vertex's position: through a positional light or a
// local viewer. Otherwise it is a function of the eye-space normal alone.
bool lighting_reads_position(const GLContext* c) {
  if (c->local_light_model) return true;
  for (const GLLight* l = c->first_light; l != nullptr; l = l->next)
    if (l->position.v[3] != 0.0f) return true;
  return false;
}

}  // namespace

const unsigned int* gl_light_vertex_anew(GLContext* c, GLVertex* v) {
  GLVertexReuse& r = c->reuse;
  const unsigned int lookups_before = c->specbuf_used_counter;  // one stamp per lookup
  gl_shade_vertex(c, v);
  r.color_valid = !lighting_reads_position(c);
  r.color_normal = r.normal_serial;
  r.color = v->color;
  gl_color_fixed(v->color.v, r.color_fixed);
  r.specular_lookups = c->specbuf_used_counter - lookups_before;
  return r.color_fixed;
}
