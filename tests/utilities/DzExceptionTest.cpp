#include "utilities/DzException.h"
#include "utilities/TypeName.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Dazorez;

TEST(DzException, WhatIsTheDatabaseMessageAloneAndCopiesKeepAllFields)
{
    try {
        throw DzException("controller/SQLiteDbController.cpp", 42, DzException::StatementFailed, "no such table: x");
    } catch (const std::exception& e) {
        EXPECT_STREQ("no such table: x", e.what());
        const auto& dz = dynamic_cast<const DzException&>(e);
        DzException copy(dz);
        EXPECT_EQ("controller/SQLiteDbController.cpp", copy.sourceFile());
        EXPECT_EQ(42, copy.line());
        EXPECT_EQ(2, copy.code());
        EXPECT_EQ("no such table: x", copy.message());
    }
}

TEST(TypeName, DemangledPlainNames)
{
    EXPECT_EQ("int", demangledTypeName(typeid(int)));
    EXPECT_EQ("bool", demangledTypeName(typeid(bool)));
    EXPECT_EQ("float", demangledTypeName(typeid(float)));
    std::runtime_error error("x");
    EXPECT_EQ("std::runtime_error", exceptionTypeName(error));
}
