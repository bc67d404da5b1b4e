#include "config/CIniFile.h"

#include "diagnostics/CFileLock.h"
#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskLogger.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace vesk::common
{
namespace
{
constexpr std::size_t MaxValueLength = 255;
constexpr const char* Blanks = " \t";
constexpr const char* Utf8ByteOrderMark = "\xEF\xBB\xBF";
// How long a writer waits for another process's write to finish.
constexpr std::chrono::seconds kLockWait{10};

// Serialises the read-modify-write of SetValue between threads, so that two
// setters writing different keys at once both survive.
std::mutex& WriteMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// A byte that no line of a settings file holds: NUL and the other control
// characters, except the tab and the two line ends.
bool IsControlByte(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

bool HoldsControlBytes(const std::string& text)
{
    for (const char c : text)
        if (IsControlByte(static_cast<unsigned char>(c)))
            return true;
    return false;
}

bool HoldsControlBytesOutsideValues(const std::string& contents);

CIniFile::SSnapshot Snapshot(const std::string& fileName)
{
    CIniFile::SSnapshot snapshot;
    int error = 0;
    switch (
        CFileSystem::ReadRegularFile(fileName, CIniFile::MaxFileBytes, snapshot.contents, error))
    {
    case CFileSystem::ReadResult::Read:
    case CFileSystem::ReadResult::Missing:
        if (HoldsControlBytesOutsideValues(snapshot.contents))
        {
            snapshot.state = CIniFile::State::NotText;
            snapshot.problem = "it holds bytes that no settings text holds";
        }
        break;
    case CFileSystem::ReadResult::TooLarge:
        snapshot.state = CIniFile::State::TooLarge;
        snapshot.problem = "it is larger than " + std::to_string(CIniFile::MaxFileBytes) +
                           " bytes, which no settings file reaches";
        break;
    case CFileSystem::ReadResult::NotRegular:
        snapshot.state = CIniFile::State::Unreadable;
        snapshot.problem = "it is not a regular file";
        break;
    case CFileSystem::ReadResult::Failed:
        snapshot.state = CIniFile::State::Unreadable;
        snapshot.problem = std::strerror(error);
        break;
    }
    return snapshot;
}

// The whole file; "" when it does not exist; nothing when it cannot be read
// whole (a write must then leave it alone).
std::optional<std::string> ReadContents(const std::string& fileName)
{
    CIniFile::SSnapshot snapshot = Snapshot(fileName);
    if (snapshot.state == CIniFile::State::Unreadable ||
        snapshot.state == CIniFile::State::TooLarge)
        return std::nullopt;
    return std::move(snapshot.contents);
}

enum class LineKind
{
    Blank,
    Comment,
    Section,
    Key,
    Other,
};

enum class LineEnd
{
    None, // a last line without one
    Lf,
    Cr, // a last line ending in a lone carriage return
    CrLf,
};

const char* EndText(LineEnd end)
{
    switch (end)
    {
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::CrLf:
        return "\r\n";
    default:
        return "";
    }
}

struct Line
{
    std::string text; // without its line end
    LineEnd end = LineEnd::None;
    LineKind kind = LineKind::Other;
    std::string name;           // section or key name, trimmed
    std::size_t valueStart = 0; // key lines: where the value begins
};

void Classify(Line& line, bool firstLine)
{
    std::size_t start = 0;
    if (firstLine && line.text.compare(0, 3, Utf8ByteOrderMark) == 0)
        start = 3;
    start = line.text.find_first_not_of(Blanks, start);
    if (start == std::string::npos)
    {
        line.kind = LineKind::Blank;
        return;
    }
    const char lead = line.text[start];
    if (lead == ';')
    {
        line.kind = LineKind::Comment;
        return;
    }
    if (lead == '[')
    {
        // A header without its "]" still opens the section it names.
        const std::size_t close = line.text.find(']', start + 1);
        const std::size_t end = close == std::string::npos ? line.text.size() : close;
        line.kind = LineKind::Section;
        line.name = Trim(line.text.substr(start + 1, end - start - 1));
        return;
    }
    const std::size_t equals = line.text.find('=', start);
    if (equals == std::string::npos)
    {
        line.kind = LineKind::Other;
        return;
    }
    line.kind = LineKind::Key;
    line.name = Trim(line.text.substr(start, equals - start));
    const std::size_t value = line.text.find_first_not_of(Blanks, equals + 1);
    line.valueStart = value == std::string::npos ? line.text.size() : value;
}

std::vector<Line> SplitLines(const std::string& contents)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < contents.size())
    {
        const std::size_t newline = contents.find('\n', begin);
        Line line;
        if (newline == std::string::npos)
        {
            line.text = contents.substr(begin);
            begin = contents.size();
        }
        else
        {
            line.text = contents.substr(begin, newline - begin);
            line.end = LineEnd::Lf;
            begin = newline + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r')
        {
            line.text.pop_back();
            line.end = line.end == LineEnd::Lf ? LineEnd::CrLf : LineEnd::Cr;
        }
        Classify(line, lines.empty());
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string JoinLines(const std::vector<Line>& lines)
{
    std::string contents;
    for (const Line& line : lines)
    {
        contents += line.text;
        contents += EndText(line.end);
    }
    return contents;
}

// The line end new lines get: the file's own, LF for a new file.
LineEnd NewLineEnd(const std::vector<Line>& lines)
{
    for (const Line& line : lines)
        if (line.end != LineEnd::None)
            return line.end == LineEnd::Lf ? LineEnd::Lf : LineEnd::CrLf;
    return LineEnd::Lf;
}

// Where one key stands in a file. Sections of the same name are searched in
// order and the first line of the key wins, for reading and for writing.
struct Location
{
    std::optional<std::size_t> key;
    std::optional<std::size_t> section;     // header of the first matching section
    std::optional<std::size_t> lastContent; // its last line that is neither blank nor comment
};

Location Find(const std::vector<Line>& lines, const std::string& section, const std::string& key)
{
    Location found;
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        if (line.kind == LineKind::Section)
        {
            inSection = EqualsIgnoringCase(line.name, section);
            inFirstSection = inSection && !found.section;
            if (inFirstSection)
                found.section = i;
        }
        if (!inSection)
            continue;
        if (inFirstSection && line.kind != LineKind::Blank && line.kind != LineKind::Comment)
            found.lastContent = i;
        if (line.kind == LineKind::Key && EqualsIgnoringCase(line.name, key))
        {
            found.key = i;
            return found;
        }
    }
    return found;
}

Line MakeLine(std::string text, LineEnd end)
{
    Line line;
    line.text = std::move(text);
    line.end = end;
    // Classified like a line read, so that the next key of a batch finds it.
    Classify(line, false);
    return line;
}

void InsertKey(std::vector<Line>& lines, const Location& where, const std::string& section,
               const std::string& key, const std::string& text)
{
    const LineEnd end = NewLineEnd(lines);
    std::size_t position = lines.size();
    if (where.lastContent)
        position = *where.lastContent + 1;
    // A last line without a proper line end gets one before anything follows it.
    if (position > 0 &&
        (lines[position - 1].end == LineEnd::None || lines[position - 1].end == LineEnd::Cr))
        lines[position - 1].end = end;

    std::vector<Line> added;
    if (!where.section)
        added.push_back(MakeLine("[" + section + "]", end));
    added.push_back(MakeLine(key + "=" + text, end));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position), added.begin(), added.end());
}

// Random bytes are caught by their control bytes; those inside a value are
// damage to that value only, which its reader judges.
bool HoldsControlBytesOutsideValues(const std::string& contents)
{
    if (!HoldsControlBytes(contents))
        return false;
    for (const Line& line : SplitLines(contents))
    {
        const std::size_t end = line.kind == LineKind::Key ? line.text.find('=') : line.text.size();
        if (HoldsControlBytes(line.text.substr(0, end)))
            return true;
    }
    return false;
}

// Line ends, and the control bytes that no value is stored with.
bool BreaksLine(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos || HoldsControlBytes(text);
}

// Names and values that the line format cannot hold are refused rather than
// written in a form that would read back as something else.
bool CanStore(const std::string& section, const std::string& key, const std::string& text)
{
    if (section.empty() || key.empty())
        return false;
    if (BreaksLine(section) || BreaksLine(key) || BreaksLine(text))
        return false;
    if (section.find(']') != std::string::npos || key.find('=') != std::string::npos)
        return false;
    return key.front() != ';' && key.front() != '[';
}
} // namespace

