#pragma once

#include "alert-service/CRegistration.h"

#include <string>
#include <vector>

namespace vesk::service
{

// The text state file earlier versions kept registrations in (a comment
// line, then "registration " and the fields as an escaped form per line).
// A service started on such a file takes its registrations into the
// database that replaces it, so kept demo data stays enrolled.
class CLegacyStateFile
{
public:
    static bool IsLegacy(const std::string& path);
    // Throws std::runtime_error with the file and line of a mistake.
    static std::vector<CRegistration> Read(const std::string& path);
};

} // namespace vesk::service
