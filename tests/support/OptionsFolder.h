#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Dazorez {
namespace Testing {

// The options open ./data/settings.dat on first use. Makes that first use happen in a temporary
// folder of the test program's own, so that no test writes a settings file where it runs. Every
// test of the process shares that one folder, whichever test came first; returns its path.
std::string openOptionsInTemporaryFolder();

// The options named are absent from the process's store (and its file) while the object lives;
// at its end each is put back as it was, a value or absent. A test that needs an option unset
// sets that up itself instead of depending on the tests that ran before it.
class ScopedOptionsAbsent
{
public:
    explicit ScopedOptionsAbsent(std::initializer_list<const char*> keys);
    ~ScopedOptionsAbsent();
    ScopedOptionsAbsent(const ScopedOptionsAbsent&) = delete;
    ScopedOptionsAbsent& operator=(const ScopedOptionsAbsent&) = delete;

private:
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> _Previous;
};

} // namespace Testing
} // namespace Dazorez
