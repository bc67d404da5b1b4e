#include "desktop/CPlatformOptions.h"

#include <QList>
#include <utility>

namespace vesk::client
{
namespace
{
const char* const Names[] = {"platform", "platformpluginpath", "platformtheme", "display"};

QList<std::pair<QString, QString>>& Captured()
{
    static QList<std::pair<QString, QString>> options;
    return options;
}
} // namespace

void CPlatformOptions::Capture(int argc, char** argv)
{
    Captured().clear();
    for (int i = 1; i + 1 < argc; ++i)
    {
        QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1String("--")))
            argument.remove(0, 1);
        for (const char* name : Names)
        {
            if (argument == QLatin1Char('-') + QLatin1String(name))
            {
                Captured().append({QString::fromLatin1(name), QString::fromLocal8Bit(argv[++i])});
                break;
            }
        }
    }
}

QString CPlatformOptions::Value(const QString& name)
{
    QString value;
    for (const auto& [key, given] : Captured())
        if (key == name)
            value = given;
    return value;
}

QStringList CPlatformOptions::Arguments()
{
    QStringList arguments;
    for (const auto& [key, value] : Captured())
        arguments << QLatin1Char('-') + key << value;
    return arguments;
}

} // namespace vesk::client
