#pragma once
// The one failure of the save-file format layer: a stream that is malformed, truncated, of another
// shape than expected, or a value the format cannot hold. Catch it (or std::exception) where a save
// file is read or written; what() says what was wrong and where.

#include <stdexcept>
#include <string>

class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
