#pragma once

#include <QTextEdit>

// One document of the workspace: a plain-text C++ editor.
class TsEditeurChild : public QTextEdit
{
    Q_OBJECT

public:
    explicit TsEditeurChild(const char *encodingName);

    void newDocument();
    bool loadDocument(const QString &fileName);
    QString displayName() const;
    QString documentFile() const;

signals:
    void insertKeyPressed();
    void enterKeyPressed();

private:
    const char *encodingName;
    QString documentPath;
    bool untitled = true;
};
