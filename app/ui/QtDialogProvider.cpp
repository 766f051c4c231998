/*
 * Puts the program's questions, file choices and text prompts in front of the clerk as modal Qt
 * dialogs. Each method builds its dialog over the window that dialogParent picks, runs it with
 * exec, and turns the outcome into the interface's answer: an mr code, an answer index, a path, or
 * an empty result or nullopt on cancel. File and folder methods go through StoreSafeFileDialog and
 * hold the guard from afterFileDialog, so the closed-dialog callback runs as the method returns,
 * whether the dialog was accepted or cancelled.
 */
#include "app/ui/QtDialogProvider.h"

#include "app/ui/FileDialogColumns.h"
#include "app/ui/NameOnlyIconProvider.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace tovren::app {

using namespace tovren::platform;

QWidget *QtDialogProvider::dialogParent() const
{
    // A question belongs in front of the window it comes from: the designer over the main
    // window, or a preview beside it, must not be covered by the main window raised with it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *active = QApplication::activeWindow();
    // Popups and tooltips are passed over. The fallback m_parent is a QPointer, so it is null once
    // that window is gone, and the dialog then opens with no parent.
    if (active && !(active->windowType() == Qt::Popup || active->windowType() == Qt::ToolTip))
        return active;
    return m_parent;
}

int QtDialogProvider::messageBox(const QString &text, const QString &caption, int flags)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(caption);
    box.setText(text);
    // Only the icon bits pick the icon; a value matching none of the four cases leaves the box
    // without one.
    switch (flags & kMessageBoxIconMask) {
    case mb_IconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case mb_IconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case mb_IconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case mb_IconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // Ties a button's caption to the code returned for it and to the role that places it in the
    // box.
    struct Choice
    {
        QString text;
        int result;
        QMessageBox::ButtonRole role;
    };
    const Choice ok{QStringLiteral("确定"), mrOk, QMessageBox::AcceptRole};
    const Choice cancel{QStringLiteral("取消"), mrCancel, QMessageBox::RejectRole};
    const Choice yes{QStringLiteral("是"), mrYes, QMessageBox::YesRole};
    const Choice no{QStringLiteral("否"), mrNo, QMessageBox::NoRole};
    QList<Choice> choices;
    // An unknown button combination falls back to a single OK button.
    switch (flags & kMessageBoxButtonMask) {
    case mb_OkCancel:
        choices = {ok, cancel};
        break;
    case mb_YesNoCancel:
        choices = {yes, no, cancel};
        break;
    case mb_YesNo:
        choices = {yes, no};
        break;
    default:
        choices = {ok};
        break;
    }
    // Maps each added button to its code, so the answer is read back from the button the box
    // reports as clicked.
    QHash<QAbstractButton *, int> results;
    for (const Choice &choice : choices)
        results.insert(static_cast<QAbstractButton *>(box.addButton(choice.text, choice.role)),
                       choice.result);
    box.exec();
    // A button outside the map, such as none reported, answers mrOk for a one-button box and
    // mrCancel otherwise. For example, a Yes/No box closed that way returns mrCancel.
    return results.value(box.clickedButton(), choices.size() == 1 ? mrOk : mrCancel);
}

