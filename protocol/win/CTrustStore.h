#pragma once

#include <string>

typedef struct x509_store_st X509_STORE;

namespace vesk::win
{

// The certificates HTTPS transfers trust: libcurl's default bundle and
// folder plus an optional extra bundle. Reading the default bundle takes
// longer than a small exchange itself, so the store is read once and shared
// by the transfers (also on several threads) for up to an hour, then read
// again; another extra bundle is read at once.
class CTrustStore
{
public:
    // A new reference to the store (release it with X509_STORE_free), or null
    // when one of its files cannot be read.
    static X509_STORE* Acquire(const std::string& extraBundle);
};

} // namespace vesk::win
