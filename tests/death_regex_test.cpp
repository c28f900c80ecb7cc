// The regular expressions that death tests check messages with read alike on every
// target (on Windows through tests/win/regex.h, as GoogleTest's own fallback there
// knows no [0-9] and no alternatives), and the helpers of death_regex.h match exactly
// the reports they stand for.
#include <gtest/gtest.h>

#include <string>

#include "death_regex.h"

namespace {

using testing::internal::RE;

struct RegexCase {
  const char* pattern;
  const char* text;
  bool found;  // somewhere in the text
};

TEST(DeathRegex, ExtendedSyntaxReadsAlikeEverywhere) {
  const RegexCase cases[] = {
      {"matrix\\.cpp:[0-9]+: Assertion", "matrix.cpp:82: Assertion `0' failed.", true},
      {"matrix\\.cpp:[0-9]+: Assertion", "matrix.cpp:: Assertion `0' failed.", false},
      {"matrix\\.cpp", "matrixXcpp", false},
      {"`size == 3 \\|\\| size == 4'", "`size == 3 || size == 4'", true},
      {"light|list", "list.cpp", true},
      {"(ab)+c$", "xababc", true},
      {"x{2}", "xx", true},
      {"x{2}", "xyx", false},
      {"ptr\\[n\\] \\{0\\}", "ptr[n] {0}", true},
      {"[]x]", "]", true},  // a ] that comes first is a member
      {"[^]x]", "]x", false},
      {"[[:digit:]]+ frames", "25 frames", true},
      {"a.b", "a\nb", true},   // . also matches a newline
      {"^b", "a\nb", false},   // ^ and $ hold at the ends of the text only
      {"a$", "a\nb", false},
      {"^Vexa: fatal error: x\n$", "Vexa: fatal error: x\n", true},
  };
  for (const RegexCase& c : cases)
    EXPECT_EQ(RE::PartialMatch(c.text, RE(c.pattern)), c.found)
        << "/" << c.pattern << "/ in \"" << c.text << "\"";
}

TEST(DeathRegex, HelpersMatchTheirReportsExactly) {
  const std::string specials = "a\\^$.|?*+()[]{}z";
  EXPECT_TRUE(RE::FullMatch(specials, RE(literal_regex(specials))));
  EXPECT_FALSE(RE::PartialMatch("a\\^$.|?*+()[]{}y", RE(literal_regex(specials))));

  const std::string condition = "a == 180 || (a>=0 && a<=90)";
  const RE assertion(assertion_regex("light.cpp", condition));
  EXPECT_TRUE(RE::PartialMatch("light.cpp:86: Assertion `" + condition + "' failed.\n", assertion));
  EXPECT_FALSE(RE::PartialMatch("lightXcpp:86: Assertion `" + condition + "' failed.\n", assertion));
  EXPECT_FALSE(RE::PartialMatch("light.cpp:86: Assertion `a == 180' failed.\n", assertion));

  const RE fatal(fatal_regex("list 7 not defined"));
  EXPECT_TRUE(RE::PartialMatch("Vexa: fatal error: list 7 not defined\n", fatal));
  EXPECT_FALSE(RE::PartialMatch("Vexa: fatal error: list 7 not defined\n\n", fatal));
  EXPECT_FALSE(RE::PartialMatch("Vexa: fatal error: list 7\n", fatal));
}

}  // namespace
