#pragma once

#include <string>

namespace vesk::tools
{

// veskctl's messages in the user's language, from the gettext catalogue
// "veskctl" in the share/locale folder beside the program's bin folder. The
// language is chosen as the desktop client chooses its own (LANGUAGE, unless
// the locale is C or POSIX, then LC_ALL, LC_MESSAGES, LANG; English when no
// other shipped language is named), whether or not a locale of that
// language is installed. Only the messages change: numbers, file names and
// the command words stay as they are.
class CCtlTexts
{
public:
    // Chooses the language from the environment and loads its catalogue.
    static void Install();

    // The shipped language for an environment (a getenv-like look-up).
    static std::string Choose(const char* (*lookup)(const char*));

    // The text in the chosen language, the English one without a
    // translation; "%1" and "%2" replaced by the arguments.
    static std::string Tr(const char* english, const std::string& first = std::string(),
                          const std::string& second = std::string());
};

} // namespace vesk::tools
