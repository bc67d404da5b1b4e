#include "protocol/win/CTrustStore.h"

#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <openssl/err.h>
#include <openssl/x509_vfy.h>

namespace vesk::win
{
namespace
{
using Clock = std::chrono::steady_clock;
constexpr auto kLifetime = std::chrono::hours(1);

struct StoreFree
{
    void operator()(X509_STORE* store) const { ::X509_STORE_free(store); }
};
using StorePtr = std::unique_ptr<X509_STORE, StoreFree>;

struct SDefaults
{
    std::string file;
    std::string folder;
};

// Where libcurl looks when a transfer names no bundle of its own.
SDefaults CurlDefaults()
{
    SDefaults defaults;
    CURL* handle = ::curl_easy_init();
    if (handle == nullptr)
        return defaults;
    char* file = nullptr;
    char* folder = nullptr;
    if (::curl_easy_getinfo(handle, CURLINFO_CAINFO, &file) == CURLE_OK && file != nullptr)
        defaults.file = file;
    if (::curl_easy_getinfo(handle, CURLINFO_CAPATH, &folder) == CURLE_OK && folder != nullptr)
        defaults.folder = folder;
    ::curl_easy_cleanup(handle);
    return defaults;
}

StorePtr Read(const std::string& extraBundle)
{
    static const SDefaults defaults = CurlDefaults();
    StorePtr store(::X509_STORE_new());
    bool ok = store != nullptr;
    if (ok && !defaults.file.empty())
        ok = ::X509_STORE_load_file(store.get(), defaults.file.c_str()) == 1;
    if (ok && !defaults.folder.empty())
        ok = ::X509_STORE_load_path(store.get(), defaults.folder.c_str()) == 1;
    if (ok && !extraBundle.empty())
        ok = ::X509_STORE_load_file(store.get(), extraBundle.c_str()) == 1;
    if (ok)
        return store;
    ::ERR_clear_error();
    return nullptr;
}

std::mutex g_lock;
StorePtr g_store;
std::string g_extraBundle;
Clock::time_point g_readAt;
} // namespace

X509_STORE* CTrustStore::Acquire(const std::string& extraBundle)
{
    const std::lock_guard<std::mutex> guard(g_lock);
    const Clock::time_point now = Clock::now();
    if (!g_store || g_extraBundle != extraBundle || now - g_readAt > kLifetime)
    {
        g_store = Read(extraBundle);
        g_extraBundle = extraBundle;
        g_readAt = now;
    }
    if (!g_store || ::X509_STORE_up_ref(g_store.get()) != 1)
        return nullptr;
    return g_store.get();
}

} // namespace vesk::win
