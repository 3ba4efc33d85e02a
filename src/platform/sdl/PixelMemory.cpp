#include "platform/sdl/PixelMemory.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

PixelMemory::PixelMemory(std::size_t bytes) : size_(bytes) {
#ifdef MAP_POPULATE
    void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped != MAP_FAILED) {
        data_ = mapped;
        mapped_ = true;
        return;
    }
#endif
    data_ = std::calloc(bytes, 1);
    if (data_ == nullptr) {
        throw std::bad_alloc();
    }
}

PixelMemory::~PixelMemory() {
    if (mapped_) {
        ::munmap(data_, size_);
    } else {
        std::free(data_);
    }
}
