#include "app/DazorezApplication.h"
#include "platform/ProcessMemory.h"

int main(int argc, char** argv)
{
    Dazorez::keepFreedMemory();
    Dazorez::DazorezApplication application(argc, argv);
    return application.runApplication();
}
