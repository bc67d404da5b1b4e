// Time of the get-messages parse step (the check before the parse, the
// parse, the reading of the document) against the attributes of one element
// and against the nesting depth:
//   Attributes/Depth      up to the limits in force: the time grows linearly
//                         (the fitted complexity is printed as O(N)).
//   Refused...            past the limits: the check refuses the document in
//                         time linear in its size, before the parser runs.
//   Unchecked...          the parser alone with the limits lifted, to show
//                         the growth with the square of the count that the
//                         limits keep away.
//
// The program runs in a private temporary folder (HOME, XDG_DATA_HOME and
// the program folder point there), never in the real home.
#include "config/CConfiguration.h"
#include "diagnostics/CVeskException.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CResponseLimits.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using vesk::common::CConfiguration;
using vesk::common::CResponseLimits;
using vesk::common::SResponseLimits;

std::string g_folder;

void PrepareFolder()
{
    char pattern[] = "/tmp/vesk-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        std::abort();
    g_folder = pattern;
    ::setenv("HOME", pattern, 1);
    ::setenv("XDG_DATA_HOME", pattern, 1);
    ::setenv("XDG_CONFIG_HOME", pattern, 1);
    ::setenv("VESK_PROGRAM_DIR", pattern, 1);
    std::ofstream ini(g_folder + "/Vesk.ini");
    ini << "[Configuration]\nMessage URL=https://127.0.0.1:1/svc\n"
           "Registration URL=https://127.0.0.1:1/reg\n";
}

class CBenchMessage : public vesk::common::CHeadlinesUpdatesRequestMessage
{
public:
    using CHeadlinesUpdatesRequestMessage::ParseFile;
};

std::string WithAttributes(long long count)
{
    std::string out = "<getMessagesResponse><status>0</status><wide";
    for (long long i = 1; i <= count; ++i)
        out += " a" + std::to_string(i) + "=\"\"";
    return out + "/></getMessagesResponse>";
}

std::string WithDepth(long long depth)
{
    std::string out = "<getMessagesResponse><status>0</status>";
    for (long long i = 0; i < depth; ++i)
        out += "<n>";
    for (long long i = 0; i < depth; ++i)
        out += "</n>";
    return out + "</getMessagesResponse>";
}

// Parses the document once per iteration; the file is written outside the
// timed part.
void Parse(benchmark::State& state, const std::string& document)
{
    const std::string name = g_folder + "/response.xml";
    CBenchMessage message;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::ofstream(name, std::ios::binary) << document;
        state.ResumeTiming();
        try
        {
            benchmark::DoNotOptimize(message.ParseFile(name));
        }
        catch (const vesk::common::CVeskException&)
        {
        }
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(document.size());
}

void WithLimits(const SResponseLimits& limits)
{
    CResponseLimits::SetForTesting(limits);
}

SResponseLimits Lifted()
{
    SResponseLimits limits;
    limits.maxAttributesPerElement = 1u << 30;
    limits.maxDepth = 1u << 30;
    limits.maxElements = 1u << 30;
    return limits;
}

void Attributes(benchmark::State& state)
{
    WithLimits(SResponseLimits());
    Parse(state, WithAttributes(state.range(0)));
}

void Depth(benchmark::State& state)
{
    WithLimits(SResponseLimits());
    Parse(state, WithDepth(state.range(0)));
}

void RefusedAttributes(benchmark::State& state)
{
    WithLimits(SResponseLimits());
    Parse(state, WithAttributes(state.range(0)));
}

void RefusedDepth(benchmark::State& state)
{
    WithLimits(SResponseLimits());
    Parse(state, WithDepth(state.range(0)));
}

void UncheckedAttributes(benchmark::State& state)
{
    WithLimits(Lifted());
    Parse(state, WithAttributes(state.range(0)));
}

void UncheckedDepth(benchmark::State& state)
{
    WithLimits(Lifted());
    Parse(state, WithDepth(state.range(0)));
}
} // namespace

BENCHMARK(Attributes)->RangeMultiplier(2)->Range(8, 255)->Complexity(benchmark::oN);
BENCHMARK(Depth)->RangeMultiplier(2)->Range(8, 255)->Complexity(benchmark::oN);
BENCHMARK(RefusedAttributes)->RangeMultiplier(4)->Range(1024, 262144)->Complexity(benchmark::oN);
BENCHMARK(RefusedDepth)->RangeMultiplier(4)->Range(1024, 262144)->Complexity(benchmark::oN);
BENCHMARK(UncheckedAttributes)->RangeMultiplier(2)->Range(1024, 16384)->Complexity();
BENCHMARK(UncheckedDepth)->RangeMultiplier(2)->Range(1024, 16384)->Complexity();

int main(int argc, char** argv)
{
    PrepareFolder();
    (void)CConfiguration::Instance();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
