#pragma once

#include "VeskExport.h"
#include "headlines/CHeadline.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesk::common
{

// An owning list of headlines bound to the headlines file ("Headlines.dat").
// Load() and Save() read and write the whole file; lookups by ID give the
// first headline with that ID.
//
// Load() and Save() of one file never overlap, also from different objects
// and threads: both take a lock of that file. Save() replaces the file in one
// step, so a reader (or a crash) never meets a half-written file.
//
// The IDs of listed headlines must not be changed through GetHeadline()'s
// pointer: the lookups are indexed by ID.
class VESK_EXPORT CHeadlines
{
public:
    using HeadlineList = std::vector<std::unique_ptr<CHeadline>>;
    using const_iterator = HeadlineList::const_iterator;

    CHeadlines();
    virtual ~CHeadlines();

    CHeadlines(const CHeadlines&) = delete;
    CHeadlines& operator=(const CHeadlines&) = delete;
    CHeadlines(CHeadlines&& other) noexcept;
    CHeadlines& operator=(CHeadlines&& other) noexcept;

    // As many headlines as one answer of the service may bring, and as many
    // bytes of a file as one answer may have (the cap "Vesk.ini" sets, else
    // the default): a file never holds more unless something else wrote it.
    static constexpr std::size_t MaxRecords = 2'000;
    static constexpr std::uint64_t DefaultMaxFileBytes = std::uint64_t{16} << 20;
    static constexpr std::uint64_t LeastMaxFileBytes = std::uint64_t{64} << 10;
    static std::uint64_t MaxFileBytes();

    // Replaces the list with the records of the file that are displayable
    // now, in file order. A record the headline rejects is logged and
    // skipped. A missing file is created empty. A damaged file (cut inside a
    // record, a field length that cannot be, a folder in its place) keeps
    // the records read before the damage, is logged in one record (file,
    // record number, byte offset, what is wrong) and is moved aside (see
    // CDamagedFile). Of a file larger than the limits above only the
    // records within them are read, with one Warning. Either way the
    // records read (displayable or not) are saved as the file at once, so
    // that the next start finds them. A failure to open or read a regular
    // file (no permission, an I/O error) throws and leaves the list as it
    // was.
    void Load();
    // Rewrites the file with every headline of the list, in list order,
    // through a temporary file renamed over it and a sync of the folder.
    // Any failure is logged and thrown; the previous file then stays.
    void Save() const;

    bool Contains(const std::string& id) const;
    // The first headline whose ID equals id exactly, or null; the list keeps
    // ownership.
    CHeadline* GetHeadline(const std::string& id) const;

    // Adds a headline at the end (null is ignored).
    void Append(std::unique_ptr<CHeadline> headline);
    // Deletes every headline.
    void Clear();

    std::size_t size() const { return m_headlines.size(); }
    bool empty() const { return m_headlines.empty(); }
    const_iterator begin() const { return m_headlines.begin(); }
    const_iterator end() const { return m_headlines.end(); }

    void swap(CHeadlines& other) noexcept;

protected:
    // The file that Load() and Save() use.
    virtual std::string GetFilename() const;

    // Puts the list in the given order: order[i] is the position in the
    // list of the headline that comes i-th (a permutation of the positions).
    void Arrange(const std::vector<std::size_t>& order);
    // Whether more than one headline of the list has this ID.
    bool IsSharedID(const std::string& id) const;

private:
    // Save() of headlines to the file, whose lock the caller holds.
    static void ReplaceLocked(const std::string& fileName, const HeadlineList& headlines);
    void Index(CHeadline* headline);
    void Reindex();

    // What the list holds for one ID: the first headline with it, and
    // whether more than one has it.
    struct SByID
    {
        CHeadline* first = nullptr;
        bool shared = false;
    };

    HeadlineList m_headlines;
    std::unordered_map<std::string, SByID> m_byID;
};

} // namespace vesk::common
