#pragma once

namespace vesk::client
{

// What becomes of a navigation that the page starts. The view never leaves
// the page the engine handed over: every navigation is cancelled there and
// reported here, with whether it is a form submission and whether it is
// the main frame's answer to the user's own click or key (a link followed,
// a button pressed), not a script, a refresh or a frame.
class CNavigationPolicy
{
public:
    enum Action
    {
        Nothing,  // handled elsewhere (the sign-up form reaches the engine by itself)
        Poll,     // the Retry of a communication-error page
        OpenLink, // the user's browser opens the link
        Refuse,   // not the user's: dropped, and logged once per page
    };

    static Action Decide(int navigationMode, bool formSubmission, bool byUser);
};

} // namespace vesk::client
