#include "protocol/support/CTestCertificate.h"

#include <cstdio>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace vesk::test
{
namespace
{
struct KeyDeleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what + " failed");
}

void AddExtension(X509* certificate, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    Require(extension != nullptr, "X509V3_EXT_conf_nid");
    const int added = X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
    Require(added == 1, "X509_add_ext");
}

std::unique_ptr<X509, CertificateDeleter> MakeCertificate(EVP_PKEY* key, const std::string& name,
                                                          const std::string& subjectAltNames)
{
    static long serial = 1;
    std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    Require(certificate != nullptr, "X509_new");
    X509* x = certificate.get();
    Require(X509_set_version(x, 2) == 1, "X509_set_version");
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 7 * 24 * 3600);
    Require(X509_set_pubkey(x, key) == 1, "X509_set_pubkey");
    X509_NAME* subject = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
    Require(X509_set_issuer_name(x, subject) == 1, "X509_set_issuer_name");
    AddExtension(x, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(x, NID_key_usage, "critical,keyCertSign,digitalSignature");
    AddExtension(x, NID_subject_key_identifier, "hash");
    AddExtension(x, NID_subject_alt_name, subjectAltNames);
    Require(X509_sign(x, key, EVP_sha256()) > 0, "X509_sign");
    return certificate;
}

std::unique_ptr<FILE, FileCloser> OpenForWriting(const std::string& path)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "w"));
    Require(file != nullptr, "fopen");
    return file;
}
} // namespace

CTestCertificate::CTestCertificate(const std::string& folder, const std::string& name,
                                   const std::string& subjectAltNames)
    : m_certificatePath(folder + "/" + name + ".crt"), m_keyPath(folder + "/" + name + ".key")
{
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "EVP_EC_gen");
    auto certificate = MakeCertificate(key.get(), name, subjectAltNames);
    Require(PEM_write_PrivateKey(OpenForWriting(m_keyPath).get(), key.get(), nullptr, nullptr, 0,
                                 nullptr, nullptr) == 1,
            "PEM_write_PrivateKey");
    Require(PEM_write_X509(OpenForWriting(m_certificatePath).get(), certificate.get()) == 1,
            "PEM_write_X509");
}

} // namespace vesk::test
