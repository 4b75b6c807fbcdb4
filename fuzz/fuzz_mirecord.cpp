// What gdb writes on its machine interface: lines read into records and
// values, whole or in pieces.

#include "debugger/mirecord.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);

    MiReader whole;
    whole.feed(bytes);
    QList<MiRecord> records;
    while (auto record = whole.next())
        records << *record;

    // Cut in two anywhere, the same records.
    MiReader cut;
    const qsizetype half = bytes.isEmpty() ? 0 : qsizetype(uint8_t(bytes.at(0))) % (bytes.size() + 1);
    cut.feed(QByteArrayView(bytes).first(half));
    QList<MiRecord> again;
    while (auto record = cut.next())
        again << *record;
    cut.feed(QByteArrayView(bytes).sliced(half));
    while (auto record = cut.next())
        again << *record;
    FUZZ_CHECK(again == records);
    FUZZ_CHECK(whole.pending() == cut.pending());

    for (const MiRecord &record : std::as_const(records)) {
        FUZZ_CHECK(record.results.isTuple());
        if (record.type == MiRecord::Type::Other || record.type == MiRecord::Type::Prompt)
            FUZZ_CHECK(record.token == -1 && record.results.size() == 0);
        // A value written back reads as itself.
        for (qsizetype i = 0; i < record.results.size(); ++i) {
            const MiValue &value = record.results.at(i);
            (void)value["frame"]["line"].toInt();
            const QByteArray line = "^done," + record.results.nameAt(i).toLatin1() + '=' + value.toMi().toUtf8();
            const MiRecord reread = Mi::parseLine(line);
            FUZZ_CHECK(reread.type == MiRecord::Type::Result && reread.results.at(0) == value);
        }
    }

    // Any text quoted reads back as itself.
    const QString text = QString::fromUtf8(bytes);
    FUZZ_CHECK(Mi::parseCString(Mi::quoted(text)) == std::optional<QString>(text));
    (void)Mi::parseCString(bytes);
    return 0;
}
