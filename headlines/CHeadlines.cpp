#include "headlines/CHeadlines.h"

#include "config/CConfiguration.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"
#include "headlines/CHeadlinesDataMapper.h"
#include "headlines/CHeadlinesFileLock.h"
#include "headlines/CTimeZoneSnapshot.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vesk::common
{
namespace
{
// The sibling a new file is written to before it replaces the old one.
std::string TemporaryFilename(const std::string& fileName)
{
    return fileName + ".tmp";
}

void WriteAll(const std::string& fileName, const CHeadlines& headlines)
{
    CHeadlinesDataMapper mapper(fileName, true);
    for (const auto& headline : headlines)
        mapper.Write(*headline);
    mapper.Flush();
}

void Rename(const std::string& from, const std::string& to)
{
    const int error = CFileSystem::RenameFile(from, to);
    if (error == 0)
        return;
    const CVeskException e("rename(\"%s\", \"%s\") failed: %s", from.c_str(), to.c_str(),
                           std::strerror(error));
    CVeskLogger("vesk::common::CHeadlines::Save").LogEvent(e);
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
    return CConfiguration::Instance().GetHeadlinesFilename();
}

void CHeadlines::Load()
{
    const std::string fileName = GetFilename();
    // The zone is read once for all the date-times of the file.
    const CTimeZoneSnapshot zone;
    CHeadlines loaded;
    {
        const CHeadlinesFileLock lock(fileName);
        CHeadlinesDataMapper mapper(fileName, false);
        for (;;)
        {
            auto headline = std::make_unique<CHeadline>();
            if (!mapper.Read(*headline))
                break;
            if (headline->IsDisplayable())
                loaded.Append(std::move(headline));
        }
    }
    swap(loaded);
}

void CHeadlines::Save() const
{
    const std::string fileName = GetFilename();
    const std::string temporary = TemporaryFilename(fileName);
    const CTimeZoneSnapshot zone;
    const CHeadlinesFileLock lock(fileName);
    try
    {
        WriteAll(temporary, *this);
        Rename(temporary, fileName);
    }
    catch (...)
    {
        CFileSystem::RemoveFile(temporary);
        throw;
    }
}

bool CHeadlines::Contains(const std::string& id) const
{
    return m_firstByID.find(id) != m_firstByID.end();
}

CHeadline* CHeadlines::GetHeadline(const std::string& id) const
{
    const auto it = m_firstByID.find(id);
    return it == m_firstByID.end() ? nullptr : it->second;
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
    m_firstByID.clear();
    m_sharedIDs.clear();
    m_headlines.clear();
}

void CHeadlines::swap(CHeadlines& other) noexcept
{
    m_headlines.swap(other.m_headlines);
    m_firstByID.swap(other.m_firstByID);
    m_sharedIDs.swap(other.m_sharedIDs);
}

void CHeadlines::SortStable(BeforeFunction before)
{
    std::stable_sort(
        m_headlines.begin(), m_headlines.end(),
        [before](const std::unique_ptr<CHeadline>& left, const std::unique_ptr<CHeadline>& right)
        { return before(left.get(), right.get()); });
    Reindex();
}

void CHeadlines::Index(CHeadline* headline)
{
    // The first headline with an ID stays the one found.
    if (!m_firstByID.try_emplace(headline->GetID(), headline).second)
        m_sharedIDs.insert(headline->GetID());
}

void CHeadlines::Reindex()
{
    // The IDs are the same after a reordering; only which headline comes
    // first may change, and only for an ID that several headlines share.
    // Walking backwards leaves the first one in place.
    if (m_sharedIDs.empty())
        return;
    for (auto it = m_headlines.rbegin(); it != m_headlines.rend(); ++it)
        if (m_sharedIDs.count((*it)->GetID()) != 0)
            m_firstByID[(*it)->GetID()] = it->get();
}

} // namespace vesk::common
