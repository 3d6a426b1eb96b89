#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace nirb::fuzz {

// Stops the run when an invariant does not hold, so that libFuzzer keeps the input as a crash.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Reads the fuzzer's bytes from the front: fixed-size values first, the rest as text.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }

    // What is left, one character per byte.
    std::string_view restAsBytes() {
        const auto* start = reinterpret_cast<const char*>(m_data + m_pos);
        const std::size_t count = m_size - m_pos;
        m_pos = m_size;
        return {start, count};
    }

    // What is left, two bytes per character (low byte first); an odd last byte is dropped.
    std::u16string restAsUtf16() {
        std::u16string text;
        while (m_size - m_pos >= 2) {
            text += static_cast<char16_t>(word());
        }
        m_pos = m_size;
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace nirb::fuzz
