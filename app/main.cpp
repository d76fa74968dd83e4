#include "app/DazorezApplication.h"
#include "platform/ProcessMemory.h"
#include "utilities/WarsawTime.h"

#include <QtGlobal>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    Dazorez::keepFreedMemory();
    // A test aid (README): the program's clock from a Warsaw time of the user's choice.
    const std::string unread = Dazorez::startClockFromEnvironment();
    if (!unread.empty())
        std::fprintf(stderr,
                     "DZ_WARSAW_TIME is not a Warsaw date and time YYYY-MM-DD HH:MM:SS of the years 1970 to 2100, "
                     "the system clock stays: %s\n",
                     unread.c_str());
    // The program draws nothing with OpenGL, yet on X11 Qt loads the system's GL drivers to show
    // the first window: a sixth of the start-up's processor time. A user's own choice stands.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    Dazorez::DazorezApplication application(argc, argv);
    return application.runApplication();
}
