// Script words, values, quoting and numbers.
#include "app/script_text.h"

#include <gtest/gtest.h>

namespace {

using app::script::Words;

// The expected text shows which of two routes a value took. Only text that both opens and closes
// with a quote is unescaped, and everything else comes back byte for byte.
TEST(ScriptValue, TakesTheTextAsItStandsOrUnquotesIt) {
  struct Case {
    const char* given;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"id":"a b","n":1})", R"({"id":"a b","n":1})"},  // JSON as it stands
      {R"("Let's spin!")", "Let's spin!"},
      {R"("  padded  ")", "  padded  "},
      {R"("say \"hi\"")", R"(say "hi")"},
      {R"("back\\slash")", R"(back\slash)"},
      {R"("two\nlines")", "two\nlines"},
      {R"("")", ""},
      {R"(")", R"(")"},                // a lone quote is not a quoted value
      {R"("open)", R"("open)"},        // neither is one that does not close
      {R"(plain \n)", R"(plain \n)"},  // escapes only inside quotes
  };
  for (const Case& c : cases) {
    auto v = app::script::value(c.given);
    // ASSERT stops here on a failed parse, because the next line dereferences the result.
    ASSERT_TRUE(v) << c.given << ": " << v.error();
    EXPECT_EQ(*v, c.expected) << c.given;
  }
}

TEST(ScriptValue, RejectsUnknownEscapesAndALoneTrailingBackslash) {
  // The second text both starts and ends with a quote, so it counts as quoted, unlike an unclosed
  // one. Its last inner character is a backslash with nothing after it to escape.
  for (const char* bad : {R"("tab\t")", R"("end\")"}) {
    auto v = app::script::value(bad);
    EXPECT_FALSE(v) << bad;
  }
}

TEST(ScriptValue, QuotedTextReadsBackUnchanged) {
  // The last text is a quote, a backslash and a newline in a row, so an escape written or read in
  // the wrong order would spoil its neighbour. The empty text has to survive as a pair of quotes.
  for (const char* text : {"plain", "say \"hi\"", "a\\b", "line\nbreak", "", "\"\\\n"}) {
    const std::string q = app::script::quoted(text);
    auto back = app::script::value(q);
    ASSERT_TRUE(back) << q;
    EXPECT_EQ(*back, text) << q;
  }
  EXPECT_EQ(app::script::quoted("a\"b\\c\nd"), R"("a\"b\\c\nd")");
}

TEST(ScriptWords, SplitsOnBlanksAndStopsAtAComment) {
  Words w("  tap \t helloButton   # press it\r");
  EXPECT_EQ(*w.next(), "tap");
  EXPECT_EQ(*w.next(), "helloButton");
  EXPECT_TRUE(w.done());
  EXPECT_FALSE(w.next());

  Words rest("set text key  {\"a\": \"#1\"}  \r");
  // These three calls drop "set", "text" and "key", so that rest() starts at the value.
  rest.next();
  rest.next();
  rest.next();
  EXPECT_EQ(rest.rest(), "{\"a\": \"#1\"}") << "a value keeps its '#' and loses trailing blanks";
}

TEST(ScriptNumbers, ReadDecimalsAndWholeNumbersStrictly) {
  EXPECT_EQ(app::script::number("1.5"), 1.5);
  EXPECT_EQ(app::script::number("+3600"), 3600.0);
  EXPECT_EQ(app::script::number("-0.25"), -0.25);
  // Several of these are forms strtod would accept: nan, inf, an exponent, hexadecimal and a
  // leading blank.
  for (const char* bad : {"", "+", "1x", "nan", "inf", "1e3", "+-1", "0x10", " 1"})
    EXPECT_FALSE(app::script::number(bad)) << bad;

  EXPECT_EQ(app::script::int32("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would be of a
  // wider type.
  EXPECT_EQ(app::script::int32("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(app::script::int32("+7"), 7);
  for (const char* bad : {"", "2147483648", "1.0", "7a", "+-7"}) EXPECT_FALSE(app::script::int32(bad)) << bad;
}

TEST(ScriptNumbers, DecimalsPrintShortAndNeverMinusZero) {
  EXPECT_EQ(app::script::decimal(1), "1");
  EXPECT_EQ(app::script::decimal(0.25), "0.25");
  EXPECT_EQ(app::script::decimal(-3.4), "-3.4");
  // Three decimals are kept, so this rounds to zero and must lose its sign too.
  EXPECT_EQ(app::script::decimal(-0.0001), "0");
  EXPECT_EQ(app::script::decimal(1.23456), "1.235");
}

}  // namespace
