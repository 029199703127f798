#include "App/ConsoleInput.h"

#include <gtest/gtest.h>

TEST(ConsoleInput, ShorthandsBecomeStatements) {
    const std::pair<const char*, const char*> cases[] = {{" fps \r\n", "fps()"},
                                                         {"+grid", "grid(1)"},
                                                         {"-grid", "grid(0)"},
                                                         {"=1+2", "print(1+2)"},
                                                         {"?Focus", "help(\"Focus\")"},
                                                         {"x = 5", "x = 5"},
                                                         {"", "()"}};
    for (const auto& [line, statement] : cases)
        EXPECT_EQ(consoleTranslateLine(line), statement);
}
