#pragma once

#include "VeskExport.h"
#include "headlines/CHeadlines.h"
#include "protocol/CHeadlinesResponseReader.h"
#include "protocol/CRequestMessageBase.h"

#include <memory>
#include <string>

namespace vesk::common
{

// Submits the filled-in sign-up form and receives the installation
// identifier, its checksum, a welcome page address and first headlines, or a
// page to show instead (an error page or the form again).
class VESK_EXPORT CInstallConfirmRequestMessage : public CRequestMessageBase
{
public:
    // resource: the form's target path (replaces the service path when not
    // empty); postData: the form's body; headers: the request headers. The
    // body's values are the user's own and are masked in the log.
    CInstallConfirmRequestMessage(const std::string& resource, const std::string& postData,
                                  const std::string& headers);

    // installConfirmResponse: a non-zero status gives 500 + status; every
    // element of the response is read.
    int ParseRetrieveMessage() override;

    std::string GetInstallationID() const { return m_installationID; }
    std::string GetChecksum() const { return m_checksum; }
    std::string GetHtml() const { return m_html; }
    std::string GetWelcomeUrl() const { return m_welcomeUrl; }
    // No element of the response carries an error message: always empty.
    std::string GetLMAReturnedErrMsg() const { return m_errorMessage; }
    bool HasErrorPageEmbeded() const { return m_hasErrorPage; }
    bool HasRegisterFormEmbeded() const { return m_hasRegisterForm; }

    // Writes the headlines of the response to the headlines file.
    void SaveHeadlines();

    const CHeadlines& GetHeadlines() const { return m_headlines; }

protected:
    // Read as a stream, by the reader of every answer that carries
    // headlines.
    void ParseInto(const std::string& name,
                   std::chrono::steady_clock::time_point deadline) override;

private:
    void ReadElement(CHeadlinesResponseReader::SItem& item, int& result);

    std::string m_installationID;
    std::string m_checksum;
    CHeadlines m_headlines;
    std::string m_html;
    std::string m_welcomeUrl;
    std::string m_errorMessage;
    bool m_hasErrorPage = false;
    bool m_hasRegisterForm = false;
    // What the last parse read; null before a parse and after a failed one.
    std::unique_ptr<CHeadlinesResponseReader> m_response;
};

} // namespace vesk::common
