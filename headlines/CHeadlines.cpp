#include "headlines/CHeadlines.h"

#include "config/CConfiguration.h"
#include "diagnostics/CDamagedFile.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CTemporaryFile.h"
#include "diagnostics/CTimeZoneSnapshot.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"
#include "headlines/CHeadlinesDataMapper.h"
#include "headlines/CHeadlinesFileLock.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace vesk::common
{
namespace
{
constexpr const char* kLoadName = "vesk::common::CHeadlines::Load";
constexpr const char* kSaveName = "vesk::common::CHeadlines::Save";

// What made a load stop early: the text is empty for a sound file.
struct SDamage
{
    std::string what;
    unsigned long record = 0; // 0: the file could not be opened
    unsigned long offset = 0;
};

// Appends the records of the file to headlines, up to the first damaged one
// or to the limits; limited says whether more of the file was left.
SDamage ReadRecords(const std::string& fileName, CHeadlines::HeadlineList& headlines, bool& limited)
{
    SDamage damage;
    try
    {
        CHeadlinesDataMapper mapper(fileName, false);
        mapper.SetRecordLimit(CHeadlines::MaxRecords);
        mapper.SetReadLimit(CHeadlines::MaxFileBytes());
        try
        {
            for (;;)
            {
                auto headline = std::make_unique<CHeadline>();
                if (!mapper.Read(*headline))
                    break;
                headlines.push_back(std::move(headline));
            }
        }
        catch (const CDamagedFieldException& e)
        {
            damage = {e.what(), mapper.GetRecordNumber(), mapper.GetFieldOffset()};
        }
        limited = mapper.LimitReached();
    }
    catch (const CVeskException& e)
    {
        // Something other than a file in its place is damage too; any other
        // failure to open or read (no permission, an I/O error) may pass and
        // is the caller's to report.
        struct stat info;
        if (::lstat(fileName.c_str(), &info) != 0 || S_ISREG(info.st_mode))
            throw;
        damage = {e.what(), 0, 0};
    }
    return damage;
}

// One record in the log for a damaged file, which is then moved out of the
// way for what was read of it to be written in its place.
void SetDamagedFileAside(const std::string& fileName, const SDamage& damage, std::size_t kept)
{
    std::string problem;
    const std::string aside = CDamagedFile::MoveAside(fileName, problem);
    const std::string where = damage.record == 0
                                  ? std::string("cannot be read")
                                  : "is damaged at record " + std::to_string(damage.record) +
                                        ", byte offset " + std::to_string(damage.offset);
    const std::string after =
        aside.empty() ? "it could not be moved aside: " + problem
                      : "the file was moved to \"" + aside + "\"; they are saved in its place";
    CVeskLogger(kLoadName).LogEvent(
        "Headlines file \"%s\" %s: %s; %zu headlines read before it are kept and %s",
        fileName.c_str(), where.c_str(), damage.what.c_str(), kept, after.c_str());
}

void LogLimited(const std::string& fileName, std::size_t kept)
{
    CVeskLogger(kLoadName, SeverityWarning)
        .LogEvent("Headlines file \"%s\" holds more than %zu headlines or %llu bytes, more than "
                  "one answer of the service brings: the %zu headlines read are kept, the rest "
                  "is dropped and the file is written again with them",
                  fileName.c_str(), CHeadlines::MaxRecords,
                  static_cast<unsigned long long>(CHeadlines::MaxFileBytes()), kept);
}

void WriteAll(const std::string& fileName, const CHeadlines::HeadlineList& headlines)
{
    CHeadlinesDataMapper mapper(fileName, true);
    for (const auto& headline : headlines)
        mapper.Write(*headline);
    mapper.Flush();
}

[[noreturn]] void ThrowLogged(const std::string& message)
{
    const CVeskException e(message);
    CVeskLogger(kSaveName).LogEvent(e);
    throw e;
}
} // namespace

CHeadlines::CHeadlines() = default;

CHeadlines::~CHeadlines() = default;

CHeadlines::CHeadlines(CHeadlines&& other) noexcept
{
    swap(other);
}

CHeadlines& CHeadlines::operator=(CHeadlines&& other) noexcept
{
    CHeadlines moved(std::move(other));
    swap(moved);
    return *this;
}

std::string CHeadlines::GetFilename() const
{
    return CConfiguration::Instance().Paths().GetHeadlinesFilename();
}

std::uint64_t CHeadlines::MaxFileBytes()
{
    const std::uint64_t configured = CConfiguration::Instance().GetMaxResponseSize();
    return configured == 0 ? DefaultMaxFileBytes : std::max(configured, LeastMaxFileBytes);
}

void CHeadlines::Load()
{
    const std::string fileName = GetFilename();
    // The zone is read once for all the date-times of the file.
    const CTimeZoneSnapshot zone;
    HeadlineList read;
    {
        const CHeadlinesFileLock lock(fileName);
        bool limited = false;
        const SDamage damage = ReadRecords(fileName, read, limited);
        if (!damage.what.empty())
            SetDamagedFileAside(fileName, damage, read.size());
        else if (limited)
            LogLimited(fileName, read.size());
        // What was read is saved at once, so that the next start finds it
        // in a sound file; a failure is logged and the list stays.
        if (!damage.what.empty() || limited)
        {
            try
            {
                ReplaceLocked(fileName, read);
            }
            catch (const std::exception&)
            {
            }
        }
    }
    CHeadlines loaded;
    for (auto& headline : read)
        if (headline->IsDisplayable())
            loaded.Append(std::move(headline));
    swap(loaded);
}

void CHeadlines::Save() const
{
    const std::string fileName = GetFilename();
    const CTimeZoneSnapshot zone;
    const CHeadlinesFileLock lock(fileName);
    ReplaceLocked(fileName, m_headlines);
}

void CHeadlines::ReplaceLocked(const std::string& fileName, const HeadlineList& headlines)
{
    // A temporary file of its own, locked while it lives, so that the sweep
    // of crash leftovers at start never takes it for one.
    CTemporaryFile temporary;
    const std::string pattern = fileName + ".tmpXXXXXX";
    if (const int error = temporary.Create(pattern))
        ThrowLogged("mkstemp(\"" + pattern + "\") failed: " + std::strerror(error));
    try
    {
        WriteAll(temporary.GetName(), headlines);
    }
    catch (...)
    {
        temporary.Remove();
        throw;
    }
    if (const int error = CFileSystem::RenameFile(temporary.GetName(), fileName))
    {
        const std::string message = "rename(\"" + temporary.GetName() + "\", \"" + fileName +
                                    "\") failed: " + std::strerror(error);
        temporary.Remove();
        ThrowLogged(message);
    }
    temporary.Release();
    // Without this a power loss could leave the name without the new file.
    const std::string folder = CFileSystem::ParentFolder(fileName);
    if (const int error = CFileSystem::SyncFolder(folder))
        ThrowLogged("fsync(\"" + folder + "\") failed: " + std::strerror(error));
}

bool CHeadlines::Contains(const std::string& id) const
{
    return m_byID.count(id) != 0;
}

CHeadline* CHeadlines::GetHeadline(const std::string& id) const
{
    const auto found = m_byID.find(id);
    return found == m_byID.end() ? nullptr : found->second.first;
}

bool CHeadlines::IsSharedID(const std::string& id) const
{
    const auto found = m_byID.find(id);
    return found != m_byID.end() && found->second.shared;
}

void CHeadlines::Append(std::unique_ptr<CHeadline> headline)
{
    if (!headline)
        return;
    m_headlines.push_back(std::move(headline));
    Index(m_headlines.back().get());
}

void CHeadlines::Clear()
{
    m_byID.clear();
    m_headlines.clear();
}

void CHeadlines::swap(CHeadlines& other) noexcept
{
    m_headlines.swap(other.m_headlines);
    m_byID.swap(other.m_byID);
}

void CHeadlines::Arrange(const std::vector<std::size_t>& order)
{
    HeadlineList arranged;
    arranged.reserve(m_headlines.size());
    for (const std::size_t at : order)
        arranged.push_back(std::move(m_headlines[at]));
    m_headlines.swap(arranged);
    Reindex();
}

void CHeadlines::Index(CHeadline* headline)
{
    // The first headline with an ID stays the one found.
    const auto [entry, added] = m_byID.try_emplace(headline->GetID(), SByID{headline});
    if (!added)
        entry->second.shared = true;
}

void CHeadlines::Reindex()
{
    // The IDs are the same after a reordering; only which headline comes
    // first may change. Walking backwards leaves the first one in place.
    for (auto it = m_headlines.rbegin(); it != m_headlines.rend(); ++it)
        m_byID.find((*it)->GetID())->second.first = it->get();
}

} // namespace vesk::common
