#pragma once

#include <QApplication>
#include <QTest>

// Runs several test classes in one executable, so that an area's tests build and start once.
template <typename... Tests>
int runTests(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    auto run = [&](auto &&test) { failed += QTest::qExec(&test, argc, argv); };
    (run(Tests{}), ...);
    return failed;
}

#define VEXA_TEST_MAIN(...)                                                                                            \
    int main(int argc, char **argv) { return runTests<__VA_ARGS__>(argc, argv); }
