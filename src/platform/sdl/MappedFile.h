#pragma once
// A whole file's bytes, read-only, mapped into memory: the font faces open every pixel size from
// it without reading the file again, and only the parts a face touches are ever loaded. Where the
// file cannot be mapped it is read into memory instead.

#include <cstddef>
#include <string>
#include <vector>

class MappedFile {
public:
    // Throws std::system_error with the OS message when the file cannot be opened or read.
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    const void* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    std::vector<unsigned char> copy_;
};
