#pragma once

#include "VeskExport.h"

#include <xercesc/util/XMLEntityResolver.hpp>

namespace vesk::common
{

// Answers every external reference of a response (DTD, entity, schema) with
// empty input, so that the parser never opens a file or a connection that a
// response names. The first reference of a parse is logged as a warning.
class VESK_EXPORT CSafeEntityResolver : public xercesc::XMLEntityResolver
{
public:
    CSafeEntityResolver() = default;
    ~CSafeEntityResolver() override = default;

    CSafeEntityResolver(const CSafeEntityResolver&) = delete;
    CSafeEntityResolver& operator=(const CSafeEntityResolver&) = delete;

    // The parser takes ownership of the returned input.
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;

    unsigned GetResolvedCount() const { return m_resolved; }

private:
    unsigned m_resolved = 0;
};

} // namespace vesk::common
