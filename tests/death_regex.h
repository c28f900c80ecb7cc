// Regular expressions for death tests: the report of a failed vx_assert and of
// gl_fatal_error, with the condition or message matched literally.
#ifndef VEXA_TESTS_DEATH_REGEX_H
#define VEXA_TESTS_DEATH_REGEX_H

#include <string>

// Matches `text` literally.
inline std::string literal_regex(const std::string& text) {
  std::string r;
  for (char ch : text) {
    if (std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos) r += '\\';
    r += ch;
  }
  return r;
}

// The report of a failed vx_assert in source file `file` (e.g. "matrix.cpp").
inline std::string assertion_regex(const std::string& file, const std::string& condition) {
  return literal_regex(file) + ":[0-9]+: Assertion `" + literal_regex(condition) + "' failed";
}

// The whole output of gl_fatal_error with a message.
inline std::string fatal_regex(const std::string& message) {
  return "^Vexa: fatal error: " + literal_regex(message) + "\n$";
}

#endif
