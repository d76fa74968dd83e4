#pragma once

// The number of repetitions a benchmark runs. Header only (see BenchSupport.h).

#include <exception>
#include <string>

namespace DzBench {

// The repetitions the command line gives (--benchmark_repetitions=N), or the benchmark's own
// default when it gives none: a count set on a benchmark overrides the command line's, so a
// benchmark that wants a default of its own sets this one.
inline int repetitionsOr(int argc, char** argv, int fallback)
{
    const std::string flag = "--benchmark_repetitions=";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(flag, 0) == 0) {
            try {
                const int given = std::stoi(argument.substr(flag.size()));
                if (given > 0)
                    return given;
            } catch (const std::exception&) {
            }
        }
    }
    return fallback;
}

} // namespace DzBench
