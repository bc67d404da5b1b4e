#include "desktop/CAutostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vesk::client
{
namespace
{
QString EnvironmentFolder(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    // XDG base folders must be absolute; a relative one counts as unset.
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : fallback;
}

QString Quoted(const QString& path)
{
    // Inside quotes of an Exec key: \ " ` $ escaped, % doubled.
    QString text;
    for (const QChar c : path)
    {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            c == QLatin1Char('$'))
            text += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            text += QLatin1Char('%');
        text += c;
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}
} // namespace

QString CAutostart::UserEntry()
{
    const QString config =
        EnvironmentFolder("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    return config + QStringLiteral("/autostart/") + EntryName();
}

QString CAutostart::SystemEntry()
{
    const QStringList folders =
        EnvironmentFolder("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")).split(QLatin1Char(':'));
    for (const QString& folder : folders)
    {
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
            continue;
        const QString entry = folder + QStringLiteral("/autostart/") + EntryName();
        if (QFileInfo(entry).isFile())
            return entry;
    }
    return QString();
}

bool CAutostart::IsHidden(const QString& entry)
{
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The [Desktop Entry] group's keys; a later group ends it.
    bool inEntry = false;
    while (!file.atEnd())
    {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry &&
                 line.section(QLatin1Char('='), 0, 0).trimmed() == QLatin1String("Hidden"))
            return line.section(QLatin1Char('='), 1).trimmed() == QLatin1String("true");
    }
    return false;
}

bool CAutostart::IsEnabled()
{
    const QString user = UserEntry();
    if (QFileInfo::exists(user))
        return !IsHidden(user);
    return !SystemEntry().isEmpty() && !IsHidden(SystemEntry());
}

bool CAutostart::WriteUserEntry(const QString& text)
{
    const QString path = UserEntry();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool CAutostart::SetEnabled(bool enabled)
{
    if (!enabled)
    {
        return WriteUserEntry(QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=VESK!\n"
                                             "Exec=vesk --hidden\n"
                                             "Hidden=true\n"));
    }
    const QString user = UserEntry();
    if (QFileInfo::exists(user) && !QFile::remove(user))
        return false;
    const QString system = SystemEntry();
    if (!system.isEmpty() && !IsHidden(system))
        return true;
    // No system entry to unmask: the user's own entry starts this program.
    return WriteUserEntry(QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=VESK!\n"
                                         "Exec=%1 --hidden\n"
                                         "Icon=vesk\n"
                                         "Terminal=false\n"
                                         "NoDisplay=true\n")
                              .arg(Quoted(QCoreApplication::applicationFilePath())));
}

} // namespace vesk::client
