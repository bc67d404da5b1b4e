// Rates of CAesCipher in ECB mode with a 16-byte key and block (the headline
// files' cipher), deciphering and enciphering one call per buffer, at the
// sizes `openssl speed` uses, beside what `openssl speed -evp aes-128-ecb`
// (and its -decrypt) reports on this machine, as MB/s and as a ratio.
//
//   vesk_cipher_bench [--seconds S] [--portable]
//
// --portable measures the cipher's own tables instead of OpenSSL.
#include "config/CAesCipher.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using vesk::common::CAesCipher;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kSizes[] = {16, 64, 256, 1024, 8192, 16384};

// Bytes per second of one direction at one call size.
double Rate(CAesCipher& cipher, bool decrypt, std::size_t size, double seconds)
{
    std::vector<char> in(size, 'x');
    std::vector<char> out(size);
    std::size_t calls = 0;
    const Clock::time_point start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Clock::time_point now = start;
    while (now < end)
    {
        for (int i = 0; i < 256; ++i)
        {
            if (decrypt)
                cipher.Decrypt(in.data(), out.data(), size, CAesCipher::ECB);
            else
                cipher.Encrypt(in.data(), out.data(), size, CAesCipher::ECB);
        }
        calls += 256;
        now = Clock::now();
        in[0] = out[0];
    }
    return static_cast<double>(calls * size) / std::chrono::duration<double>(now - start).count();
}

// openssl speed's figures (bytes per second by size); empty when the
// command is not there.
std::map<std::size_t, double> OpenSslSpeed(bool decrypt, double seconds)
{
    std::map<std::size_t, double> rates;
    const std::string command = "openssl speed -evp aes-128-ecb " +
                                std::string(decrypt ? "-decrypt " : "") + "-seconds " +
                                std::to_string(static_cast<int>(seconds + 0.5)) + " 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return rates;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr)
    {
        if (std::strncmp(line, "AES-128-ECB", 11) != 0 &&
            std::strncmp(line, "aes-128-ecb", 11) != 0)
            continue;
        std::istringstream fields(line + 11);
        for (const std::size_t size : kSizes)
        {
            double thousands = 0;
            if (!(fields >> thousands))
                break;
            fields.ignore(1); // the "k"
            rates[size] = thousands * 1000.0;
        }
    }
    return rates;
}
} // namespace

int main(int argc, char** argv)
{
    double seconds = 1.0;
    bool portable = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--portable") == 0)
            portable = true;
    }
    CAesCipher::AllowOpenSsl(!portable);
    char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CAesCipher cipher;
    cipher.MakeKey(key, nullptr, 16, 16);
    std::printf("CAesCipher AES-128-ECB on %s; OpenSSL figures from openssl speed -evp "
                "aes-128-ecb\n",
                cipher.UsesOpenSsl() ? "OpenSSL" : "its own tables");

    for (const bool decrypt : {true, false})
    {
        const std::map<std::size_t, double> openssl = OpenSslSpeed(decrypt, seconds);
        std::printf("\n%-9s %8s %12s %12s %8s\n", decrypt ? "decipher" : "encipher", "bytes",
                    "vesk MB/s", "openssl MB/s", "ratio");
        for (const std::size_t size : kSizes)
        {
            const double ours = Rate(cipher, decrypt, size, seconds / 2);
            const auto theirs = openssl.find(size);
            if (theirs == openssl.end())
                std::printf("%-9s %8zu %12.0f %12s %8s\n", "", size, ours / 1e6, "-", "-");
            else
                std::printf("%-9s %8zu %12.0f %12.0f %7.2fx\n", "", size, ours / 1e6,
                            theirs->second / 1e6, ours / theirs->second);
        }
    }
    return 0;
}
