#include "alert-service/CCertificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vesk::service
{
namespace
{
struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

struct BigNumberFree
{
    void operator()(BIGNUM* number) const { BN_free(number); }
};

struct ExtensionFree
{
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};

[[noreturn]] void Fail(const std::string& what)
{
    const unsigned long code = ERR_get_error();
    char reason[256] = "";
    if (code != 0)
        ERR_error_string_n(code, reason, sizeof reason);
    ERR_clear_error();
    throw std::runtime_error(what + (code != 0 ? std::string(": ") + reason : std::string()));
}

void AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtensionFree> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    if (!extension || X509_add_ext(certificate, extension.get(), -1) != 1)
        Fail(std::string("cannot add the certificate extension ") + value);
}

void SetSerialNumber(X509* certificate)
{
    std::unique_ptr<BIGNUM, BigNumberFree> serial(BN_new());
    if (!serial || BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1 ||
        BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) == nullptr)
        Fail("cannot choose a certificate serial number");
}

void SetSubject(X509* certificate)
{
    X509_NAME* name = X509_get_subject_name(certificate);
    const auto add = [name](const char* field, const char* value)
    {
        if (X509_NAME_add_entry_by_txt(name, field, MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>(value), -1, -1,
                                       0) != 1)
            Fail("cannot name the certificate");
    };
    add("O", "VESK! reference alert service");
    add("CN", "localhost");
    if (X509_set_issuer_name(certificate, name) != 1)
        Fail("cannot name the certificate's issuer");
}

BioPtr OpenFile(const std::string& path)
{
    BioPtr bio(BIO_new_file(path.c_str(), "r"));
    if (!bio)
        Fail(path + ": cannot be read");
    return bio;
}

std::string BioText(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(size));
}
} // namespace

CCertificate::CCertificate(std::unique_ptr<X509, X509Free> certificate,
                           std::unique_ptr<EVP_PKEY, KeyFree> key)
    : m_certificate(std::move(certificate)), m_key(std::move(key))
{
}

CCertificate CCertificate::Generate()
{
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    if (!key)
        Fail("cannot generate a key");
    std::unique_ptr<X509, X509Free> certificate(X509_new());
    if (!certificate || X509_set_version(certificate.get(), 2) != 1)
        Fail("cannot create a certificate");
    SetSerialNumber(certificate.get());
    constexpr long kHour = 3600;
    constexpr long kYear = 365L * 24 * kHour;
    if (X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -kHour) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kYear) == nullptr ||
        X509_set_pubkey(certificate.get(), key.get()) != 1)
        Fail("cannot fill in the certificate");
    SetSubject(certificate.get());
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(certificate.get(), NID_subject_key_identifier, "hash");
    AddExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (X509_sign(certificate.get(), key.get(), EVP_sha256()) == 0)
        Fail("cannot sign the certificate");
    return CCertificate(std::move(certificate), std::move(key));
}

CCertificate CCertificate::Load(const std::string& certPath, const std::string& keyPath)
{
    BioPtr certBio = OpenFile(certPath);
    std::unique_ptr<X509, X509Free> certificate(
        PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    if (!certificate)
        Fail(certPath + ": no PEM certificate");
    const std::string keyFile = keyPath.empty() ? certPath : keyPath;
    BioPtr keyBio = OpenFile(keyFile);
    std::unique_ptr<EVP_PKEY, KeyFree> key(
        PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    if (!key)
        Fail(keyFile + ": no PEM private key");
    if (X509_check_private_key(certificate.get(), key.get()) != 1)
        Fail(keyFile + ": the key does not belong to " + certPath);
    return CCertificate(std::move(certificate), std::move(key));
}

std::string CCertificate::CertificatePem() const
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), m_certificate.get()) != 1)
        Fail("cannot write the certificate");
    return BioText(bio.get());
}

std::string CCertificate::KeyPem() const
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), m_key.get(), nullptr, nullptr, 0, nullptr,
                                         nullptr) != 1)
        Fail("cannot write the key");
    return BioText(bio.get());
}

void CCertificate::WriteCertificatePem(const std::string& path) const
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << CertificatePem();
        if (!out.flush())
            throw std::runtime_error(path + ": cannot be written");
    }
    std::filesystem::rename(temporary, path);
}

} // namespace vesk::service
