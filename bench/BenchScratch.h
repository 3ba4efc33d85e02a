#pragma once
// A scratch data directory for one benchmark, removed with everything in it afterwards: in
// memory where the system offers it, for figures of the rules alone, or on the file system of
// the game's own data folder, for figures of real saves (the per-user data folder
// $XDG_DATA_HOME/ZooDrop/ZooDrop or ~/.local/share/ZooDrop/ZooDrop; the scratch goes into its
// nearest existing folder). ZOODROP_BENCH_DIR names another folder for the latter.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class BenchScratch {
public:
    enum class Place { Memory, DataFolderFileSystem };

    explicit BenchScratch(Place place) {
        path_ = Base(place) / ("zoodrop-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path_);
    }
    ~BenchScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchScratch(const BenchScratch&) = delete;
    BenchScratch& operator=(const BenchScratch&) = delete;
    std::string Path() const { return path_.string(); }

private:
    static std::filesystem::path Base(Place place) {
        if (place == Place::Memory) {
            return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        }
        if (const char* chosen = std::getenv("ZOODROP_BENCH_DIR"); chosen != nullptr && *chosen != '\0') {
            return chosen;
        }
        std::filesystem::path data;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
            data = xdg;
        } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            data = std::filesystem::path(home) / ".local/share";
        } else {
            return std::filesystem::temp_directory_path();
        }
        data /= "ZooDrop/ZooDrop";
        std::error_code error;
        while (!std::filesystem::is_directory(data, error) && data.has_parent_path() && data != data.parent_path()) {
            data = data.parent_path();
        }
        return data;
    }

    std::filesystem::path path_;
};
