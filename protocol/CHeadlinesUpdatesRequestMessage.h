#pragma once

#include "VeskExport.h"
#include "headlines/CHeadlines.h"
#include "protocol/CHeadlinesResponseReader.h"
#include "protocol/CRequestMessageBase.h"

#include <memory>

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

protected:
    // The answer can be large: it is read as a stream into what the reading
    // needs, without a document tree.
    void ParseInto(const std::string& name,
                   std::chrono::steady_clock::time_point deadline) override;

private:
    friend class CHeadlinesUpdatesRequestMessageTestPeer;

    // Whether the program folder can be written: a folder "Temp" is made and
    // removed, then a file "Temp.txt" made and removed.
    bool CanModifyProgramFiles() const;

    CHeadlines m_headlines;
    // What the last parse read; null before a parse and after a failed one.
    std::unique_ptr<CHeadlinesResponseReader> m_response;
};

} // namespace vesk::common
