#include "app/DazorezApplication.h"
#include "platform/ProcessMemory.h"

#include <QtGlobal>

int main(int argc, char** argv)
{
    Dazorez::keepFreedMemory();
    // The program draws nothing with OpenGL, yet on X11 Qt loads the system's GL drivers to show
    // the first window: a sixth of the start-up's processor time. A user's own choice stands.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    Dazorez::DazorezApplication application(argc, argv);
    return application.runApplication();
}
