#include "platform/ProcessMemory.h"
#include "platform/ProgramLocale.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // As in the program: the code under test allocates as it does there.
    Dazorez::keepFreedMemory();
    QCoreApplication app(argc, argv);
    // As in the program: the user interface in Polish, the C library in the C locale.
    Dazorez::setProgramLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
