#pragma once

namespace vesk::client
{

// What each state the engine reports shows in the window: the status text,
// the tray's tooltip and icon, the page's navigation mode, and whether the
// page is reloaded and the sign-up form shown.
class CStateTable
{
public:
    enum State
    {
        Normal,
        NewMessage,
        HeadlineError,
        CommError,
        NotRegistered,
        RequestRegisterForm,
        RegisterFormReady,
        RegisterFormSent,
        RegisterSucceed,
        RegisterFail,
        RequestRegisterFormCommError,
        InstallConfirmCommError,
    };

    // Left as it is: the icon or the navigation mode.
    static constexpr int Unchanged = -1;

    struct Row
    {
        const char* handler;     // the handler's name in the trace and the log
        int status;              // string id
        bool titleAsTip = false; // tooltip is the window title, else the status text
        int icon = Unchanged;
        int mode = Unchanged; // navigation mode
        bool reload = false;
        bool show = false;
    };

    static const Row& Of(State state);
};

} // namespace vesk::client
