#pragma once

#include <QString>

namespace vesk::client
{

// The client's own fixed texts by number: window title, status texts,
// tooltips and messages.
class CClientStrings
{
public:
    // The text with that number; the empty text for an unknown number.
    static QString Get(int id);

    static constexpr int Title = 120;
    static constexpr int Notice = 121;
    static constexpr int NotRegistered = 122;
    static constexpr int RequestingRegistrationForm = 123;
    static constexpr int Registering = 124;
    static constexpr int CheckingForHeadlines = 125;
    static constexpr int RegistrationFailed = 126;
    static constexpr int UnableToConnect = 127;
    static constexpr int Register = 128;
    static constexpr int Ready = 175;
    static constexpr int NewHeadlines = 176;
    static constexpr int ErrorOccurred = 177;
    static constexpr int CommunicationError = 178;
};

} // namespace vesk::client
