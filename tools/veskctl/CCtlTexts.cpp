#include "CCtlTexts.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>
#include <sstream>

namespace vesk::tools
{
namespace
{
constexpr const char* kDomain = "veskctl";
constexpr const char* kShipped[] = {"en", "de", "fr"};

// "de" for "de_DE.UTF-8", "fr" for "fr_CA@euro"; empty when not shipped.
std::string Shipped(const std::string& locale)
{
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    for (const char* shipped : kShipped)
        if (language == shipped)
            return language;
    return std::string();
}

// The text with "%1" and "%2" replaced in one pass, so that an argument
// that holds "%2" itself stays as it is.
std::string Fill(const std::string& text, const std::string& first, const std::string& second)
{
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2'))
        {
            filled += text[++i] == '1' ? first : second;
            continue;
        }
        filled += text[i];
    }
    return filled;
}
} // namespace

std::string CCtlTexts::Choose(const char* (*lookup)(const char*))
{
    const auto value = [lookup](const char* name)
    {
        const char* text = lookup(name);
        return std::string(text != nullptr ? text : "");
    };
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = value(name);
        if (!locale.empty())
            break;
    }
    const std::string base = locale.substr(0, locale.find_first_of(".@"));
    if (base != "C" && base != "POSIX")
    {
        std::istringstream entries(value("LANGUAGE"));
        for (std::string entry; std::getline(entries, entry, ':');)
            if (const std::string shipped = Shipped(entry); !shipped.empty())
                return shipped;
    }
    const std::string shipped = Shipped(locale);
    return shipped.empty() ? "en" : shipped;
}

void CCtlTexts::Install()
{
    const std::string language =
        Choose([](const char* name) -> const char* { return std::getenv(name); });
    if (language == "en")
        return;
    // gettext follows LANGUAGE except under the C locale; a locale that is
    // not installed would leave it at C, so messages are looked up in the
    // C.UTF-8 one, which is always there, with the chosen language.
    if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr)
        return;
    setenv("LANGUAGE", language.c_str(), 1);
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return;
    const std::filesystem::path locales = program.parent_path().parent_path() / "share" / "locale";
    bindtextdomain(kDomain, locales.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    textdomain(kDomain);
}

std::string CCtlTexts::Tr(const char* english, const std::string& first, const std::string& second)
{
    return Fill(dgettext(kDomain, english), first, second);
}

} // namespace vesk::tools
