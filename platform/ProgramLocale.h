#pragma once

namespace Dazorez {

// Sets the process's locales as the program runs under: the user interface formats numbers and
// dates in Polish whatever the system's locale is (a fresh machine is often set to C.UTF-8, and
// its English "798,004,465" reads to a Polish investor as a fraction), while the C library keeps
// the C locale for numbers and times, so that SQL, files, logs and replies always carry a decimal
// point. Called once at start-up, after the application object exists (Qt reads the system's
// locale when that is made); the tests' mains call it too, so that they see what the user sees.
void setProgramLocale();

} // namespace Dazorez
