#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

// Expects the call to break a contract check whose report names the condition's text and the
// source that checks it.
inline void expectContractViolation(const std::function<void()>& call, const std::string& condition,
                                    const std::string& source)
{
    try {
        call();
        ADD_FAILURE() << "no contract violation for " << condition;
    } catch (const std::logic_error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(condition), std::string::npos) << text;
        EXPECT_NE(text.find(source), std::string::npos) << text;
    }
}
