#include "headlines/CHeadlinesDataMapper.h"

#include "diagnostics/CVeskLogger.h"
#include "headlines/CHeadline.h"

#include <iterator>
#include <utility>

namespace vesk::common
{
namespace
{
using Setter = bool (CHeadline::*)(std::string_view);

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
    try
    {
        return ReadWithinLimits(headline);
    }
    catch (const CReadLimitException&)
    {
        --m_recordNumber;
        m_limitReached = true;
        return false;
    }
}

bool CHeadlinesDataMapper::ReadWithinLimits(CHeadline& headline)
{
    for (;;)
    {
        if (m_recordNumber >= m_recordLimit)
        {
            m_limitReached = !AtEnd();
            return false;
        }
        ++m_recordNumber;
        const std::string_view id = ReadString(false);
        if (id.empty())
        {
            --m_recordNumber;
            return false;
        }

        // The whole record is read before its fields are judged, so that
        // the next record starts where it should.
        CHeadline record;
        bool accepted = record.SetID(id);
        std::string_view texts[std::size(kSetters)];
        ReadStrings(texts, std::size(texts));
        for (std::size_t i = 0; i < std::size(kSetters); ++i)
            accepted = accepted && (record.*kSetters[i])(texts[i]);
        if (accepted)
        {
            record.SetCurrentState();
            headline = std::move(record);
            return true;
        }
        CVeskLogger(kReadName).LogEvent("Unable to read headline %s", record.GetID().c_str());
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
