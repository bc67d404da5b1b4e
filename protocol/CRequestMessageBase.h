#pragma once

#include "VeskExport.h"
#include "protocol/CInternetAddress.h"
#include "protocol/CMessageServiceAgent.h"
#include "protocol/CResponseLimits.h"
#include "protocol/CXercesPlatform.h"

#include <chrono>
#include <memory>
#include <string>
#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace vesk::common
{

// One exchange with the alert service: the concrete message sets the request
// address; RetrieveMessages runs the transfer into a response file, parses
// it into a DOM document, deletes the file and lets the concrete message read
// the document into its results and a code:
//   0      success, an empty response body, or a document without root
//   4      RETURN_MISSING_DOM: no document, or not the expected root element
//   b + s  the server's non-zero status s, b being the exchange's base
class VESK_EXPORT CRequestMessageBase
{
public:
    static constexpr int RETURN_MISSING_DOM = 4;

    CRequestMessageBase();
    virtual ~CRequestMessageBase();

    CRequestMessageBase(const CRequestMessageBase&) = delete;
    CRequestMessageBase& operator=(const CRequestMessageBase&) = delete;

    // post: POST rather than GET; secure: HTTPS rather than HTTP. Transfer
    // failures, parse failures and answers past the limits of
    // CResponseLimits (body size, deadline, document shape) are thrown;
    // server answers are codes.
    int RetrieveMessages(bool post, bool secure);
    virtual int ParseRetrieveMessage() = 0;

    // The request; null when the catalogue had no address for it.
    const CInternetAddress* GetAddress() const { return m_pAddress.get(); }

protected:
    // What RetrieveMessages does once the response is in a file: checks it
    // against the limits in force, parses it, removes it (also when the
    // check or the parse fails) and returns ParseRetrieveMessage(). The
    // parse gives up when transfers are cancelled or the exchange's
    // deadline (here counted from the call) has passed.
    int ParseFile(const std::string& name);

    const xercesc::DOMDocument* GetDocument() const { return m_pDocument.get(); }

    // The checks every response starts with. Returns the root element to
    // read, or null with `result` set to the code to return: 4 without a
    // document, 0 without a root element, 4 (logged under functionName) for
    // a root of another name.
    const xercesc::DOMElement* FindRoot(const char* rootName, const char* functionName,
                                        int& result) const;
    // The check of the root's name alone (logged as for FindRoot).
    static bool IsExpectedRoot(const char* tagName, const char* rootName, const char* functionName,
                               int& result);
    // Parses the checked response file, giving up as CBoundedParse::Run
    // does; by default into the document.
    virtual void ParseInto(const std::string& name, std::chrono::steady_clock::time_point deadline);

    // The node's name in the local code page ("#text" for text nodes).
    static std::string GetNodeName(const xercesc::DOMNode* node);
    // A status element's value: the first child, when it is a text node,
    // read as a decimal number from its first three characters. False when
    // there is no such text.
    static bool ReadStatus(const xercesc::DOMNode* element, int& status);
    // The same, from that text.
    static int StatusValue(const std::string& text);
    // The first child when it is a text node; false (value untouched)
    // otherwise.
    static bool ReadText(const xercesc::DOMNode* element, std::string& value);
    // The first CDATA section among the children; false (value untouched)
    // when there is none.
    static bool ReadCData(const xercesc::DOMNode* element, std::string& value);

private:
    // First, so that the library is initialised before and terminated after
    // everything else of the message.
    CXercesPlatform m_platform;

protected:
    std::unique_ptr<CInternetAddress> m_pAddress;

private:
    struct CDocumentRelease
    {
        void operator()(xercesc::DOMDocument* document) const;
    };

    std::string RetrieveResponseFile(bool post, bool secure);
    int ParseWithin(const std::string& name, const SResponseLimits& limits,
                    std::chrono::steady_clock::time_point deadline);

    CMessageServiceAgent m_agent;
    std::unique_ptr<xercesc::DOMDocument, CDocumentRelease> m_pDocument;
};

} // namespace vesk::common
