#pragma once

#include <QEvent>
#include <QString>

namespace vesk::client
{

// One message posted to the main window: the message number of the client
// table and its argument.
class CClientEvent : public QEvent
{
public:
    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    CClientEvent(int message, int wParam, QString text = {})
        : QEvent(EventType()), m_message(message), m_wParam(wParam), m_text(std::move(text))
    {
    }

    int Message() const { return m_message; }
    int WParam() const { return m_wParam; }
    const QString& Text() const { return m_text; }

private:
    int m_message;
    int m_wParam;
    QString m_text;
};

} // namespace vesk::client
