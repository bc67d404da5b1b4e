#pragma once

#include "protocol/support/CTestCertificate.h"

#include <string>

namespace vesk::test
{

// The certificates of a test process, made once in the program folder:
// Trusted() (for 127.0.0.1 and localhost) and LocalhostOnly() (for the name
// localhost alone) are in the CA bundle that "Vesk.ini" names, relative to
// the program folder; Untrusted() is in no bundle. Call Instance() before the
// first CConfiguration::Instance(); it rewrites "Vesk.ini" with the default
// settings, extraIni and the bundle.
class CTestTrust
{
public:
    static const CTestTrust& Instance(const std::string& extraIni = "");

    const CTestCertificate& Trusted() const { return m_trusted; }
    const CTestCertificate& LocalhostOnly() const { return m_localhostOnly; }
    const CTestCertificate& Untrusted() const { return m_untrusted; }
    // The bundle's name as "Vesk.ini" gives it.
    static const char* BundleName() { return "certificates/bundle.pem"; }

private:
    explicit CTestTrust(const std::string& folder);

    CTestCertificate m_trusted;
    CTestCertificate m_localhostOnly;
    CTestCertificate m_untrusted;
};

} // namespace vesk::test
