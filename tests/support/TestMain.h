#pragma once

#include "BusyPointer.h"
#include "DialogDefaults.h"
#include "FieldEntry.h"
#include "LockOrderLog.h"
#include "NumberEntry.h"
#include "ListFit.h"
#include "ThemeIcons.h"
#include "TypeAhead.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

// Runs several test classes in one executable, so that an area's tests build and start once.
template <typename App, typename... Tests>
int runTestsWith(int argc, char **argv)
{
    // Per-user folders of the program go to a scratch place, never into the real home.
    QStandardPaths::setTestModeEnabled(true);
    // A hanging test must end rather than stop under a debugger: a stopped process can
    // hold the database engine's shared locks and stall every other test process.
    qputenv("QTEST_DISABLE_STACK_DUMP", "1");
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "120000");
    App app(argc, argv);
    useIconTheme();
    useDialogDefaults();
    useFieldEntryRules();
    useNumberEntryRules();
    useListFitRules();
    useTypeAhead();
    useBusyPointer();
    int failed = 0;
    // Qt Test passes an exception on after failing the test; caught here it ends this test
    // class, where escaping main it would abort the process inside the database engine.
    auto run = [&](auto &&test) {
        try {
            failed += QTest::qExec(&test, argc, argv);
        } catch (const std::exception &e) {
            qCritical("Test ended by an exception: %s", e.what());
            ++failed;
        }
    };
    (run(Tests{}), ...);
    // Transactions that took rows out of the lock order fail the run, whichever case ran them.
    return failed + int(LockOrderLog::processFaults().size());
}

#define VEXA_TEST_MAIN(...)                                                                                            \
    int main(int argc, char **argv) { return runTestsWith<QApplication, __VA_ARGS__>(argc, argv); }

// The same under the program's own application object, for tests of its event dispatch.
#define VEXA_TEST_MAIN_WITH_APP(App, ...)                                                                              \
    int main(int argc, char **argv) { return runTestsWith<App, __VA_ARGS__>(argc, argv); }
