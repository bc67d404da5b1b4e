#include "protocol/CResponseFileWriter.h"

#include "diagnostics/CFileSystem.h"
#include "diagnostics/CVeskException.h"
#include "diagnostics/CVeskLogger.h"
#include "protocol/CServiceAgentBase.h"

#include <utility>

namespace vesk::common
{
namespace
{
constexpr const char* kRetrieve = "vesk::common::CServiceAgentBase::Retrieve";
}

CResponseFileWriter::CResponseFileWriter(CServiceAgentBase& agent, std::string resource,
                                         std::uint64_t maxBytes)
    : m_agent(agent), m_resource(std::move(resource)), m_maxBytes(maxBytes)
{
}

CResponseFileWriter::~CResponseFileWriter() = default;

void CResponseFileWriter::Write(const char* data, std::size_t size)
{
    if (size > m_maxBytes - m_written)
        throw CVeskException("The response passed the limit of %llu bytes: transfer stopped",
                             static_cast<unsigned long long>(m_maxBytes));
    m_written += size;
    if (!m_file)
        Create();
    m_file->Write(data, 1, static_cast<unsigned long>(size));
}

void CResponseFileWriter::Create()
{
    std::string name = m_agent.BuildFilename(m_resource.c_str());
    if (name.empty())
    {
        CVeskException e("BuildFilename(\"%s\") returned an empty string", m_resource.c_str());
        CVeskLogger(kRetrieve, SeverityError).LogEvent(e);
        throw e;
    }
    m_fileName = std::move(name);
    m_file = std::make_unique<CVeskFile>(m_fileName.c_str(), true, true);
}

std::string CResponseFileWriter::Finish()
{
    m_file.reset();
    return m_fileName;
}

void CResponseFileWriter::Discard() noexcept
{
    m_file.reset();
    if (!m_fileName.empty())
        CFileSystem::RemoveFile(m_fileName);
    m_fileName.clear();
}

} // namespace vesk::common
