// The part of the POSIX regular expressions that GoogleTest's death tests use, for
// Windows, whose C library has none. GoogleTest would otherwise fall back to its own
// small syntax there (no [0-9], no alternatives), and a death test could no longer
// check its message as it does on the other targets. Extended syntax only.
#ifndef VEXA_TESTS_WIN_REGEX_H
#define VEXA_TESTS_WIN_REGEX_H

#include <cstddef>

struct regex_t {
  void* compiled;  // a std::regex
};

using regoff_t = long;
struct regmatch_t {
  regoff_t rm_so;
  regoff_t rm_eo;
};

constexpr int REG_EXTENDED = 1;
constexpr int REG_NOMATCH = 1;
constexpr int REG_BADPAT = 2;

int regcomp(regex_t* re, const char* pattern, int flags);
int regexec(const regex_t* re, const char* text, std::size_t nmatch, regmatch_t* match,
            int flags);
void regfree(regex_t* re);

#endif
