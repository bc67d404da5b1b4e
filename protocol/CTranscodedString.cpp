#include "protocol/CTranscodedString.h"

#include <xercesc/util/XMLString.hpp>

namespace vesk::common
{

CTranscodedString::CTranscodedString(const XMLCh* text)
{
    if (text != nullptr)
        m_text = xercesc::XMLString::transcode(text);
}

CTranscodedString::~CTranscodedString()
{
    if (m_text != nullptr)
        xercesc::XMLString::release(&m_text);
}

} // namespace vesk::common
