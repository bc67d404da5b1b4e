#pragma once

#include "VeskExport.h"

#include <string>

namespace vesk::common
{

// The path of the log file, asked for on every record. The configuration
// registers a provider that returns its log file name; until then (and in a
// process without a configuration) the log is "Vesk.log" in the per-user data
// folder (UserDataFolder()) + "/Larkmoor Zerazori/Vesk". Empty when no home
// is known, and then records are dropped.
VESK_EXPORT std::string CurrentLogFilename();

// Registers the provider behind CurrentLogFilename(); null restores the
// default. Safe to call while other threads log.
VESK_EXPORT void SetLogFilenameProvider(std::string (*provider)());

} // namespace vesk::common
