#pragma once

#include "VeskExport.h"
#include "headlines/CEncryptedStringFile.h"
#include "headlines/CHeadline.h"

#include <climits>
#include <string>

namespace vesk::common
{

// Reads and writes headline records: thirteen enciphered text fields per
// headline (ID, type, priority, activation text and URL, feature when active,
// activation-new and activation-old date-times, expiration text and URL,
// feature when expired, expiration and deactivation date-times).
class VESK_EXPORT CHeadlinesDataMapper : public CEncryptedStringFile
{
public:
    CHeadlinesDataMapper(std::string fileName, bool forWriting);
    CHeadlinesDataMapper(std::string fileName, bool forWriting, const std::string& keyText);

    // Reads the next record the headline accepts into headline (with its
    // state computed now); false at the end of the data, or at the record or
    // byte limit (see LimitReached). A record with a rejected field is
    // logged and skipped. A damaged record throws (see ReadString),
    // unlogged.
    bool Read(CHeadline& headline);

    // Reads stop after this many records, accepted or not.
    void SetRecordLimit(unsigned long records) { m_recordLimit = records; }
    // Whether a read stopped at the record or byte limit with more of the
    // file left.
    bool LimitReached() const { return m_limitReached; }
    void Write(const CHeadline& headline);

    // The 1-based number of the record read last or being read.
    unsigned long GetRecordNumber() const { return m_recordNumber; }

private:
    bool ReadWithinLimits(CHeadline& headline);

    unsigned long m_recordNumber = 0;
    unsigned long m_recordLimit = ULONG_MAX;
    bool m_limitReached = false;
};

} // namespace vesk::common
