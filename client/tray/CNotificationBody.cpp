#include "tray/CNotificationBody.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextDocumentFragment>

namespace vesk::client
{
namespace
{
QString PlainTitle(const std::string& displayText)
{
    // The texts are HTML for the page: what the page shows of them.
    QString text =
        QTextDocumentFragment::fromHtml(QString::fromStdString(displayText)).toPlainText();
    text = text.simplified();
    if (text.size() > CNotificationBody::TitleLength)
        text = text.left(CNotificationBody::TitleLength - 1).trimmed() + QChar(0x2026);
    return text;
}
} // namespace

QString CNotificationBody::Build(const std::vector<std::string>& displayTexts)
{
    QStringList lines;
    int more = 0;
    for (const std::string& text : displayTexts)
    {
        const QString title = PlainTitle(text);
        if (title.isEmpty())
            continue;
        if (lines.size() < NamedTitles)
            lines << title;
        else
            ++more;
    }
    if (more > 0)
        lines << QCoreApplication::translate("CNotificationBody", "And %Ln more.", nullptr, more);
    return lines.join(QLatin1Char('\n'));
}

} // namespace vesk::client
