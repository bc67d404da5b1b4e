#pragma once

#include <QString>
#include <QStringList>

namespace vesk::client
{

// The program's options, read before any window or display is touched:
// --help and --version print and end the program, an unknown option prints
// the usage and ends it with status 2, --hidden starts in the tray, --lang
// picks the language of the user interface (else the desktop's locale does).
class CCommandLine
{
public:
    enum Outcome
    {
        Run,        // start the program
        Done,       // help or version printed: exit status 0
        UsageError, // usage printed to standard error: exit status 2
    };

    Outcome Parse(int argc, char** argv);
    // The same for a list of arguments whose first is the program's name;
    // what would be printed goes to Output() instead.
    Outcome Parse(const QStringList& arguments);

    bool StartHidden() const { return m_startHidden; }
    // The language chosen for the user interface ("en", "de", "fr").
    const QString& Language() const { return m_language; }
    const QString& Output() const { return m_output; }

    // "VESK! 1.5.5": the version as the user sees it everywhere.
    static QString VersionText();

private:
    bool m_startHidden = false;
    QString m_language = QStringLiteral("en");
    QString m_output;
};

} // namespace vesk::client
