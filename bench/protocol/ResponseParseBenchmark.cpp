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
#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "config/CConfiguration.h"
#include "diagnostics/CVeskException.h"
#include "protocol/CHeadlinesUpdatesRequestMessage.h"
#include "protocol/CResponseLimits.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using vesk::common::CConfiguration;
using vesk::common::CResponseLimits;
using vesk::common::SResponseLimits;

std::string g_folder;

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

using MakeDocument = std::string (*)(long long);

SResponseLimits Lifted()
{
    SResponseLimits limits;
    limits.maxAttributesPerElement = 1u << 30;
    limits.maxDepth = 1u << 30;
    limits.maxElements = 1u << 30;
    return limits;
}

// Parses the document of the benchmark's size once per iteration, under the
// default limits or with them lifted; the file is written outside the timed
// part.
void Parse(benchmark::State& state, MakeDocument make, bool lifted)
{
    CResponseLimits::SetForTesting(lifted ? Lifted() : SResponseLimits());
    const std::string document = make(state.range(0));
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
} // namespace

BENCHMARK_CAPTURE(Parse, Attributes, WithAttributes, false)
    ->RangeMultiplier(2)
    ->Range(8, 255)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(Parse, Depth, WithDepth, false)
    ->RangeMultiplier(2)
    ->Range(8, 255)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(Parse, RefusedAttributes, WithAttributes, false)
    ->RangeMultiplier(4)
    ->Range(1024, 262144)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(Parse, RefusedDepth, WithDepth, false)
    ->RangeMultiplier(4)
    ->Range(1024, 262144)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(Parse, UncheckedAttributes, WithAttributes, true)
    ->RangeMultiplier(2)
    ->Range(1024, 16384)
    ->Complexity();
BENCHMARK_CAPTURE(Parse, UncheckedDepth, WithDepth, true)
    ->RangeMultiplier(2)
    ->Range(1024, 16384)
    ->Complexity();

int main(int argc, char** argv)
{
    g_folder = vesk::bench::PrepareBenchFolder("vesk-bench");
    (void)CConfiguration::Instance();
    return vesk::bench::RunBenchmarksIn(g_folder, argc, argv);
}
