#pragma once

#include "alert-service/CHeadlineEntry.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::service
{

// The service's other pages: notices and error pages, the page behind a
// headline's link and the service's own front page.
class CServicePages
{
public:
    static std::string Maintenance();
    static std::string ServiceError(int status);
    static std::string LinkExpired();
    static std::string NotFound();
    static std::string BadRequest(std::string_view message);
    // The page a headline links to; the entry's texts are shown as they are
    // written in the catalogue (they may hold markup).
    static std::string Landing(const std::optional<CHeadlineEntry>& entry, std::string_view id);
    static std::string Index(std::string_view serviceBase, size_t headlines, size_t registrations);
};

} // namespace vesk::service
