#pragma once

#include "VeskExport.h"
#include "headlines/CHeadlines.h"
#include "protocol/CRequestMessageBase.h"

namespace vesk::common
{

// The regular poll: sends the installation's credentials and writes the
// headlines of the answer to the headlines file.
class VESK_EXPORT CHeadlinesUpdatesRequestMessage : public CRequestMessageBase
{
public:
    CHeadlinesUpdatesRequestMessage();

    // getMessagesResponse: the first character of a status is a digit d; a
    // non-zero d gives 200 + d and ends the reading. Every headlines element
    // read is saved at once.
    int ParseRetrieveMessage() override;

    const CHeadlines& GetHeadlines() const { return m_headlines; }

private:
    friend class CHeadlinesUpdatesRequestMessageTestPeer;

    static bool ReadStatusDigit(const xercesc::DOMNode* element, int& digit);
    void ParseHeadlines(const xercesc::DOMNode* headlinesElement);
    // Whether the program folder can be written: a folder "Temp" is made and
    // removed, then a file "Temp.txt" made and removed.
    bool CanModifyProgramFiles() const;

    CHeadlines m_headlines;
};

} // namespace vesk::common
