#pragma once
// Splits a fuzz input into strings the way libFuzzer's FuzzedDataProvider does, so the same
// inputs (and corpora) mean the same to a harness built with or without libFuzzer.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kivola::fuzz {

class InputSplitter {
public:
    InputSplitter(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // Up to maxLength bytes: a backslash followed by another backslash stands for one, a
    // backslash followed by any other byte ends the string (both are consumed).
    std::string ConsumeRandomLengthString(std::size_t maxLength) {
        std::string result;
        for (std::size_t i = 0; i < maxLength && m_size != 0; ++i) {
            char next = static_cast<char>(Take());
            if (next == '\\' && m_size != 0) {
                next = static_cast<char>(Take());
                if (next != '\\') {
                    break;
                }
            }
            result += next;
        }
        return result;
    }

    std::string ConsumeRemainingBytesAsString() {
        std::string rest(reinterpret_cast<const char*>(m_data), m_size);
        m_data += m_size;
        m_size = 0;
        return rest;
    }

private:
    uint8_t Take() {
        --m_size;
        return *m_data++;
    }

    const uint8_t* m_data;
    std::size_t m_size;
};

} // namespace kivola::fuzz
