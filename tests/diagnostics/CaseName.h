#pragma once
// Names table cases after their `name` field, for readable test names.

#include <gtest/gtest.h>

#include <string>

namespace mb::test {

struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& p) const {
    return std::string(p.param.name);
  }
};

}  // namespace mb::test
