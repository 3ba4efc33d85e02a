#pragma once
// libcurl opened at run time, on the first online read, instead of linked into the game: the
// library and its TLS, LDAP, Kerberos and SSH dependencies would otherwise be loaded (and
// relocated) before the first frame, for a read that starts seconds later on a worker thread.
// RealtimeDatabase is its one user; only the functions it calls are resolved. Types and
// constants still come from <curl/curl.h>.

#include <curl/curl.h>

#include <string>

class CurlLibrary {
public:
    // The file name the system's libcurl is found under.
    static constexpr const char* DefaultFileName = "libcurl.so.4";

    // The library of that file name: opened, its functions resolved and curl_global_init run
    // once per process (thread-safe; later calls return the same object). When any step fails
    // the object is not Loaded(), Problem() says why, and one line goes to the error output.
    // The library stays loaded until the process ends.
    static const CurlLibrary& Get(const std::string& fileName);

    bool Loaded() const { return loaded_; }
    const std::string& Problem() const { return problem_; }

    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;

private:
    struct Entry;
    void Open(const std::string& fileName);
    void Fail(std::string problem);

    decltype(&curl_global_init) globalInit_ = nullptr;
    bool loaded_ = false;
    std::string problem_;
};
