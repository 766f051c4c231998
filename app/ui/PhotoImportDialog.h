#pragma once

#include "app/db/PhotoTable.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tovren::platform {
class DialogProvider;
}

namespace tovren::app {

/// Asks where a class's photos are and how they are named: the folder (chosen through the
/// program's own folder dialog), whether file names are student or card numbers, and whether
/// photos already stored give way to the new ones.
class PhotoImportDialog : public QDialog
{
    Q_OBJECT
public:
    PhotoImportDialog(platform::DialogProvider &dialogs, const QString &folder,
                      QWidget *parent = nullptr);

    QString folder() const;
    db::PhotoTable::Key key() const;
    bool replace() const;

private:
    void chooseFolder();
    void updateImportButton();

    platform::DialogProvider &m_dialogs;
    QLineEdit *m_folder;
    QRadioButton *m_byStudentNumber;
    QRadioButton *m_byCardNumber;
    QCheckBox *m_replace;
    QPushButton *m_import = nullptr;
};

} // namespace tovren::app
