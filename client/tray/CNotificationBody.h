#pragma once

#include <QString>

#include <string>
#include <vector>

namespace vesk::client
{

// The body of the notification that names new headlines, from their (HTML)
// display texts: what the page shows of the first one or two, each on a
// line of its own and with its own punctuation only, then, when there are
// more, a sentence on a line of its own saying how many ("And 2 more.").
// Each title is cut to TitleLength characters, so the body stays short
// enough for a notification bubble.
class CNotificationBody
{
public:
    static constexpr int TitleLength = 80;
    static constexpr int NamedTitles = 2;

    static QString Build(const std::vector<std::string>& displayTexts);
};

} // namespace vesk::client
