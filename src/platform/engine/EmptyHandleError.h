#pragma once
// Thrown when code uses a handle whose object was destroyed (or never set): a detected failure
// that the guarded routines log, never a dangling pointer.

#include <stdexcept>
#include <string>

class EmptyHandleError : public std::logic_error {
public:
    explicit EmptyHandleError(const std::string& what) : std::logic_error("empty handle: " + what) {}
};
