#pragma once

#include "protocol/CServiceAgentBase.h"

#include <string>
#include <vector>

namespace vesk::test
{

// A service agent that names one fixed file and remembers what it was asked.
class CTestAgent : public vesk::common::CServiceAgentBase
{
public:
    explicit CTestAgent(std::string fileName)
        : CServiceAgentBase(false), m_fileName(std::move(fileName))
    {
    }

    std::string BuildFilename(const char* resource) override
    {
        m_resources.emplace_back(resource);
        return m_fileName;
    }

    const std::vector<std::string>& Resources() const { return m_resources; }

private:
    std::string m_fileName;
    std::vector<std::string> m_resources;
};

} // namespace vesk::test
