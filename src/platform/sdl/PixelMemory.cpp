#include "platform/sdl/PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

// Faults every page in at once. MADV_POPULATE_WRITE does it without holding the address space
// exclusively (a populating mmap would stall the other threads' page faults meanwhile); where the
// system lacks it the pages simply come in on first touch.
void Populate(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    ::madvise(data, bytes, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace

PixelMemory::PixelMemory(std::size_t bytes) : size_(bytes) {
    void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped != MAP_FAILED) {
        data_ = mapped;
        mapped_ = true;
        Populate(data_, size_);
        return;
    }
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
