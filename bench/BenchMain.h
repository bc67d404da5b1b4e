#pragma once

// The main of a benchmark program that runs in its own temporary folder.

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace vesk::bench
{

// Runs the registered benchmarks, then removes the folder.
inline int RunBenchmarksIn(const std::string& folder, int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int status = 1;
    if (!benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        status = 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}

} // namespace vesk::bench
