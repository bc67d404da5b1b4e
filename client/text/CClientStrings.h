#pragma once

#include <QString>

namespace vesk::client
{

// The client's own fixed texts by number: window title, status texts,
// tooltips, the controls' labels and accessible names, and messages. Every
// text the user reads or hears from the client comes from here.
class CClientStrings
{
public:
    // The text with that number; the empty text for an unknown number.
    static QString Get(int id);
    // The label of a control by its control or command id: what a screen
    // reader calls it (its tooltip stays its description). Empty for an
    // unknown id.
    static QString Label(int controlId);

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
    // Texts of the desktop integration.
    static constexpr int ProgramName = 200;
    static constexpr int ProgramDescription = 201;
    static constexpr int OptionHelp = 202;
    static constexpr int OptionVersion = 203;
    static constexpr int OptionHidden = 204;
    static constexpr int Autostart = 205;
    static constexpr int AutostartMenu = 206;
    static constexpr int PreferencesMenu = 207;
    static constexpr int PreferencesTitle = 208;
    static constexpr int SignUpSummary = 209;
    static constexpr int SignUpBody = 210;
    static constexpr int KeepsRunningSummary = 211;
    static constexpr int KeepsRunningBody = 212;
    static constexpr int OpenAction = 215;
    static constexpr int AutostartFailed = 216;
    static constexpr int OptionLanguage = 217;
    static constexpr int OptionLanguageValue = 218;
    static constexpr int UnexpectedArgument = 219; // "unexpected argument '%1'"
};

} // namespace vesk::client
