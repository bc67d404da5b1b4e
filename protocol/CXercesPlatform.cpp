#include "protocol/CXercesPlatform.h"

#include <mutex>
#include <xercesc/util/PlatformUtils.hpp>

namespace vesk::common
{
namespace
{
std::mutex& PlatformMutex()
{
    static std::mutex mutex;
    return mutex;
}
} // namespace

CXercesPlatform::CXercesPlatform()
{
    const std::lock_guard<std::mutex> lock(PlatformMutex());
    xercesc::XMLPlatformUtils::Initialize();
}

CXercesPlatform::~CXercesPlatform()
{
    const std::lock_guard<std::mutex> lock(PlatformMutex());
    xercesc::XMLPlatformUtils::Terminate();
}

} // namespace vesk::common
