#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <iostream>
#include <map>
#include <memory>
#include <mutex>

struct CurlLibrary::Entry {
    std::once_flag opened;
    CurlLibrary library;
};

namespace {

// Looks up `name` and stores it in `function`; false when the library lacks it (too old).
template <typename Function> bool Resolve(void* handle, const char* name, Function& function) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        return false;
    }
    // POSIX guarantees that an object pointer from dlsym converts to the function's pointer.
    function = reinterpret_cast<Function>(symbol);
    return true;
}

} // namespace

const CurlLibrary& CurlLibrary::Get(const std::string& fileName) {
    // Never destroyed: a worker thread may still use the library while static objects are
    // destroyed at exit.
    static auto* mutex = new std::mutex;
    static auto* entries = new std::map<std::string, std::unique_ptr<Entry>>;
    Entry* entry = nullptr;
    {
        const std::lock_guard<std::mutex> lock(*mutex);
        std::unique_ptr<Entry>& slot = (*entries)[fileName];
        if (!slot) {
            slot = std::make_unique<Entry>();
        }
        entry = slot.get();
    }
    std::call_once(entry->opened, [entry, &fileName] { entry->library.Open(fileName); });
    return entry->library;
}

void CurlLibrary::Open(const std::string& fileName) {
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        Fail(fileName + " cannot be loaded (" + (reason != nullptr ? reason : "no reason given") + ")");
        return;
    }
    const bool all =
        Resolve(handle, "curl_global_init", globalInit_) && Resolve(handle, "curl_easy_init", easyInit) &&
        Resolve(handle, "curl_easy_setopt", easySetopt) && Resolve(handle, "curl_easy_getinfo", easyGetinfo) &&
        Resolve(handle, "curl_easy_cleanup", easyCleanup) && Resolve(handle, "curl_easy_strerror", easyStrerror) &&
        Resolve(handle, "curl_slist_append", slistAppend) && Resolve(handle, "curl_slist_free_all", slistFreeAll) &&
        Resolve(handle, "curl_multi_init", multiInit) && Resolve(handle, "curl_multi_cleanup", multiCleanup) &&
        Resolve(handle, "curl_multi_add_handle", multiAddHandle) &&
        Resolve(handle, "curl_multi_remove_handle", multiRemoveHandle) &&
        Resolve(handle, "curl_multi_perform", multiPerform) && Resolve(handle, "curl_multi_poll", multiPoll) &&
        Resolve(handle, "curl_multi_wakeup", multiWakeup) && Resolve(handle, "curl_multi_info_read", multiInfoRead);
    if (!all) {
        Fail(fileName + " lacks functions this game needs (libcurl 7.68 or newer)");
        return; // the handle stays open: unloading a half-used library gains nothing
    }
    if (globalInit_(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Fail(fileName + " cannot be initialised");
        return;
    }
    loaded_ = true;
}

void CurlLibrary::Fail(std::string problem) {
    problem_ = "the network library " + std::move(problem) + "; online reads fail";
    std::cerr << "CurlLibrary: " << problem_ << std::endl;
}
