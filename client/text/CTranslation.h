#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vesk::client
{

// The language of the user interface: chosen once at start from --lang or
// the desktop's locale, then the client's texts, Qt's own dialog texts, the
// engine library's page texts and the formatting of numbers and dates all
// follow it. Texts a program reads (file names, log lines) never change.
class CTranslation
{
public:
    // The languages shipped, English first.
    static const QStringList& Languages();

    // The shipped language for an option value ("de", "fr_CA.UTF-8") or,
    // without one, for the environment: the entries of LANGUAGE in order
    // (ignored when the locale is set to "C" or "POSIX"), then the first set
    // of LC_ALL, LC_MESSAGES and LANG. English when none is shipped.
    static QString Choose(const QString& option, const QProcessEnvironment& environment);

    // Installs that language's translations into the running application
    // (again after a new application object), makes it the default locale
    // and loads the engine library's texts for it from programFolder.
    static void Install(const QString& language, const QString& programFolder);

    // The installed language ("en" before any Install).
    static QString Current();

    // The file in the user's language beside a file: "Vesk.de.html" for
    // "Vesk.html" when it exists, else the file itself.
    static QString Localized(const QString& path);
};

} // namespace vesk::client
