/*
 * Maps a regular, non-empty file, or else keeps the bytes from Files::ReadAll in copy_; mapped_
 * records which of the two data_ points into, so that the destructor unmaps only a real mapping.
 */
#include "platform/sdl/MappedFile.h"

#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

MappedFile::MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        size_ = static_cast<std::size_t>(info.st_size);
        void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            data_ = mapped;
            mapped_ = true;
        }
    }
    ::close(fd); // a mapping stays valid without its descriptor
    // Empty files come here too, since mmap refuses a zero length; size_ is replaced by the count
    // really read.
    if (!mapped_) {
        copy_ = Files::ReadAll(path);
        data_ = copy_.data();
        size_ = copy_.size();
    }
}

MappedFile::~MappedFile() {
    if (mapped_) {
        ::munmap(const_cast<void*>(data_), size_);
    }
}
