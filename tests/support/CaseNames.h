// Readable names for the cases of parameterised tests ("NoSteps" rather than "/3"), so a test
// list and a failure say which case they mean.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace voxtest {

// "no steps" → "NoSteps", "-8.9 dB" → "Minus8_9dB": letters and digits only, as a test name
// must be.
inline std::string caseName(const std::string& text) {
    std::string out;
    bool upper = true;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '-' && (i + 1 < text.size()) &&
            std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += "Minus";
        } else if (c == '.' && !out.empty() &&
                   std::isdigit(static_cast<unsigned char>(out.back()))) {
            out += '_';
        } else if (std::isalnum(c)) {
            out += upper ? char(std::toupper(c)) : char(c);
            upper = false;
        } else {
            upper = true;
        }
    }
    return out.empty() ? std::string("Case") : out;
}

// The generator for cases that carry their own `name`.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace voxtest
