#pragma once

#include "VeskExport.h"
#include "config/CAesCipher.h"
#include "config/CIniFile.h"

#include <string>

namespace vesk::common
{

// An INI file whose values may be stored AES-128-ECB enciphered as
// upper-case hexadecimal.
class VESK_EXPORT CEncryptedIniFile : public CIniFile
{
public:
    using CIniFile::CIniFile;

    // Keys the cipher with MixKeyStrings(first, second), zero-filled to 16
    // bytes when shorter.
    void SetKey(const std::string& first, const std::string& second);

    // Throws a std::exception when decrypting a value that is not a whole
    // number of 16-byte blocks (or when no key was set).
    std::string ReadValue(const std::string& section, const std::string& key, bool decrypt) const;
    // A stored text deciphered, as ReadValue does it ("" for ""); throws
    // as ReadValue does.
    std::string Decipher(const std::string& text) const;
    // False when the value was not stored (logged).
    bool WriteValue(const std::string& section, const std::string& key, const std::string& value,
                    bool encrypt);
    // The text WriteValue stores for value (for a batch of SetValues).
    std::string StoredForm(const std::string& value, bool encrypt);

private:
    mutable CAesCipher m_cipher;
};

} // namespace vesk::common
