#include "text/CTranslation.h"

#include "engine/IClientSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace vesk::client
{
namespace
{
struct SInstalled
{
    QString language = QStringLiteral("en");
    std::unique_ptr<QTranslator> client;
    std::unique_ptr<QTranslator> qt;
};

SInstalled& Installed()
{
    static SInstalled installed;
    return installed;
}

// "de" for "de_DE.UTF-8@euro", "de-AT" or "DE".
QString BaseLanguage(const QString& name)
{
    QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    base = base.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    return base.trimmed().toLower();
}

bool IsShipped(const QString& name)
{
    return CTranslation::Languages().contains(BaseLanguage(name));
}

std::unique_ptr<QTranslator> Load(const QString& file, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, folder))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}
} // namespace

const QStringList& CTranslation::Languages()
{
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("de"),
                                       QStringLiteral("fr")};
    return languages;
}

QString CTranslation::Choose(const QString& option, const QProcessEnvironment& environment)
{
    if (!option.isEmpty())
        return IsShipped(option) ? BaseLanguage(option) : QStringLiteral("en");
    QString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        locale = environment.value(QString::fromLatin1(name));
        if (!locale.isEmpty())
            break;
    }
    const QString plainLocale = locale.section(QLatin1Char('.'), 0, 0);
    if (plainLocale != QLatin1String("C") && plainLocale != QLatin1String("POSIX"))
    {
        const QStringList wanted =
            environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'));
        for (const QString& entry : wanted)
            if (!entry.isEmpty() && IsShipped(entry))
                return BaseLanguage(entry);
    }
    return IsShipped(locale) ? BaseLanguage(locale) : QStringLiteral("en");
}

void CTranslation::Install(const QString& language, const QString& programFolder)
{
    SInstalled& installed = Installed();
    installed.client.reset();
    installed.qt.reset();
    installed.language = IsShipped(language) ? BaseLanguage(language) : QStringLiteral("en");
    if (installed.language != QLatin1String("en"))
    {
        installed.client =
            Load(QStringLiteral("vesk_") + installed.language, QStringLiteral(":/i18n"));
        installed.qt = Load(QStringLiteral("qtbase_") + installed.language,
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    // Numbers and dates as the user's region writes them when it speaks the
    // chosen language ("de_AT" stays "de_AT"), else as the language does.
    const QLocale system = QLocale::system();
    QLocale::setDefault(
        BaseLanguage(system.name()) == installed.language ? system : QLocale(installed.language));
    vesk::common::IClientSettings::LoadEngineLanguage(programFolder.toStdString(),
                                                      installed.language.toStdString());
}

QString CTranslation::Current()
{
    return Installed().language;
}

QString CTranslation::Localized(const QString& path)
{
    const QFileInfo file(path);
    const QString localized = file.path() + QLatin1Char('/') + file.completeBaseName() +
                              QLatin1Char('.') + Current() + QLatin1Char('.') + file.suffix();
    return Current() != QLatin1String("en") && QFileInfo(localized).isFile() ? localized : path;
}

} // namespace vesk::client
