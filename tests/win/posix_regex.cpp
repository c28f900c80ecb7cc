// POSIX extended regular expressions for GoogleTest on Windows, on std::regex's
// extended grammar (where "." also matches a newline, as in the C libraries' ERE).
#include "regex.h"

#include <cctype>
#include <cstring>
#include <regex>
#include <string>

namespace {

// The C libraries read "\]" or "\}" as the plain character, as they do a backslash
// before any character without a special meaning; std::regex accepts a backslash only
// before the special ones. Such escapes outside bracket expressions become the plain
// character. Letters, digits and GNU's \< \> \` \' are left to std::regex, which
// rejects them: a pattern it cannot read fails loudly, never matches differently.
std::string with_plain_escapes(const char* pattern) {
  const std::string p = pattern;
  std::string out;
  for (size_t i = 0; i < p.size(); i++) {
    if (p[i] == '[') {
      // A bracket expression, copied as it is: an optional ^, a ] that comes first is
      // a member, and [: :], [. .], [= =] hold their own ].
      size_t j = i + 1;
      if (j < p.size() && p[j] == '^') j++;
      if (j < p.size() && p[j] == ']') j++;
      while (j < p.size() && p[j] != ']') {
        if (p[j] == '[' && j + 1 < p.size() && std::strchr(":.=", p[j + 1]) != nullptr) {
          const size_t close = p.find(std::string{p[j + 1], ']'}, j + 2);
          j = close == std::string::npos ? p.size() : close + 2;
        } else {
          j++;
        }
      }
      const size_t end = j < p.size() ? j + 1 : p.size();
      out.append(p, i, end - i);
      i = end - 1;
    } else if (p[i] == '\\' && i + 1 < p.size()) {
      const char next = p[i + 1];
      const bool plain = std::ispunct(static_cast<unsigned char>(next)) &&
                         std::strchr(".[\\()*+?{|^$<>`'", next) == nullptr;
      if (!plain) out += '\\';
      out += next;
      i++;
    } else {
      out += p[i];
    }
  }
  return out;
}

}  // namespace

int regcomp(regex_t* re, const char* pattern, int flags) {
  re->compiled = nullptr;
  if (flags != REG_EXTENDED) return REG_BADPAT;
  try {
    re->compiled = new std::regex(with_plain_escapes(pattern), std::regex::extended);
  } catch (const std::regex_error&) {
    return REG_BADPAT;
  }
  return 0;
}

int regexec(const regex_t* re, const char* text, std::size_t nmatch, regmatch_t* match,
            int flags) {
  std::cmatch found;
  if (flags != 0 || re->compiled == nullptr ||
      !std::regex_search(text, found, *static_cast<const std::regex*>(re->compiled)))
    return REG_NOMATCH;
  if (nmatch > 0) {
    match[0].rm_so = static_cast<regoff_t>(found.position(0));
    match[0].rm_eo = static_cast<regoff_t>(found.position(0) + found.length(0));
  }
  return 0;
}

void regfree(regex_t* re) {
  delete static_cast<std::regex*>(re->compiled);
  re->compiled = nullptr;
}
