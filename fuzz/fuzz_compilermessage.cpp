// A line of the messages window, double-clicked to open the file it names.

#include "project/compilermessage.h"
#include "core/platform.h"
#include "check.h"

namespace {

void checkPath(const Platform &platform, const QString &projectDir, const QString &fileName)
{
    const QString path = messageFilePath(platform, projectDir, fileName);
    if (platform.isAbsolute(fileName))
        FUZZ_CHECK(path == fileName);
    else
        FUZZ_CHECK(path == projectDir + platform.separator + fileName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzBytes(data, size));
    MessageLocation location;
    if (!parseMessageLine(text, &location))
        return 0;

    // The name is the text before a colon: never empty, and with no colon of
    // its own but a drive letter's.
    const QString &name = location.fileName;
    FUZZ_CHECK(!name.isEmpty());
    FUZZ_CHECK(text.startsWith(name));
    FUZZ_CHECK(text.size() > name.size() && text.at(name.size()) == QLatin1Char(':'));
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    FUZZ_CHECK(colon < 0 || (colon == 1 && name.indexOf(QLatin1Char(':'), 2) < 0));
    // A name that kept its drive letter is one Windows finds without the project folder.
    if (colon == 1)
        FUZZ_CHECK(Platform::windows().isAbsolute(name));

    checkPath(Platform::posix(), QStringLiteral("/home/ana/hello world"), name);
    checkPath(Platform::windows(), QStringLiteral("C:\\dev\\hello"), name);
    return 0;
}
