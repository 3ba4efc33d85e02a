#pragma once
// Test names for tables of cases: each case's `name` text with every other character than a
// letter or digit turned into an underscore.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name;
    for (const char* p = param.param.name; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
}
