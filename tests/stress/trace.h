// The call trace of a stress sequence: one C-like line per call, printed only when a
// seed is replayed. Floats print exactly (nine significant digits, or their names).
#ifndef VEXA_STRESS_TRACE_H
#define VEXA_STRESS_TRACE_H

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

class Trace {
 public:
  // Off: nothing is formatted, so a normal run pays nothing for the trace.
  explicit Trace(FILE* out = nullptr) : out_(out) {}
  bool on() const { return out_ != nullptr; }

  template <typename... Args>
  void call(const char* name, const Args&... args) {
    if (!on()) return;
    std::string line = name;
    line += '(';
    [[maybe_unused]] const char* sep = "";
    ((line += sep, line += text(args), sep = ", "), ...);
    line += ");";
    emit(line);
  }

  // The declaration of an array handed to the renderer, with its contents.
  template <typename T>
  void declare(const char* type, const std::string& name, const T* data, size_t n) {
    if (!on()) return;
    std::string line = type;
    line += ' ';
    line += name;
    line += '[';
    line += std::to_string(n);
    line += "] = {";
    for (size_t i = 0; i < n; i++) {
      if (i) line += ", ";
      line += text(data[i]);
    }
    line += "};";
    emit(line);
  }

  // A line of its own: a declaration, or a comment on what the model expects.
  void note(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (!on()) return;
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    emit(buf);
  }

  static std::string text(int v) { return std::to_string(v); }
  static std::string text(unsigned v) { return std::to_string(v) + "u"; }
  static std::string text(const char* v) { return v; }
  static std::string text(const std::string& v) { return v; }
  static std::string text(double v) { return number(v, ""); }
  static std::string text(float v) { return number(v, "f"); }

 private:
  static std::string number(double v, const char* suffix) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INFINITY" : "-INFINITY";
    if (v == FLT_MAX) return "FLT_MAX";
    if (v == -FLT_MAX) return "-FLT_MAX";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + suffix;
  }

  void emit(const std::string& line) {
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);  // the last line must be there when the call crashes
  }

  FILE* out_;
};

#endif
