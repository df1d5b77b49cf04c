// Libraries loaded when first used: a function of a library that is there, and nothing (with the
// reason) for a library or a function that is not.
#include "platform/lazy_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Cosine = double(double);

TEST(LazyLibrary, FindsAFunctionOrSaysWhyNot) {
  struct Case {
    const char* what;
    const char* soname;
    const char* function;
    bool loads;
    bool found;
  };
  // The second row keeps loading and finding apart: libm.so.6 loads, the function is missing, and
  // error() must still be empty, since it is checked against the library alone.
  const Case cases[] = {{"there", "libm.so.6", "cos", true, true},
                        {"a function it lacks", "libm.so.6", "hexspin_no_such_function", true, false},
                        {"a library that is not there", "libhexspin-missing.so.7", "cos", false, false},
                        {"a path to nothing", "/nonexistent/libm.so.6", "cos", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::LazyLibrary library(c.soname, nullptr);
    // The lookup comes before any call to load(), so it has to open the library itself; load()
    // below must then agree with what happened here.
    Cosine* cosine = library.function<Cosine>(c.function);
    EXPECT_EQ(cosine != nullptr, c.found);
    if (cosine) {
      EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    }
    EXPECT_EQ(library.load(), c.loads) << "asking again gives the same";
    if (c.loads) {
      EXPECT_TRUE(library.error().empty());
    } else {
      EXPECT_NE(library.error().find(std::string("cannot load ") + c.soname), std::string::npos) << library.error();
    }
  }
}

TEST(LazyLibrary, TheEnvironmentCanNameAnotherFile) {
  setenv("HEXSPIN_TEST_LIBRARY", "/nonexistent/libother.so.1", 1);
  // The variable is set before the object is built. libm.so.6 would load, so a null result shows
  // that the named file took its place with no falling back.
  platform::LazyLibrary moved("libm.so.6", "HEXSPIN_TEST_LIBRARY");
  EXPECT_EQ(moved.function<Cosine>("cos"), nullptr);
  EXPECT_NE(moved.error().find("/nonexistent/libother.so.1"), std::string::npos) << moved.error();
  setenv("HEXSPIN_TEST_LIBRARY", "", 1);
  platform::LazyLibrary unset("libm.so.6", "HEXSPIN_TEST_LIBRARY");
  EXPECT_NE(unset.function<Cosine>("cos"), nullptr) << "an empty setting is no setting";
  // The environment belongs to the whole process, so the variable is removed for the tests that
  // run after.
  unsetenv("HEXSPIN_TEST_LIBRARY");
}

}  // namespace
