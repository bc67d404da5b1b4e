#pragma once

#include "diagnostics/CVeskFile.h"
#include "protocol/win/CVeskHttpFile.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vesk::common
{

class CServiceAgentBase;

// Writes a response body into the file the agent names for the resource.
// The file is made with the first byte, so an empty body leaves none. A body
// that grows past maxBytes fails the write, which stops the transfer.
class CResponseFileWriter : public vesk::win::CVeskHttpFile::IBodySink
{
public:
    CResponseFileWriter(CServiceAgentBase& agent, std::string resource, std::uint64_t maxBytes);
    ~CResponseFileWriter() override;

    void Write(const char* data, std::size_t size) override;
    // Closes the file; its name, or "" when nothing was written.
    std::string Finish();
    // Closes and removes whatever was written.
    void Discard() noexcept;

private:
    void Create();

    CServiceAgentBase& m_agent;
    std::string m_resource;
    std::string m_fileName;
    std::unique_ptr<CVeskFile> m_file;
    std::uint64_t m_maxBytes;
    std::uint64_t m_written = 0;
};

} // namespace vesk::common
