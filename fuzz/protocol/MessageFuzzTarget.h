#pragma once

// Runs one input through a request message's parse step, exactly as a
// response body that arrived in a file. Every failure the parse may report
// is an exception the engine catches; anything else (a crash, a leak, a
// sanitizer report) is a finding.

#include "config/CConfiguration.h"
#include "fuzz/FuzzSandbox.h"
#include "protocol/CXercesPlatform.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Leaks of the XML library itself (3.2.4): the content-model nodes of a
// malformed element declaration, and a few bytes of every document that
// names an external DTD. Fuzzing is about this program's memory. The first
// is only recognised with full stacks: run libFuzzer with leak detection
// under ASAN_OPTIONS=fast_unwind_on_malloc=0 (slow), or with -detect_leaks=0
// and replay the corpus that way afterwards.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:xercesc_3_2::DTDScanner::scanChildren\n"
           "leak:xercesc_3_2::XMLScanner::scanProlog\n"
           "leak:xercesc_3_2::IGXMLScanner::scanDocTypeDecl\n";
}

namespace vesk::fuzz
{

template <class Message> class CFuzzedMessage : public Message
{
public:
    using Message::Message;
    using Message::ParseFile;
};

inline std::string InputFile()
{
    static const std::string name =
        std::filesystem::path(common::CConfiguration::Instance().Paths().GetMessagesFilename())
            .parent_path()
            .string() +
        "/fuzz-input.xml";
    return name;
}

inline void InitializeMessageFuzzing()
{
    EnterSandbox();
    // Keeps the XML library up between inputs.
    static const common::CXercesPlatform platform;
    (void)InputFile();
}

template <class Message, class... Args>
int FuzzMessage(const std::uint8_t* data, std::size_t size, Args... args)
{
    {
        std::FILE* file = std::fopen(InputFile().c_str(), "wb");
        if (file == nullptr)
            std::abort();
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    try
    {
        CFuzzedMessage<Message> message(args...);
        message.ParseFile(InputFile());
        // A second read of the same document gives the same answer.
        if (message.ParseRetrieveMessage() != message.ParseRetrieveMessage())
            std::abort();
    }
    catch (...)
    {
    }
    if (std::filesystem::exists(InputFile()))
        std::abort();
    return 0;
}

} // namespace vesk::fuzz
