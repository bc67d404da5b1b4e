#include "protocol/support/CTestTrust.h"

#include "support/CTestEnvironment.h"

#include <filesystem>

namespace vesk::test
{
namespace
{
std::string MakeFolder()
{
    const std::string folder = CTestEnvironment::ProgramDir() + "/certificates";
    std::filesystem::create_directories(folder);
    return folder;
}
} // namespace

const CTestTrust& CTestTrust::Instance(const std::string& extraIni)
{
    static const CTestTrust trust = [&]
    {
        CTestTrust made(MakeFolder());
        CTestEnvironment::WriteProgramIni(CTestEnvironment::DefaultProgramIni() +
                                          "CA Bundle=" + BundleName() + "\n" + extraIni);
        return made;
    }();
    return trust;
}

CTestTrust::CTestTrust(const std::string& folder)
    : m_trusted(folder, "trusted"), m_localhostOnly(folder, "localhost-only", "DNS:localhost"),
      m_untrusted(folder, "untrusted")
{
    CTestEnvironment::WriteFile(CTestEnvironment::ProgramDir() + "/" + BundleName(),
                                CTestEnvironment::ReadFile(m_trusted.CertificatePath()) +
                                    CTestEnvironment::ReadFile(m_localhostOnly.CertificatePath()));
}

} // namespace vesk::test
