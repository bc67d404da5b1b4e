#pragma once

#include "alert-service/store/ISqlConnection.h"

namespace vesk::service
{

// The database's schema as numbered steps. Apply brings a database of any
// earlier version up to Latest() inside one transaction, holding a lock so
// that two processes starting at once do not both apply a step.
class CSchemaMigrations
{
public:
    static int Latest();
    // The version before and after; throws std::runtime_error for a database
    // newer than this program knows (its schema is left alone).
    static std::pair<int, int> Apply(ISqlConnection& connection);
    static int Current(ISqlConnection& connection);
    // Applies the steps up to version only (to test an upgrade).
    static std::pair<int, int> ApplyUpTo(ISqlConnection& connection, int version);
};

} // namespace vesk::service
