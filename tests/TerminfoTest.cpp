// The terminal database, asked only to tell a terminal without cursor addressing (POSIX).
#include <gtest/gtest.h>

#include "terminal/Terminfo.h"

namespace davururi {

namespace {

TEST(Terminfo, TellsEntriesWithAndWithoutCursorAddressingFromUnknownTypes) {
    EXPECT_EQ(terminfoHasCursorAddressing("dumb"), false);
    EXPECT_EQ(terminfoHasCursorAddressing("linux"), true);
    EXPECT_EQ(terminfoHasCursorAddressing("no-such-terminal"), std::nullopt);
    EXPECT_EQ(terminfoHasCursorAddressing(""), std::nullopt);
}

}  // namespace

}  // namespace davururi
