#include "CClientTestApp.h"

#include "config/CStringTable.h"
#include "text/CClientStrings.h"
#include "text/CTranslation.h"
#include "tray/CNotificationBody.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vesk::test
{
namespace
{
using vesk::client::CClientStrings;
using vesk::client::CNotificationBody;
using vesk::client::CTranslation;
using vesk::common::CStringTable;

QProcessEnvironment Environment(std::initializer_list<std::pair<const char*, const char*>> vars)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : vars)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

TEST(Translation, TheOptionThenLanguageThenTheLocaleChooseAShippedLanguage)
{
    const struct
    {
        const char* option;
        QProcessEnvironment environment;
        const char* language;
    } cases[] = {
        {"", Environment({}), "en"},
        {"", Environment({{"LANG", "de_DE.UTF-8"}}), "de"},
        {"", Environment({{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_CA.UTF-8"}}), "fr"},
        {"", Environment({{"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "de_AT@euro"}}), "de"},
        {"", Environment({{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "es:fr:de"}}), "fr"},
        {"", Environment({{"LANGUAGE", "fr"}}), "fr"},
        // LANGUAGE does not count under the C locale; nor do unshipped ones.
        {"", Environment({{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}), "en"},
        {"", Environment({{"LANG", "es_ES.UTF-8"}, {"LANGUAGE", "it"}}), "en"},
        {"fr", Environment({{"LANG", "de_DE.UTF-8"}}), "fr"},
        {"DE", Environment({}), "de"},
        {"es", Environment({{"LANG", "de_DE.UTF-8"}}), "en"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        SCOPED_TRACE(c.environment.toStringList().join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(CTranslation::Choose(QString::fromLatin1(c.option), c.environment).toStdString(),
                  c.language);
    }
}

// Installs a language with the program folder of the build (which carries
// the engine library's language files) and goes back to English after.
class TranslationInstall : public testing::Test
{
protected:
    void TearDown() override { Install("en"); }
    static void Install(const char* language)
    {
        CTranslation::Install(QString::fromLatin1(language),
                              QStringLiteral(VESK_BINARY_DIR "/bin"));
    }
    static QString CancelText()
    {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    }
};

TEST_F(TranslationInstall, EachLanguageReachesTheClientQtTheEngineAndTheLocale)
{
    CClientTestApp::Ensure();
    const struct
    {
        const char* language;
        const char* ready;
        const char* cancel;
        const char* retry;
        const char* number;
    } cases[] = {
        {"de", "Bereit", "Abbrechen", "Erneut versuchen", "1.234,5"},
        {"fr", "Pr\xC3\xAAt", "Annuler", "R&#233;essayer",
         "1\xE2\x80\xAF"
         "234,5"},
        {"en", "Ready", "Cancel", "Retry", "1,234.5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        Install(c.language);
        EXPECT_EQ(CTranslation::Current().toStdString(), c.language);
        EXPECT_EQ(CClientStrings::Get(CClientStrings::Ready).toStdString(), c.ready);
        EXPECT_EQ(CancelText().toStdString(), c.cancel);
        EXPECT_EQ(CStringTable::UserHtml(210), c.retry);
        EXPECT_EQ(QLocale().toString(1234.5, 'f', 1).toStdString(), c.number);
        // Program texts never change.
        EXPECT_EQ(CStringTable::Get(200), "installForm");
    }
}

TEST_F(TranslationInstall, TheNotificationBodyReadsAsSentencesInEachLanguage)
{
    CClientTestApp::Ensure();
    const struct
    {
        const char* language;
        const char* oneMore;
        const char* threeMore;
        const char* thousandMore;
    } cases[] = {
        {"en", "And 1 more.", "And 3 more.", "And 1,200 more."},
        {"de", "Und 1 weitere.", "Und 3 weitere.", "Und 1.200 weitere."},
        {"fr", "Et 1 autre.", "Et 3 autres.",
         "Et 1\xE2\x80\xAF"
         "200 autres."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.language);
        Install(c.language);
        const auto body = [](std::size_t count)
        {
            std::vector<std::string> texts(count, "Seats");
            texts[0] = "Book by Sunday.";
            texts[1] = "Gate change: B12.";
            return CNotificationBody::Build(texts).toStdString();
        };
        const std::string named = "Book by Sunday.\nGate change: B12.\n";
        EXPECT_EQ(body(3), named + c.oneMore);
        EXPECT_EQ(body(5), named + c.threeMore);
        EXPECT_EQ(body(1202), named + c.thousandMore);
        EXPECT_EQ(body(2), "Book by Sunday.\nGate change: B12.");
    }
}

TEST_F(TranslationInstall, TheEngineLanguageFilesCoverEveryUserText)
{
    CClientTestApp::Ensure();
    for (const char* language : {"de", "fr"})
    {
        SCOPED_TRACE(language);
        Install(language);
        for (int id = 0; id < 1000; ++id)
        {
            if (!CStringTable::IsUserText(id))
                continue;
            EXPECT_NE(CStringTable::UserHtml(id), CStringTable::Get(id)) << id;
        }
    }
}
} // namespace
} // namespace vesk::test
