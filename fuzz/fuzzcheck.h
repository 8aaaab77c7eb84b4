#pragma once

// What the fuzzers share: a failed check stops the run with a crash that
// libFuzzer keeps, and an input is cut into parts at NUL bytes.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace orlenza::fuzz {

[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char *what)
{
    if (!ok)
        fail(what);
}

// The input up to the next NUL byte (all of it when there is none); the
// input then starts after that byte.
inline std::string_view takePart(std::string_view &input)
{
    const std::size_t nul = input.find('\0');
    const std::string_view part = input.substr(0, nul);
    input.remove_prefix(nul == std::string_view::npos ? input.size() : nul + 1);
    return part;
}

} // namespace orlenza::fuzz
