#pragma once

#include <QtGlobal>

namespace vesk {

// The system's secure random source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Fills `size` bytes at `data`; false when the source failed (the bytes are then
    // not to be used).
    virtual bool fill(unsigned char* data, qsizetype size) = 0;
};

} // namespace vesk
