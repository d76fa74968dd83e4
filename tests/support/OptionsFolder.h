#pragma once

namespace Dazorez {
namespace Testing {

// The options open ./data/settings.dat on first use. Makes that first use happen in a temporary
// folder of the test program's own, so that no test writes a settings file where it runs.
void openOptionsInTemporaryFolder();

} // namespace Testing
} // namespace Dazorez
