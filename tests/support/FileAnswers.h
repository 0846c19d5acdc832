#pragma once

#include "SaveDialog.h"

#include <QStringList>

// Answers the file dialogs in place of the user, one answer per question (none left: the
// user cancels), and keeps what each question proposed.
class FileAnswers
{
public:
    explicit FileAnswers(QStringList answers) : m_answers(std::move(answers))
    {
        const auto answer = [this](QWidget *, const SaveFileRequest &request) {
            asked << request;
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        };
        m_save = setSaveFileChooser(answer);
        m_open = setOpenFileChooser(answer);
    }
    ~FileAnswers()
    {
        setSaveFileChooser(m_save);
        setOpenFileChooser(m_open);
    }
    FileAnswers(const FileAnswers &) = delete;
    FileAnswers &operator=(const FileAnswers &) = delete;

    QList<SaveFileRequest> asked;

private:
    QStringList m_answers;
    SaveFileChooser m_save;
    OpenFileChooser m_open;
};
