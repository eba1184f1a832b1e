/*
 * Finds libcurl's calls at run time with dlopen and dlsym, loading the library on the first call
 * to Library. Until then, or when the library or any one of its nine calls is missing, the table
 * holds functions that fail the way libcurl's calls fail. std::call_once runs the load once, even
 * when several threads ask at the same time.
 */
#include "notices/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace kivola::curl {
namespace {

CURLcode FailInit(long) {
    return CURLE_FAILED_INIT;
}
CURL* NoHandle() {
    return nullptr;
}
CURLcode FailHandle(CURL*, CURLoption, ...) {
    return CURLE_FAILED_INIT;
}
CURLcode FailPerform(CURL*) {
    return CURLE_FAILED_INIT;
}
CURLcode FailInfo(CURL*, CURLINFO, ...) {
    return CURLE_FAILED_INIT;
}
void Nothing(CURL*) {}
struct curl_slist* NoList(struct curl_slist*, const char*) {
    return nullptr;
}
void NoListToFree(struct curl_slist*) {}
time_t NoDate(const char*, const time_t*) {
    return -1;
}

// Aggregate initialisation is positional, so these must stay in the order of Api's fields.
constexpr Api kMissing = {FailInit, NoHandle, FailHandle,   FailPerform, FailInfo,
                          Nothing,  NoList,   NoListToFree, NoDate};

// Each call found in the library, or false when one is missing.
template <typename F> bool Find(void* library, const char* name, F& call) {
    void* found = ::dlsym(library, name);
    if (found == nullptr) {
        return false;
    }
    call = reinterpret_cast<F>(found);
    return true;
}

Api g_api = kMissing;

void Load() {
    // The soname of libcurl 7.16 and later (Debian's libcurl4); the library stays loaded.
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return;
    }
    // The calls fill a local copy first, so g_api gets either all nine found calls or keeps
    // kMissing, never a mix.
    Api api = kMissing;
    const bool complete = Find(library, "curl_global_init", api.global_init) &&
                          Find(library, "curl_easy_init", api.easy_init) &&
                          Find(library, "curl_easy_setopt", api.easy_setopt) &&
                          Find(library, "curl_easy_perform", api.easy_perform) &&
                          Find(library, "curl_easy_getinfo", api.easy_getinfo) &&
                          Find(library, "curl_easy_cleanup", api.easy_cleanup) &&
                          Find(library, "curl_slist_append", api.slist_append) &&
                          Find(library, "curl_slist_free_all", api.slist_free_all) &&
                          Find(library, "curl_getdate", api.getdate);
    if (!complete) {
        ::dlclose(library);
        return;
    }
    g_api = api;
}

std::once_flag g_once;

} // namespace

const Api& Library() {
    // call_once also orders Load's write to g_api before any reader sees the table.
    std::call_once(g_once, Load);
    return g_api;
}

} // namespace kivola::curl
