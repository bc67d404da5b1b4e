#pragma once

#include <QString>

namespace vesk::client
{

// A line per notable outward action (sound, desktop notification), written
// to the file named by $VESK_CLIENT_TRACE when that is set; the GUI tests
// read it where no device is there to observe.
class CClientTrace
{
public:
    static void Write(const QString& line);
};

} // namespace vesk::client