namespace {

/// The toolkit's own file dialog (never a desktop's: it would look into the files), typing
/// files by name alone and with the size column in Chinese units.
class StoreSafeFileDialog : public QFileDialog
{
public:
    StoreSafeFileDialog(QWidget *parent, const QString &caption, const QString &start)
        : QFileDialog(parent, caption)
    {
        // Set before the dialog lists the folder, which it does once it starts running.
        setIconProvider(&m_icons);
        setOption(QFileDialog::DontUseNativeDialog);
        // Folders are listed with dates too; every list of this dialog reads as Chinese.
        setProxyModel(new FileDialogColumns(this));
        FileDialogColumns::fitColumns(*this);
        // The start may name a folder or a file. A folder is opened as it is. Anything else,
        // including a file that does not exist yet, opens its containing folder with its name
        // preselected. For example, "out/report.pdf" opens the absolute form of "out" with
        // "report.pdf" typed in.
        if (!start.isEmpty()) {
            const QFileInfo place(start);
            setDirectory(place.isDir() ? place.absoluteFilePath() : place.absolutePath());
            if (!place.isDir())
                selectFile(place.fileName());
        }
    }

private:
    // Held as a member, so the provider given to setIconProvider exists for as long as the dialog
    // runs.
    NameOnlyIconProvider m_icons;
};

// Open mode accepts only an existing file, and save mode accepts any name. The result pairs the
// chosen path with the index of the chosen filter in the ";;"-separated list. A cancel or an empty
// selection gives an empty FileChoice.
FileChoice runFileDialog(QWidget *parent, const QString &caption, const QString &filter,
                         const QString &suggestedName, QFileDialog::AcceptMode mode,
                         int filterIndex = 0)
{
    StoreSafeFileDialog dialog(parent, caption, suggestedName);
    dialog.setNameFilter(filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    const QStringList types = filter.split(QStringLiteral(";;"));
    // Index 0 is the dialog's own first filter; an index out of range is ignored. For example,
    // with "A (*.a);;B (*.b)" and filterIndex 1, B is preselected.
    if (filterIndex > 0 && filterIndex < types.size())
        dialog.selectNameFilter(types[filterIndex]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(),
            std::max(0, int(types.indexOf(dialog.selectedNameFilter())))};
}

} // namespace

QScopeGuard<std::function<void()>> QtDialogProvider::afterFileDialog() const
{
    // The callback is looked up when the guard fires, not when it is made, so a missing callback
    // is simply skipped.
    return qScopeGuard(std::function<void()>([this] {
        if (m_fileDialogClosed)
            m_fileDialogClosed();
    }));
}

// Returns the index of the clicked answer. Cancel, Escape and any other way out give -1, because
// indexOf finds no such button among the answers. With no answers only Cancel is shown, so the
// result is always -1.
int QtDialogProvider::choose(const QString &text, const QString &caption,
                             const QStringList &answers)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    QList<QAbstractButton *> buttons;
    for (const QString &answer : answers)
        buttons << box.addButton(answer, QMessageBox::ActionRole);
    QAbstractButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    if (!buttons.isEmpty())
        box.setDefaultButton(static_cast<QPushButton *>(buttons.first()));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

int QtDialogProvider::chooseOverList(const QString &text, const QStringList &lines,
                                     const QString &caption, const QStringList &answers)
{
    QDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *list = new QPlainTextEdit(lines.join(u'\n'), &dialog);
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Wide enough for whole lines where the screen allows; long lists scroll instead.
    const QFontMetrics metrics = list->fontMetrics();
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen *screen = dialog.screen();
    const int widthLimit = screen ? screen->availableGeometry().width() * 4 / 5 : 1000;
    const int chrome = 2 * list->frameWidth() + int(list->document()->documentMargin() * 2) +
                       list->verticalScrollBar()->sizeHint().width() + 4;
    list->setMinimumSize(
        std::clamp(widest + chrome, metrics.averageCharWidth() * 60, std::max(widthLimit, 300)),
        metrics.lineSpacing() * int(std::clamp<qsizetype>(lines.size(), 4, 16) + 1));
    layout->addWidget(list, 1);
    auto *buttons = new QDialogButtonBox(&dialog);
    QList<QAbstractButton *> answerButtons;
    for (const QString &answer : answers)
        answerButtons << buttons->addButton(answer, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    qsizetype chosen = -1;
    // Captures by reference, which holds because exec below runs the dialog inside this function.
    // Any button that is not an answer, meaning Cancel, rejects.
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton *button) {
        chosen = answerButtons.indexOf(button);
        if (chosen >= 0)
            dialog.accept();
        else
            dialog.reject();
    });
    layout->addWidget(buttons);
    // Enter must not take an answer the clerk has not read the list for.
    for (QAbstractButton *button : buttons->buttons()) {
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setAutoDefault(false);
    }
    dialog.exec();
    // A rejected dialog, including one closed by Escape or the title bar, gives -1 whatever chosen
    // holds.
    return dialog.result() == QDialog::Accepted ? int(chosen) : -1;
}

QString QtDialogProvider::openFileName(const QString &caption, const QString &filter)
{
    // The guard is bound to a name so it fires at the end of this method. An unnamed temporary
    // would be destroyed at once and call the check before the dialog ran.
    const auto checked = afterFileDialog();
    return runFileDialog(dialogParent(), caption, filter, QString(), QFileDialog::AcceptOpen)
        .fileName;
}

QString QtDialogProvider::openFileNameIn(const QString &caption, const QString &filter,
                                         const QString &folder)
{
    const auto checked = afterFileDialog();
    // A folder that is not an existing directory is dropped, and the dialog starts wherever Qt
    // would by default.
    return runFileDialog(dialogParent(), caption, filter,
                         QFileInfo(folder).isDir() ? folder : QString(), QFileDialog::AcceptOpen)
        .fileName;
}

QString QtDialogProvider::saveFileName(const QString &caption, const QString &filter,
                                       const QString &suggestedName)
{
    const auto checked = afterFileDialog();
    return runFileDialog(dialogParent(), caption, filter, suggestedName, QFileDialog::AcceptSave)
        .fileName;
}

FileChoice QtDialogProvider::chooseFileToOpen(const QString &caption, const QString &filters)
{
    const auto checked = afterFileDialog();
    return runFileDialog(dialogParent(), caption, filters, QString(), QFileDialog::AcceptOpen);
}

FileChoice QtDialogProvider::chooseFileToSave(const QString &caption, const QString &filters,
                                              const QString &suggestedName, int filterIndex)
{
    const auto checked = afterFileDialog();
    return runFileDialog(dialogParent(), caption, filters, suggestedName, QFileDialog::AcceptSave,
                         filterIndex);
}

QString QtDialogProvider::chooseFolder(const QString &caption, const QString &initialFolder)
{
    const auto checked = afterFileDialog();
    // The start may be a file, in which case the constructor opens its folder with the file
    // preselected.
    StoreSafeFileDialog dialog(dialogParent(), caption, initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtDialogProvider::inputText(const QString &caption, const QString &label,
                                                   const QString &initial)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // nullopt on cancel keeps a cancel apart from an accepted empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace tovren::app
