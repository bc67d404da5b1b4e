#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace vesk::service
{

// The service's TLS identity: a certificate and its private key.
class CCertificate
{
public:
    // A new self-signed certificate for the loopback service: a P-256 key,
    // common name "localhost", subject alternative names IP:127.0.0.1 and
    // DNS:localhost, valid from an hour ago for a year. Being its own
    // issuer, the certificate is also the CA bundle clients trust.
    static CCertificate Generate();
    // Reads PEM files; keyPath "" reads the key from the certificate file.
    // Throws std::runtime_error when either is unreadable or they do not
    // belong together.
    static CCertificate Load(const std::string& certPath, const std::string& keyPath);

    X509* Certificate() const { return m_certificate.get(); }
    EVP_PKEY* Key() const { return m_key.get(); }

    std::string CertificatePem() const;
    std::string KeyPem() const;
    // Writes the certificate PEM (owner may write, everyone may read).
    void WriteCertificatePem(const std::string& path) const;

private:
    struct X509Free
    {
        void operator()(X509* certificate) const { X509_free(certificate); }
    };
    struct KeyFree
    {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };

    CCertificate(std::unique_ptr<X509, X509Free> certificate,
                 std::unique_ptr<EVP_PKEY, KeyFree> key);

    std::unique_ptr<X509, X509Free> m_certificate;
    std::unique_ptr<EVP_PKEY, KeyFree> m_key;
};

} // namespace vesk::service
