// Names for the cases of a table-driven test: the letters and digits of each case's `what`.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace flowtest {

// Pass as INSTANTIATE_TEST_SUITE_P's name generator for a case type with a `const char* what`.
struct NameFromWhat {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
      if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
  }
};

}  // namespace flowtest
