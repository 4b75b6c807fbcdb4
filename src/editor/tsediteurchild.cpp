#include "editor/tsediteurchild.h"

#include <QFileInfo>

TsEditeurChild::TsEditeurChild(const char *encoding)
    : encodingName(encoding)
{
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    setFont(font);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setAttribute(Qt::WA_DeleteOnClose);
}

void TsEditeurChild::newDocument()
{
    // Untitled documents and loading arrive with the editing work.
}

bool TsEditeurChild::loadDocument(const QString &)
{
    return false;
}

QString TsEditeurChild::displayName() const
{
    return QFileInfo(documentPath).fileName();
}

QString TsEditeurChild::documentFile() const
{
    return documentPath;
}