CIniFile::SSnapshot CIniFile::ReadSnapshot() const
{
    return Snapshot(m_fileName);
}

std::string CIniFile::GetValue(const std::string& section, const std::string& key) const
{
    const std::optional<std::string> contents = ReadContents(m_fileName);
    return contents ? ValueIn(*contents, section, key) : std::string();
}

std::string CIniFile::ValueIn(const std::string& contents, const std::string& section,
                              const std::string& key)
{
    const std::string sectionName = Trim(section);
    const std::string keyName = Trim(key);
    if (sectionName.empty() || keyName.empty())
        return {};
    const std::vector<Line> lines = SplitLines(contents);
    const Location where = Find(lines, sectionName, keyName);
    if (!where.key)
        return {};
    const Line& line = lines[*where.key];
    return Trim(line.text.substr(line.valueStart)).substr(0, MaxValueLength);
}

bool CIniFile::SetValue(const std::string& section, const std::string& key, const std::string& text)
{
    return SetValues({{section, key, text}});
}

bool CIniFile::SetValues(const std::vector<SValue>& values)
{
    return Change(values, false);
}

bool CIniFile::ResetUnchanged(const std::vector<SValue>& expected)
{
    return Change(expected, true);
}

bool CIniFile::Change(const std::vector<SValue>& values, bool onlyWhereUnchanged)
{
    CVeskLogger log("vesk::common::CIniFile::SetValues");
    if (m_fileName.empty())
    {
        log.LogEvent("Could not save settings: no settings file is known");
        return false;
    }
    for (const SValue& value : values)
    {
        // A reset stores "", whatever the text it expects.
        if (!CanStore(Trim(value.section), Trim(value.key),
                      onlyWhereUnchanged ? std::string() : value.text))
        {
            log.LogEvent("Could not save \"%s\"/\"%s\" in \"%s\": it cannot be stored as one "
                         "line",
                         value.section.c_str(), value.key.c_str(), m_fileName.c_str());
            return false;
        }
    }

    const std::lock_guard<std::mutex> lock(WriteMutex());
    const CFileLock fileLock(m_fileName, kLockWait);
    if (!fileLock.IsHeld())
    {
        log.LogEvent("Could not save settings in \"%s\": %s", m_fileName.c_str(),
                     fileLock.GetProblem().c_str());
        return false;
    }
    const SSnapshot snapshot = Snapshot(m_fileName);
    if (snapshot.state == State::Unreadable || snapshot.state == State::TooLarge)
    {
        log.LogEvent("Could not save settings in \"%s\": the file cannot be read: %s",
                     m_fileName.c_str(), snapshot.problem.c_str());
        return false;
    }
    const std::optional<std::string> contents = snapshot.contents;
    std::vector<Line> lines = SplitLines(*contents);
    for (const SValue& value : values)
    {
        const std::string sectionName = Trim(value.section);
        const std::string keyName = Trim(value.key);
        const Location where = Find(lines, sectionName, keyName);
        if (onlyWhereUnchanged)
        {
            if (where.key && ValueIn(*contents, sectionName, keyName) == value.text)
            {
                Line& line = lines[*where.key];
                line.text.resize(line.valueStart);
            }
        }
        else if (where.key)
        {
            Line& line = lines[*where.key];
            line.text = line.text.substr(0, line.valueStart) + value.text;
        }
        else
        {
            InsertKey(lines, where, sectionName, keyName, value.text);
        }
    }
    std::string problem;
    if (CFileSystem::ReplaceFileContents(m_fileName, JoinLines(lines), 0600, problem) != 0)
    {
        log.LogEvent("Could not save settings in \"%s\": %s", m_fileName.c_str(), problem.c_str());
        return false;
    }
    return true;
}

} // namespace vesk::common
