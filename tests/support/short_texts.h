#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace nirb::test {

// Calls onText with every text of up to maxLength characters made of those in alphabet, shortest first,
// so that a test can hold one rule against another on all short texts. Stops at the first fatal failure.
template <class OnText>
void forEachShortText(std::string_view alphabet, std::size_t maxLength, OnText onText) {
    std::string text;
    for (std::size_t length = 0; length <= maxLength; ++length) {
        text.assign(length, alphabet.front());
        // Counts through the texts of this length as a number in base alphabet.size().
        std::string digits(length, 0);
        for (;;) {
            onText(std::as_const(text));
            if (::testing::Test::HasFatalFailure())
                return;
            std::size_t k = 0;
            while (k < length && std::size_t(digits[k]) + 1 == alphabet.size()) {
                digits[k] = 0;
                text[k] = alphabet.front();
                ++k;
            }
            if (k == length)
                break;
            ++digits[k];
            text[k] = alphabet[std::size_t(digits[k])];
        }
    }
}

} // namespace nirb::test
