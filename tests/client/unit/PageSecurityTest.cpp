#include "ClientIds.h"
#include "links/CExternalBrowser.h"
#include "links/CLinkSessionHosts.h"
#include "page/CPageSecurityPolicy.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

namespace vesk::test
{
namespace
{
using namespace vesk::client;

const QStringList kService = {QStringLiteral("https://alerts.example:8443")};

TEST(PageSecurityPolicy, GoesFirstIntoThePageAfterItsDocumentTypeAndHidesTheImagesFolder)
{
    const std::string images = "/home/ann/vesk/Images";
    const struct
    {
        std::string page;
        std::string before; // what stays ahead of the policy
        std::string after;  // what follows it
    } cases[] = {
        {"\t\t\t\t<!doctype html public \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n\t<html>",
         "\t\t\t\t<!doctype html public \"-//W3C//DTD HTML 4.0 Transitional//EN\">", "\n\t<html>"},
        {"<!DOCTYPE html><html><head>", "<!DOCTYPE html>", "<html><head>"},
        {"\xEF\xBB\xBF<!doctype html>x", "\xEF\xBB\xBF<!doctype html>", "x"},
        {"<html><script>evil()</script>", "", "<html><script>evil()</script>"},
        {"<!-- c --><!doctype html>", "", "<!-- c --><!doctype html>"},
        {"<!doctype html", "", "<!doctype html"},
        {"", "", ""},
        {"<img src=\"/home/ann/vesk/Images/new.gif\"><img src=\"/home/ann/vesk/Images/b.gif\">", "",
         "<img src=\"/images/new.gif\"><img src=\"/images/b.gif\">"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page);
        const QByteArray page =
            CPageSecurityPolicy::Prepare(c.page, CPageSecurityPolicy::EnginePage, kService, images);
        const QByteArray meta =
            "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
            CPageSecurityPolicy::Policy(CPageSecurityPolicy::EnginePage, kService).toUtf8() + "\">";
        EXPECT_EQ(page.toStdString(), c.before + meta.toStdString() + c.after);
        EXPECT_FALSE(page.contains(QByteArray::fromStdString(images)));
    }
}

TEST(PageSecurityPolicy, EachKindOfPageMayDoOnlyWhatItNeeds)
{
    EXPECT_EQ(CPageSecurityPolicy::KindOf(NavHeadlines), CPageSecurityPolicy::EnginePage);
    EXPECT_EQ(CPageSecurityPolicy::KindOf(NavRegistrationInProgress),
              CPageSecurityPolicy::EnginePage);
    EXPECT_EQ(CPageSecurityPolicy::KindOf(NavRegisterFormCommError),
              CPageSecurityPolicy::RetryPage);
    EXPECT_EQ(CPageSecurityPolicy::KindOf(NavConfirmInstallCommError),
              CPageSecurityPolicy::RetryPage);
    EXPECT_EQ(CPageSecurityPolicy::KindOf(NavRegistrationForm), CPageSecurityPolicy::SignUpForm);

    const QString engine = CPageSecurityPolicy::Policy(CPageSecurityPolicy::EnginePage, kService);
    const QString retry = CPageSecurityPolicy::Policy(CPageSecurityPolicy::RetryPage, kService);
    const QString form = CPageSecurityPolicy::Policy(CPageSecurityPolicy::SignUpForm, kService);
    for (const QString& policy : {engine, retry, form})
    {
        SCOPED_TRACE(policy.toStdString());
        // Nothing unnamed, nothing over plain http, no <base>.
        EXPECT_TRUE(policy.startsWith(QStringLiteral("default-src 'none';")));
        EXPECT_FALSE(policy.contains(QStringLiteral("http:")));
        EXPECT_TRUE(policy.contains(QStringLiteral("base-uri 'none'")));
        EXPECT_FALSE(policy.contains(QStringLiteral("frame-src")));
        EXPECT_FALSE(policy.contains(QLatin1Char('"')));
    }
    // The engine's pages: no script, no connection, no form target.
    EXPECT_FALSE(engine.contains(QStringLiteral("script-src")));
    EXPECT_FALSE(engine.contains(QStringLiteral("connect-src")));
    EXPECT_TRUE(engine.contains(QStringLiteral("form-action 'none'")));
    // The Retry pages: their button's handler only, and their own /retry.
    const QByteArray handler = "this.disabled=true;document.retry.submit();";
    EXPECT_TRUE(retry.contains(
        QStringLiteral("script-src 'unsafe-hashes' 'sha256-%1';")
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(handler, QCryptographicHash::Sha256).toBase64()))));
    EXPECT_TRUE(retry.contains(QStringLiteral("form-action 'self' vesk:")));
    EXPECT_FALSE(retry.contains(QStringLiteral("connect-src")));
    // The sign-up form: the service's origins only.
    EXPECT_TRUE(form.contains(QStringLiteral("connect-src https://alerts.example:8443;")));
    EXPECT_TRUE(form.endsWith(QStringLiteral("form-action https://alerts.example:8443")));
    EXPECT_TRUE(CPageSecurityPolicy::Policy(CPageSecurityPolicy::SignUpForm, {})
                    .contains(QStringLiteral("connect-src 'none';")));
}

TEST(LinkSessionHosts, OnlyTheConfiguredHostsWithTheirSchemeGetASession)
{
    const CLinkSessionHosts hosts({"https://alerts.example:8443/vesk/service", "",
                                   "http://www.example.com/home", "not an address",
                                   "https://Book.Example.com/flight?x=1"});
    const std::pair<const char*, bool> cases[] = {
        {"https://alerts.example:8443/vesk/landing?id=1", true},
        {"https://ALERTS.example/other?id=1", true},
        {"http://alerts.example:8443/vesk/landing?id=1", false},
        {"https://book.example.com/hotel?y=2", true},
        {"http://www.example.com/offers?id=7", true},
        {"https://www.example.com/offers?id=7", false},
        {"https://evil.example.net/x?y=1", false},
        {"https://alerts.example.evil.net/x?y=1", false},
        {"https://evil.example.net/?u=https://alerts.example:8443/", false},
        {"http://--foo/?x=1", false},
        {"", false},
        {"vesk://headlines/page/1", false},
    };
    for (const auto& [url, carries] : cases)
        EXPECT_EQ(hosts.Carries(QString::fromLatin1(url)), carries) << url;
}

TEST(ExternalBrowser, AddressesGoIntoTheLogOnOneShortLine)
{
    EXPECT_EQ(CExternalBrowser::Printable(QString()), QStringLiteral("(empty)"));
    EXPECT_EQ(CExternalBrowser::Printable(QStringLiteral("http://a/\r\n01/01/2027 - Note")),
              QStringLiteral("http://a/??01/01/2027 - Note"));
    const QString longOne = CExternalBrowser::Printable(QString(1000, QLatin1Char('a')));
    EXPECT_EQ(longOne, QString(300, QLatin1Char('a')) + QStringLiteral("..."));
}

} // namespace
} // namespace vesk::test
