#include "app/DazorezApplication.h"

int main(int argc, char** argv)
{
    Dazorez::DazorezApplication application(argc, argv);
    return application.runApplication();
}
