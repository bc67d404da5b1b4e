#pragma once

#include <string>

namespace vesk::test
{

// A fresh self-signed certificate and its key, written as PEM files into a
// folder. The certificate is its own CA, so a bundle holding it trusts it.
class CTestCertificate
{
public:
    // subjectAltNames in OpenSSL's form, e.g. "IP:127.0.0.1,DNS:localhost".
    CTestCertificate(const std::string& folder, const std::string& name,
                     const std::string& subjectAltNames = "IP:127.0.0.1,DNS:localhost");

    const std::string& CertificatePath() const { return m_certificatePath; }
    const std::string& KeyPath() const { return m_keyPath; }

private:
    std::string m_certificatePath;
    std::string m_keyPath;
};

} // namespace vesk::test
