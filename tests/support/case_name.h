#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testing_support {

// A parameterised case's name made from text that describes it: letters and digits kept,
// a minus sign spelt out, every other run of characters one underscore. Names so made are
// the same on every run, unlike gtest's default printout of a case's bytes (pointers among
// them).
inline std::string CaseName(const std::string& text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += c;
        } else if (c == '-') {
            name += "minus";
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name.empty() ? "empty" : name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a case type with a PrintTo: the name
// made from what PrintTo says of the case.
struct PrintedName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseName(::testing::PrintToString(info.param));
    }
};

}  // namespace testing_support
