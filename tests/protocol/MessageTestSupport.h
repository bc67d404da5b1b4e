#pragma once

#include "config/CConfiguration.h"
#include "support/CTestEnvironment.h"

#include <filesystem>
#include <string>

namespace vesk::test
{

// The folder of the messages file, where responses are received.
inline std::string ResponseFolder()
{
    return std::filesystem::path(common::CConfiguration::Instance().Paths().GetMessagesFilename())
        .parent_path()
        .string();
}

inline std::string ResponsePath()
{
    return ResponseFolder() + "/response-under-test.xml";
}

inline std::string Fixture(const std::string& name)
{
    return CTestEnvironment::ReadFile(std::string(VESK_TEST_DATA_DIR) + "/" + name);
}

inline std::string LogText()
{
    return CTestEnvironment::ReadFile(common::CConfiguration::Instance().Paths().GetLogFilename());
}

// A message whose parse step runs on a response written to a file, as it
// runs after a transfer.
template <class Message> class CParsedMessage : public Message
{
public:
    using Message::GetDocument;
    using Message::Message;

    int ParseText(const std::string& xml) { return ParseTextAt(ResponsePath(), xml); }
    int ParseTextAt(const std::string& path, const std::string& xml)
    {
        CTestEnvironment::WriteFile(path, xml);
        return this->ParseFile(path);
    }
    int ParseFixture(const std::string& name) { return ParseText(Fixture(name)); }
};

} // namespace vesk::test
