#include "headlines/CHeadlinesDataMapper.h"

#include "diagnostics/CVeskLogger.h"
#include "headlines/CHeadline.h"

#include <utility>

namespace vesk::common
{
namespace
{
using Setter = bool (CHeadline::*)(const std::string&);

// Fields 2 to 13 of a record, in file order.
constexpr Setter kSetters[] = {
    &CHeadline::SetType,
    &CHeadline::SetPriority,
    &CHeadline::SetActivationText,
    &CHeadline::SetActivationUrl,
    &CHeadline::SetActiveFeature,
    &CHeadline::SetActivationNewDateTime,
    &CHeadline::SetActivationOldDateTime,
    &CHeadline::SetExpirationText,
    &CHeadline::SetExpirationUrl,
    &CHeadline::SetExpiredFeature,
    &CHeadline::SetExpirationDateTime,
    &CHeadline::SetDeactivationDateTime,
};

constexpr const char* kReadName = "vesk::common::CHeadlinesDataMapper::Read";
} // namespace

CHeadlinesDataMapper::CHeadlinesDataMapper(std::string fileName, bool forWriting)
    : CEncryptedStringFile(fileName, forWriting)
{
}

CHeadlinesDataMapper::CHeadlinesDataMapper(std::string fileName, bool forWriting,
                                           const std::string& keyText)
    : CEncryptedStringFile(fileName, forWriting, keyText)
{
}

bool CHeadlinesDataMapper::Read(CHeadline& headline)
{
    for (;;)
    {
        ++m_recordNumber;
        const std::string id = ReadString(false);
        if (id.empty())
        {
            --m_recordNumber;
            return false;
        }

        // After a rejected field the rest of the record is still read, so
        // that the next record starts where it should.
        CHeadline read;
        bool accepted = read.SetID(id);
        for (const Setter setter : kSetters)
        {
            const std::string text = ReadString(true);
            accepted = accepted && (read.*setter)(text);
        }
        if (accepted)
        {
            read.SetCurrentState();
            headline.swap(read);
            return true;
        }
        CVeskLogger(kReadName).LogEvent("Unable to read headline %s", id.c_str());
    }
}

void CHeadlinesDataMapper::Write(const CHeadline& headline)
{
    WriteString(headline.GetID());
    WriteString(headline.GetType());
    WriteString(headline.GetPriorityAsText());
    WriteString(headline.GetActivationText());
    WriteString(headline.GetActivationUrl());
    WriteString(headline.GetActivationFeaturedFlagAsText());
    WriteString(headline.GetActivationNewDateTimeAsText());
    WriteString(headline.GetActivationOldDateTimeAsText());
    WriteString(headline.GetExpirationText());
    WriteString(headline.GetExpirationUrl());
    WriteString(headline.GetExpirationFeaturedFlagAsText());
    WriteString(headline.GetExpirationDateTimeAsText());
    WriteString(headline.GetDeactivationDateTimeAsText());
}

} // namespace vesk::common
