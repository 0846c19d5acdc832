// libFuzzer entry of one file reader, chosen at build time (VEXA_FUZZ_READER); see
// README, "Fuzzing the file readers".

#include "FileReaders.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir work;
    static const FileReader *reader = fileReader(QStringLiteral(VEXA_FUZZ_READER));
    reader->feed(work.path(), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
