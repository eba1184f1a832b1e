#pragma once
// libcurl, loaded when the first request is made rather than with the program: the window
// comes up without waiting for libcurl and the many libraries it brings in (TLS, Kerberos,
// LDAP...), which the notice check needs only once the splash is on the screen.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <ctime>

namespace kivola::curl {

// The calls of libcurl the program makes, named as in libcurl without "curl_".
struct Api {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_perform)(CURL* handle);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* handle);
    struct curl_slist* (*slist_append)(struct curl_slist* list, const char* text);
    void (*slist_free_all)(struct curl_slist* list);
    time_t (*getdate)(const char* text, const time_t* unused);
};

// libcurl's calls, the library loaded on the first use (from any thread). When it cannot be
// loaded, every call fails as libcurl's own calls fail: no handle, an error code, no list,
// no date, so a request ends as with no network.
const Api& Library();

} // namespace kivola::curl
