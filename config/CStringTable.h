#pragma once

#include "VeskExport.h"

#include <cstddef>
#include <string>

namespace vesk::common
{

// The library's fixed texts by number: folder and file names, server action
// names, default web links and messages. The texts a user reads (the status
// pages' sentences and button, the empty-page text) can be replaced by a
// language file; every other text never changes with the language.
class VESK_EXPORT CStringTable
{
public:
    // The English text with that number; the empty text for an unknown
    // number.
    static const std::string& Get(int id);

    // Whether the text with that number is one a user reads.
    static bool IsUserText(int id);

    // The user text with that number, ready to be placed into an HTML page
    // or attribute value: the loaded language's text (with & < > " escaped
    // and every character beyond ASCII written as a character reference),
    // else the English text as it stands. Get(id) for any other number.
    static std::string UserHtml(int id);

    // Reads "<programFolder>/lang/<language>.txt" (UTF-8, lines of
    // "<number> = <text>", "#" starts a comment line) and makes its user
    // texts the ones UserHtml returns; "en", an empty or malformed language
    // name and a missing file leave the English texts. A language with a
    // region ("de_AT") falls back to its base file ("de.txt"). Lines with an
    // unknown or non-user number, bad UTF-8 or no "=" are skipped and logged.
    // Returns how many texts were taken. Safe to call while pages are built.
    static std::size_t LoadLanguage(const std::string& programFolder, const std::string& language);
};

} // namespace vesk::common
