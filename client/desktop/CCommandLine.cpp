#include "desktop/CCommandLine.h"

#include "VeskUserVersion.h"
#include "engine/IClientSettings.h"
#include "text/CClientStrings.h"
#include "text/CTranslation.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace vesk::client
{
namespace
{
// Options of Qt's own that the window system reads from the command line;
// accepted so that they still reach it, and not shown in the help.
const char* const QtValueOptions[] = {"platform",   "display",         "style",
                                      "stylesheet", "qwindowgeometry", "qwindowtitle"};

// The value of --lang (also "-lang" and "--lang=x") before the options are
// parsed, so that the help and the errors are already in that language.
QString LanguageOption(const QStringList& arguments)
{
    QString value;
    for (int i = 1; i < arguments.size(); ++i)
    {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if ((argument == QLatin1String("--lang") || argument == QLatin1String("-lang")) &&
            i + 1 < arguments.size())
            value = arguments[++i];
        else if (argument.startsWith(QLatin1String("--lang=")) ||
                 argument.startsWith(QLatin1String("-lang=")))
            value = argument.section(QLatin1Char('='), 1);
    }
    return value;
}
} // namespace

QString CCommandLine::VersionText()
{
    return CClientStrings::Get(CClientStrings::ProgramName) + QLatin1Char(' ') +
           QStringLiteral(VESK_USER_VERSION);
}

CCommandLine::Outcome CCommandLine::Parse(int argc, char** argv)
{
    // A plain core application: QCommandLineParser wants one for the
    // program's name, and it opens no display.
    int count = argc;
    const QCoreApplication core(count, argv);
    const Outcome outcome = Parse(QCoreApplication::arguments());
    if (!m_output.isEmpty())
    {
        std::FILE* stream = outcome == UsageError ? stderr : stdout;
        std::fputs(m_output.toLocal8Bit().constData(), stream);
        std::fflush(stream);
    }
    return outcome;
}

CCommandLine::Outcome CCommandLine::Parse(const QStringList& arguments)
{
    m_language =
        CTranslation::Choose(LanguageOption(arguments), QProcessEnvironment::systemEnvironment());
    if (QCoreApplication::instance() != nullptr)
        CTranslation::Install(
            m_language, QString::fromStdString(vesk::common::IClientSettings::ProgramFolder()));
    QCommandLineParser parser;
    parser.setApplicationDescription(CClientStrings::Get(CClientStrings::ProgramDescription));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  CClientStrings::Get(CClientStrings::OptionHelp));
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     CClientStrings::Get(CClientStrings::OptionVersion));
    const QCommandLineOption hidden(QStringLiteral("hidden"),
                                    CClientStrings::Get(CClientStrings::OptionHidden));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption language(QStringLiteral("lang"),
                                      CClientStrings::Get(CClientStrings::OptionLanguage),
                                      CClientStrings::Get(CClientStrings::OptionLanguageValue));
    parser.addOption(hidden);
    parser.addOption(language);
    for (const char* name : QtValueOptions)
    {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    QCommandLineOption reverse(QStringLiteral("reverse"));
    reverse.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(reverse);

    m_output.clear();
    if (!parser.parse(arguments))
    {
        m_output = QStringLiteral("vesk: ") + parser.errorText() + QStringLiteral("\n\n") +
                   parser.helpText();
        return UsageError;
    }
    if (!parser.positionalArguments().isEmpty())
    {
        m_output = QStringLiteral("vesk: ") +
                   CClientStrings::Get(CClientStrings::UnexpectedArgument)
                       .arg(parser.positionalArguments().first()) +
                   QStringLiteral("\n\n") + parser.helpText();
        return UsageError;
    }
    if (parser.isSet(help))
    {
        m_output = parser.helpText();
        return Done;
    }
    if (parser.isSet(version))
    {
        m_output = VersionText() + QLatin1Char('\n');
        return Done;
    }
    m_startHidden = parser.isSet(hidden);
    return Run;
}

} // namespace vesk::client
