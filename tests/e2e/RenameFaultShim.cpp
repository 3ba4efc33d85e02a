// Preloaded into the game by the end-to-end scripts (LD_PRELOAD): watches rename(2) and, at the
// n-th rename onto a file whose name contains ZOODROP_SHIM_MATCH, kills the process (SIGKILL,
// ZOODROP_SHIM_ACTION=kill) or fails that rename with EIO (=fail) before it happens. Before each
// rename onto a save file (".icfg") the new content is copied to ZOODROP_SHIM_SAVE_DIR under the
// file's name, so the script knows the newest content the game meant to store for each file.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using RenameFunction = int (*)(const char*, const char*);

int matches = 0;

void CopyFile(const char* from, const std::string& to) {
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return;
    }
    const std::string temp = to + ".part";
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0) {
        char buffer[8192];
        ssize_t n;
        while ((n = ::read(in, buffer, sizeof buffer)) > 0) {
            if (::write(out, buffer, static_cast<std::size_t>(n)) != n) {
                break;
            }
        }
        ::close(out);
        RenameFunction real = reinterpret_cast<RenameFunction>(::dlsym(RTLD_NEXT, "rename"));
        real(temp.c_str(), to.c_str());
    }
    ::close(in);
}

std::string BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

} // namespace

extern "C" int rename(const char* from, const char* to) {
    const std::string name = BaseName(to);
    const char* saveDir = std::getenv("ZOODROP_SHIM_SAVE_DIR");
    const char* match = std::getenv("ZOODROP_SHIM_MATCH");
    const char* nth = std::getenv("ZOODROP_SHIM_NTH");
    const bool saveFile = name.size() > 5 && name.compare(name.size() - 5, 5, ".icfg") == 0;
    if (saveDir != nullptr && saveFile) {
        CopyFile(from, std::string(saveDir) + "/" + name);
    }
    if (match != nullptr && nth != nullptr && name.find(match) != std::string::npos && ++matches == std::atoi(nth)) {
        const char* action = std::getenv("ZOODROP_SHIM_ACTION");
        if (action != nullptr && std::strcmp(action, "fail") == 0) {
            errno = EIO;
            return -1;
        }
        ::kill(::getpid(), SIGKILL);
    }
    RenameFunction real = reinterpret_cast<RenameFunction>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
