#pragma once

#include "report/platform/DialogProvider.h"

#include <QPointer>
#include <QScopeGuard>
#include <QWidget>
#include <functional>

namespace tovren::app {

/// Answers the program's questions with real Qt dialogs, owned by the given window.
class QtDialogProvider : public platform::DialogProvider
{
public:
    void setParentWindow(QWidget *window) { m_parent = window; }
    /// Called whenever a file or folder dialog has closed: the moment to check that nothing
    /// the dialog did has unlocked the store.
    void setFileDialogClosed(std::function<void()> check) { m_fileDialogClosed = std::move(check); }

    int messageBox(const QString &text, const QString &caption, int flags) override;
    QString openFileName(const QString &caption, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &filter,
                         const QString &suggestedName) override;
    QString openFileNameIn(const QString &caption, const QString &filter,
                           const QString &folder) override;
    platform::FileChoice chooseFileToOpen(const QString &caption, const QString &filters) override;
    platform::FileChoice chooseFileToSave(const QString &caption, const QString &filters,
                                          const QString &suggestedName, int filterIndex) override;
    QString chooseFolder(const QString &caption, const QString &initialFolder) override;
    std::optional<QString> inputText(const QString &caption, const QString &label,
                                     const QString &initial) override;
    int choose(const QString &text, const QString &caption, const QStringList &answers) override;
    int chooseOverList(const QString &text, const QStringList &lines, const QString &caption,
                       const QStringList &answers) override;

private:
    QScopeGuard<std::function<void()>> afterFileDialog() const;

    /// The window a dialog opens over: the active modal or active window, else the main one.
    QWidget *dialogParent() const;

    QPointer<QWidget> m_parent;
    std::function<void()> m_fileDialogClosed;
};

} // namespace tovren::app
