#include "protocol/CBoundedParse.h"

#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskException.h"
#include "protocol/CTransferCancellation.h"
#include "protocol/CXmlLimitScanner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>

namespace vesk::common
{
namespace
{
// The whole file: its size was checked against the body cap first.
std::string ReadFile(const std::string& name, std::uint64_t size)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        CFileSystem::OpenFile(name.c_str(), "rb"), &std::fclose);
    if (!file)
        throw CVeskException("fopen(\"%s\") failed: %s", name.c_str(), std::strerror(errno));
    std::string text(static_cast<std::size_t>(size), '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    return text;
}

// Pieces of markup between two looks at the clock: a piece takes a few
// microseconds, reading the clock a good part of that.
constexpr unsigned kPiecesPerClockLook = 32;

// One piece of markup at a time, so that a cancel or the deadline is seen.
template <class Parser>
void RunProgressively(Parser& parser, const xercesc::InputSource& source,
                      CBoundedParse::Clock::time_point deadline)
{
    xercesc::XMLPScanToken token;
    bool more = parser.parseFirst(source, token);
    for (unsigned pieces = 0; more; ++pieces)
    {
        const bool cancelled = CTransferCancellation::IsCancelled();
        if (cancelled ||
            (pieces % kPiecesPerClockLook == 0 && CBoundedParse::Clock::now() > deadline))
        {
            parser.parseReset(token);
            throw CVeskException(cancelled ? "The parse of the response was cancelled"
                                           : "The parse of the response passed the exchange's "
                                             "deadline");
        }
        more = parser.parseNext(token);
    }
}
} // namespace

void CBoundedParse::CheckFile(const std::string& name, const SResponseLimits& limits)
{
    const long long size = CFileSystem::FileSize(name);
    if (size < 0)
        throw CVeskException("The response file \"%s\" cannot be read", name.c_str());
    if (static_cast<std::uint64_t>(size) > limits.maxBodyBytes)
        throw CVeskException("The response of %lld bytes passes the limit of %llu bytes", size,
                             static_cast<unsigned long long>(limits.maxBodyBytes));
    const std::string passed =
        CXmlLimitScanner::Check(ReadFile(name, static_cast<std::uint64_t>(size)), limits);
    if (!passed.empty())
        throw CVeskException("%s", passed.c_str());
}

void CBoundedParse::Run(xercesc::XercesDOMParser& parser, const xercesc::InputSource& source,
                        Clock::time_point deadline)
{
    RunProgressively(parser, source, deadline);
}

void CBoundedParse::Run(xercesc::SAX2XMLReader& reader, const xercesc::InputSource& source,
                        Clock::time_point deadline)
{
    RunProgressively(reader, source, deadline);
}

} // namespace vesk::common
