/*
 * Asks for a folder of photos, whether the file names are student numbers or ID card numbers, and
 * whether existing stored photos are replaced. The caller reads `folder()`, `key()` and
 * `replace()` once the dialog is accepted. The folder is shown with native separators and returned
 * trimmed with forward slashes. The Import button is enabled only while that folder text is
 * non-empty.
 */
#include "app/ui/PhotoImportDialog.h"

#include "report/platform/DialogProvider.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tovren::app {

PhotoImportDialog::PhotoImportDialog(platform::DialogProvider &dialogs, const QString &folder,
                                     QWidget *parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_folder(new QLineEdit(QDir::toNativeSeparators(folder), this))
    , m_byStudentNumber(new QRadioButton(QStringLiteral("学号"), this))
    , m_byCardNumber(new QRadioButton(QStringLiteral("身份证号"), this))
    , m_replace(new QCheckBox(QStringLiteral("替换已经存有的照片 (不选时保留原有的照片)"), this))
{
    setObjectName(QStringLiteral("PhotoImportDialog"));
    setWindowTitle(QStringLiteral("导入照片"));

    auto *explanation = new QLabel(
        QStringLiteral("文件夹中每个 JPEG, PNG 或 BMP 文件的名字 (不含扩展名) 是一个毕业生的学号或"
                       "身份证号, 如 200400003.jpg。照片缩小到长边 600 像素后存入数据库, "
                       "证书上的照片框在数据库所在文件夹中没有这个毕业生的照片文件时, "
                       "就打印存入的照片。"),
        this);
    explanation->setWordWrap(true);

    m_folder->setObjectName(QStringLiteral("PhotoFolder"));
    // The field is at least 48 'x' widths wide, enough for a long path.
    m_folder->setMinimumWidth(m_folder->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
    auto *browse = new QPushButton(QStringLiteral("浏览..."), this);
    browse->setObjectName(QStringLiteral("ChoosePhotoFolder"));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);

    m_byStudentNumber->setObjectName(QStringLiteral("ByStudentNumber"));
    m_byCardNumber->setObjectName(QStringLiteral("ByCardNumber"));
    // The two radio buttons share a parent, so they exclude each other. Student number is the
    // default.
    m_byStudentNumber->setChecked(true);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(m_byStudentNumber);
    keyRow->addWidget(m_byCardNumber);
    keyRow->addStretch(1);
    m_replace->setObjectName(QStringLiteral("ReplacePhotos"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("照片文件夹:"), folderRow);
    form->addRow(QStringLiteral("文件名是:"), keyRow);
    // An empty label puts the check box under the field column, lined up with the rows above.
    form->addRow(QString(), m_replace);

    auto *buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("ImportPhotos"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &PhotoImportDialog::chooseFolder);
    connect(m_folder, &QLineEdit::textChanged, this, &PhotoImportDialog::updateImportButton);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Called once here because the text set in the constructor does not go through `textChanged`.
    // This way an empty starting folder begins with Import disabled.
    updateImportButton();
}

QString PhotoImportDialog::folder() const
{
    return QDir::fromNativeSeparators(m_folder->text().trimmed());
}

db::PhotoTable::Key PhotoImportDialog::key() const
{
    // Anything other than card number means student number, since exactly one of the two buttons
    // is checked.
    return m_byCardNumber->isChecked() ? db::PhotoTable::Key::CardNumber
                                       : db::PhotoTable::Key::StudentNumber;
}

bool PhotoImportDialog::replace() const
{
    return m_replace->isChecked();
}

void PhotoImportDialog::chooseFolder()
{
    // The current folder is passed as the starting point. An empty result means the choice was
    // cancelled and leaves the field as it was.
    const QString chosen = m_dialogs.chooseFolder(QStringLiteral("选择照片文件夹"), folder());
    if (!chosen.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(chosen));
}

void PhotoImportDialog::updateImportButton()
{
    // The check uses the trimmed text, so a folder of only spaces keeps Import disabled.
    m_import->setEnabled(!folder().isEmpty());
}

} // namespace tovren::app
