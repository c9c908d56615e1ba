// OutOfMemory: raised whenever memory cannot be obtained.
#pragma once

#include "io/exception.h"

// Every OutOfMemory refers to one process-wide text buffer of 128 characters,
// filled on first use, so that raising and reporting it needs no allocation.
class OutOfMemory : public CException {
public:
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

    static constexpr std::size_t textCapacity = 128;
};

// Raises OutOfMemory.
[[noreturn]] void ThrowOutOfMemory();
