#pragma once

#include "VeskExport.h"

#include <string>
#include <xercesc/util/XercesDefs.hpp>

namespace vesk::common
{

// A parser string converted to the local narrow code page, released when
// the object goes. A null input gives the empty string.
class VESK_EXPORT CTranscodedString
{
public:
    explicit CTranscodedString(const XMLCh* text);
    ~CTranscodedString();

    CTranscodedString(const CTranscodedString&) = delete;
    CTranscodedString& operator=(const CTranscodedString&) = delete;

    const char* c_str() const { return m_text != nullptr ? m_text : ""; }
    std::string str() const { return c_str(); }

private:
    char* m_text = nullptr;
};

} // namespace vesk::common
