#include "protocol/CSafeEntityResolver.h"

#include "diagnostics/CVeskLogger.h"
#include "protocol/CTranscodedString.h"

#include <memory>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

namespace vesk::common
{
namespace
{
const XMLByte kNoBytes[1] = {0};
const XMLCh kNoName[1] = {0};
} // namespace

xercesc::InputSource* CSafeEntityResolver::resolveEntity(xercesc::XMLResourceIdentifier* resource)
{
    const XMLCh* systemId = resource != nullptr ? resource->getSystemId() : nullptr;
    if (m_resolved++ == 0)
    {
        const CTranscodedString name(systemId);
        CVeskLogger("vesk::common::CSafeEntityResolver::resolveEntity", SeverityWarning)
            .LogEvent("External reference not loaded: %s", name.c_str());
    }
    auto input = std::make_unique<xercesc::MemBufInputSource>(
        kNoBytes, 0, systemId != nullptr ? systemId : kNoName, false);
    return input.release();
}

} // namespace vesk::common
