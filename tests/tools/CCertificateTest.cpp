// The service's TLS identity: the generated certificate, the CA bundle it
// writes, and certificates given to it.

#include "tools/CServiceFixture.h"

#include "alert-service/CCertificate.h"
#include "support/CTestEnvironment.h"

#include <gmock/gmock.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace vesk::test
{
namespace
{
struct StoreFree
{
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct StoreContextFree
{
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};

// Verifies the certificate against the CA file for one host name or address.
bool VerifiesFor(X509* certificate, const std::string& caPath, const std::string& host)
{
    std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
    if (X509_STORE_load_file(store.get(), caPath.c_str()) != 1)
        return false;
    std::unique_ptr<X509_STORE_CTX, StoreContextFree> context(X509_STORE_CTX_new());
    X509_STORE_CTX_init(context.get(), store.get(), certificate, nullptr);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1)
        X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
    return X509_verify_cert(context.get()) == 1;
}

using CertificateTest = CServiceFixture;

TEST_F(CertificateTest, GeneratedCertificateVerifiesAgainstTheWrittenCaForLoopbackNames)
{
    const std::string pem = CTestEnvironment::ReadFile(m_caPath);
    EXPECT_EQ(Service().CertificatePem(), pem);
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    std::unique_ptr<X509, decltype(&X509_free)> certificate(
        PEM_read_bio_X509(bio, nullptr, nullptr, nullptr), &X509_free);
    BIO_free(bio);
    ASSERT_TRUE(certificate);

    EXPECT_TRUE(VerifiesFor(certificate.get(), m_caPath, "127.0.0.1"));
    EXPECT_TRUE(VerifiesFor(certificate.get(), m_caPath, "localhost"));
    EXPECT_FALSE(VerifiesFor(certificate.get(), m_caPath, "127.0.0.2"));
    EXPECT_FALSE(VerifiesFor(certificate.get(), m_caPath, "example.com"));
    const std::string other = m_dir + "/other.pem";
    service::CCertificate::Generate().WriteCertificatePem(other);
    EXPECT_FALSE(VerifiesFor(certificate.get(), other, "127.0.0.1")) << "another certificate";
}

TEST_F(CertificateTest, ClientsVerifyTheServiceOnlyWithItsCaBundle)
{
    for (const char* host : {"127.0.0.1", "localhost"})
    {
        SCOPED_TRACE(host);
        httplib::SSLClient trusting(host, Service().Port());
        trusting.set_ca_cert_path(m_caPath.c_str());
        trusting.enable_server_certificate_verification(true);
        const httplib::Result ok = trusting.Get("/");
        ASSERT_TRUE(ok) << httplib::to_string(ok.error());
        EXPECT_EQ(200, ok->status);

        httplib::SSLClient stranger(host, Service().Port());
        stranger.enable_server_certificate_verification(true);
        const httplib::Result refused = stranger.Get("/");
        EXPECT_FALSE(refused);
        EXPECT_EQ(httplib::Error::SSLServerVerification, refused.error());
    }
}

TEST_F(CertificateTest, AGivenCertificateAndKeyAreServed)
{
    const service::CCertificate given = service::CCertificate::Generate();
    const std::string cert = m_dir + "/given.pem";
    const std::string key = m_dir + "/given.key";
    CTestEnvironment::WriteFile(cert, given.CertificatePem());
    CTestEnvironment::WriteFile(key, given.KeyPem());
    CTestEnvironment::WriteFile(m_dir + "/both.pem", given.CertificatePem() + given.KeyPem());

    for (const auto& [certPath, keyPath] :
         {std::pair{cert, key}, std::pair{m_dir + "/both.pem", std::string()}})
    {
        service::CServiceOptions options = Options();
        options.certificatePath = certPath;
        options.keyPath = keyPath;
        Restart(options);
        EXPECT_EQ(given.CertificatePem(), Service().CertificatePem());
        EXPECT_EQ(given.CertificatePem(), CTestEnvironment::ReadFile(m_caPath));
        EXPECT_EQ(200, Get("/")->status);
    }

    const std::string strangerKey = m_dir + "/stranger.key";
    CTestEnvironment::WriteFile(strangerKey, service::CCertificate::Generate().KeyPem());
    EXPECT_THROW(service::CCertificate::Load(cert, strangerKey), std::runtime_error);
    EXPECT_THROW(service::CCertificate::Load(m_dir + "/missing.pem", ""), std::runtime_error);
}

} // namespace
} // namespace vesk::test
