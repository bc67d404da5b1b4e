#pragma once

#include "alert-service/CFault.h"
#include "alert-service/CServiceResponse.h"

#include <optional>
#include <string_view>

namespace vesk::service
{

// Turns a fault into what goes on the wire.
class CFaultApplier
{
public:
    // The answer for faults that replace the exchange altogether (HTTP
    // status, redirect, empty body): the request is then not processed.
    static std::optional<CServiceResponse> Preempt(const CFault& fault,
                                                   std::string_view serviceBase);
    // Spoils a prepared answer (slow, stalled, truncated, malformed, wrong
    // root); other faults leave it as it is.
    static void Spoil(const CFault& fault, CServiceResponse& response);
    // Grows a prepared answer past what a real one holds (padding, nesting,
    // attributes, headlines).
    static void Grow(const CFault& fault, CServiceResponse& response);

    static std::string DropRootEndTag(std::string_view xml);
    // The document with content placed just before the root's end tag.
    static std::string InsertBeforeRootEnd(std::string_view xml, std::string_view content);
    static std::string RenameRoot(std::string_view xml, std::string_view root);
};

} // namespace vesk::service
