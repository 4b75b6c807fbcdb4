/*
 * Runs lupdate on a temporary copy of the French .ts file, then streams through the resulting XML.
 * Faulty entries are gathered in one list, so a failure reports them together.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// The French translation is complete: the texts of the sources as they are now,
// gathered by lupdate into a copy of the .ts file, all have a finished French
// text that keeps the source's place markers.
class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void frenchIsComplete();
};

void TestTranslation::frenchIsComplete()
{
    const QString source = QStringLiteral(TESSALY_SOURCE_DIR);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("tessaly_fr.ts"));
    // lupdate rewrites the file it is given, so working on a copy leaves the source tree
    // unchanged.
    QVERIFY(QFile::copy(source + QStringLiteral("/translations/tessaly_fr.ts"), copy));

    QProcess lupdate;
    lupdate.setWorkingDirectory(source);
    // The relative folders resolve against the working directory set above. With -no-obsolete,
    // entries whose text has left the sources are dropped and cannot count as problems.
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
                  {QStringLiteral("src"), QStringLiteral("forms"), QStringLiteral("-ts"), copy,
                   QStringLiteral("-no-obsolete"), QStringLiteral("-locations"), QStringLiteral("none")});
    // Also false if the program could not start.
    QVERIFY(lupdate.waitForFinished(60000));
    QCOMPARE(lupdate.exitCode(), 0);

    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList problems;
    QString context;
    QString text;
    int messages = 0;
    // Matches a single digit, so "%12" yields "%1".
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Relies on document order: a context's name precedes its messages, and each source
        // precedes its translation.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            ++messages;
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            QStringList wanted;
            QStringList found;
            for (const auto &m : marker.globalMatch(text))
                wanted << m.captured();
            for (const auto &m : marker.globalMatch(translation))
                found << m.captured();
            // Sorting lets a translation reorder markers: "%1 of %2" matches "%2 : %1", but a
            // marker used twice must appear twice.
            wanted.sort();
            found.sort();
            // A finished entry has no type attribute; lupdate marks new texts "unfinished".
            if (!type.isEmpty())
                problems << context + QLatin1String(": ") + type + QLatin1String(": ") + text;
            else if (wanted != found)
                problems << context + QLatin1String(": place markers differ: ") + text;
        }
    }
    // The loop also ends on a parse error, which would otherwise pass for a complete read.
    QVERIFY(!xml.hasError());
    // With no messages, the problem list would be empty and prove nothing.
    QVERIFY(messages > 0);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_APPLESS_MAIN(TestTranslation)
#include "tst_translation.moc"
