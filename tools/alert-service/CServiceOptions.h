#pragma once

#include "alert-service/CServiceClock.h"

#include <ctime>
#include <string>
#include <vector>

namespace vesk::service
{

// How a CAlertService is set up; every path may be empty.
struct CServiceOptions
{
    std::string cataloguePath;   // "": no catalogue headlines (pushes still work)
    std::string statePath;       // "": registrations are kept in memory only, else in
                                 // this SQLite file (unless a database is named)
    std::string database;        // "": statePath, else VESK_ALERT_SERVICE_DATABASE,
                                 // else SQLite in memory (see CServiceDatabase)
    std::string databaseSchema;  // PostgreSQL schema; "": VESK_ALERT_SERVICE_SCHEMA;
                                 // "private": one of its own, dropped at the end
    std::string certificatePath; // "": a self-signed certificate is generated
    std::string keyPath;         // "": the key is read from the certificate file
    std::string writeCaPath;     // the certificate PEM is written here for clients
    std::string listenAddress = "127.0.0.1";
    bool plain = false;               // plain HTTP (loopback only), for a TLS front
    std::string adminCredentialsPath; // "": administration only on a loopback TLS service
    unsigned rateLimit = 60;          // requests per installation and window; 0: none
    std::time_t rateWindow = 60;      // seconds
    std::vector<std::string> faults;  // faults in force from the start (CFault syntax)
    CServiceClock clock;              // empty: the system clock
};

} // namespace vesk::service
