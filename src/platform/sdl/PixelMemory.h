#pragma once
// Zeroed memory for a large pixel buffer (the offscreen frame buffer, the decoded atlas), mapped
// with its pages already present. Touching a fresh 15 MB buffer page by page costs several
// milliseconds of page faults before the first frame; one populating call costs a fraction of
// that. Where the system cannot map memory the buffer comes from calloc.

#include <cstddef>

class PixelMemory {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit PixelMemory(std::size_t bytes);
    ~PixelMemory();
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    void* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};
