#pragma once

#include <string_view>

namespace vesk::service
{

// The small administration web page (admin/page.html and admin/page.js,
// built into the program): publish, edit and withdraw headlines and read the
// audit log. It holds no data itself; everything it shows comes from calls
// that carry the administration token.
class CAdminPage
{
public:
    static std::string_view Html();
    static std::string_view Script();
};

} // namespace vesk::service
