#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace vesk::client
{

// Lets the page load from the web, its own scheme and inline data only:
// local files and unknown schemes are refused.
class CRequestFilter : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    explicit CRequestFilter(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

    static bool IsAllowedScheme(const QString& scheme);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

} // namespace vesk::client
