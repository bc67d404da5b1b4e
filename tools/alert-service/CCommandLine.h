#pragma once

#include "alert-service/CServiceOptions.h"

#include <string>
#include <vector>

namespace vesk::service
{

// The program's command line. Two forms:
//   vesk-alert-service [serve options]             runs the service
//   vesk-alert-service admin [admin options] COMMAND [ARGUMENT]
//                                                  talks to a running one
//   vesk-alert-service migrate [database options]  brings the schema up to date
struct CCommandLine
{
    enum class EMode
    {
        Serve,
        Admin,
        Migrate,
        Help,
    };

    EMode mode = EMode::Serve;

    // Serve.
    CServiceOptions options;
    int port = 0;
    std::string portFile;

    // Admin.
    std::string url;             // base address of the running service
    std::string caPath;          // CA bundle to verify it with; "" skips verification
    std::string credentialsPath; // NAME:TOKEN file; "" sends no credentials
    std::string command;         // push, fault, faults, reset, requests, headlines, registrations
    std::string argument;

    // Throws std::invalid_argument with a message fit for the user.
    static CCommandLine Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
    // The demo catalogue next to the sources, when it is there.
    static std::string DefaultCatalogue();
};

} // namespace vesk::service
