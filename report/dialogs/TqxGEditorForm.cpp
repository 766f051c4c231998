/*
 * Edits a copy of a PictureEdit: a PicturePreview inside a scroll area draws the current picture,
 * side buttons load a file or clear it, four check boxes set how the picture fits, and a line edit
 * takes a photo file name with bracketed per-record expressions. Loading, clearing and pasting
 * replace m_edit.picture and then repaint the preview through showPicture(); the check boxes and
 * the photo name are read back only when edit() is called. On OK, done() keeps the dialog open
 * while the fixed part of the photo name leads out of the folder. The file dialog and every
 * message go through the DialogProvider.
 */
#include "report/dialogs/TqxGEditorForm.h"

#include "report/dialogs/DialogWidgets.h"
#include "report/dialogs/PictureFileReader.h"
#include "report/model/PhotoFile.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/MessageBox.h"
#include "report/platform/StringTable.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tovren::dialogs {

/// The picture as the editor shows it: stretched over the box when larger, its own size and
/// centred when smaller, "[无]" when there is none, and a note for a picture that is kept but
/// cannot be shown.
class PicturePreview : public QWidget
{
public:
    explicit PicturePreview(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("PB1"));
        setMinimumSize(320, 240);
    }

    void setPicture(const model::PictureGraphic &picture)
    {
        // Keeps its own copy of the image and the kept-undrawn flag; update() only schedules the
        // repaint.
        m_image = picture.image();
        m_keptUndrawn = picture.isKeptUndrawn();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        // With no image, it draws either the note for a picture that is kept but cannot be drawn
        // or a text from the string table.
        if (m_image.isNull()) {
            painter.setPen(palette().text().color());
            const QString none = m_keptUndrawn ? QStringLiteral("图元文件：保留原样，此处无法显示")
                                               : platform::LoadLibraryString(55076);
            // Centred across the width on a fixed baseline at y = 100; text wider than the widget
            // gets a negative x and is cut at both sides.
            const int x = (width() - painter.fontMetrics().horizontalAdvance(none)) / 2;
            painter.drawText(x, 100, none);
            return;
        }
        // Larger in either dimension means stretched over the whole widget without keeping its
        // proportions, for example 800 × 200 in a 400 × 300 box.
        if (m_image.width() > width() || m_image.height() > height()) {
            painter.drawImage(rect(), m_image);
            return;
        }
        // For example a 200 × 100 image in a 320 × 240 widget is drawn with its corner at (60,
        // 70).
        const QPoint corner((width() - m_image.width()) / 2, (height() - m_image.height()) / 2);
        painter.drawImage(corner, m_image);
    }

private:
    QImage m_image;
    bool m_keptUndrawn = false;
};

TqxGEditorForm::TqxGEditorForm(const PictureEdit &edit, platform::DialogProvider &dialogs,
                               QWidget *parent)
    : QDialog(parent)
    , m_edit(edit)
    , m_dialogs(dialogs)
    , m_preview(new PicturePreview)
    , m_stretched(named<QCheckBox>("StretchCB", QStringLiteral("拉伸(&S)")))
    , m_center(named<QCheckBox>("CenterCB", QStringLiteral("居中(&E)")))
    , m_keepAspect(named<QCheckBox>("AspectCB", QStringLiteral("保持纵横比(&K)")))
    , m_crop(named<QCheckBox>("CropCB", QStringLiteral("居中裁切(&T)")))
    , m_photoFile(named<QLineEdit>("PhotoFileE", QString()))
{
    setWindowTitle(platform::LoadLibraryString(53460));
    auto *box = new QScrollArea;
    box->setWidget(m_preview);
    box->setWidgetResizable(true);
    box->setMinimumSize(340, 260);

    auto *load = named<QPushButton>("Button3", platform::LoadLibraryString(53462));
    auto *clear = named<QPushButton>("Button4", platform::LoadLibraryString(53463));
    connect(load, &QPushButton::clicked, this, &TqxGEditorForm::chooseFile);
    connect(clear, &QPushButton::clicked, this, &TqxGEditorForm::clearPicture);
    // Each box starts from the matching flag of the edit passed in.
    m_stretched->setChecked(m_edit.stretched);
    m_center->setChecked(m_edit.center);
    m_keepAspect->setChecked(m_edit.keepAspect);
    m_crop->setChecked(m_edit.crop);
    m_crop->setToolTip(QStringLiteral("填满框, 多出的部分从两边等量裁去 (证件照)"));
    m_photoFile->setText(m_edit.photoFile);
    m_photoFile->setPlaceholderText(QStringLiteral("照片/[Aqy.\"StudID\"].jpg"));
    // Keeping the proportions matters only while the picture is stretched, and a centred crop
    // places the picture whatever the other three say.
    const auto showWhatApplies = [this] {
        const bool cropping = m_crop->isChecked();
        m_stretched->setEnabled(!cropping);
        m_center->setEnabled(!cropping);
        // Keep aspect is offered only while stretching is on and cropping is off.
        m_keepAspect->setEnabled(!cropping && m_stretched->isChecked());
    };
    // Run once so the enabled states match the loaded flags before any box is toggled.
    showWhatApplies();
    // Centre is not connected, since its state changes none of the enabled states.
    connect(m_stretched, &QCheckBox::toggled, this, showWhatApplies);
    connect(m_crop, &QCheckBox::toggled, this, showWhatApplies);

    auto *side = new QVBoxLayout;
    side->addWidget(load);
    side->addWidget(clear);
    side->addSpacing(12);
    side->addWidget(m_stretched);
    side->addWidget(m_center);
    side->addWidget(m_keepAspect);
    side->addWidget(m_crop);
    side->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addWidget(box, 1);
    columns->addLayout(side);
    auto *photoLabel =
        buddyLabel(QStringLiteral("按记录取照片文件(&F):"), m_photoFile, "PhotoFileL");
    auto *photoHint = new QLabel(QStringLiteral(
        "方括号中的表达式按每条记录求值, 如 照片/[Aqy.\"StudID\"].jpg; 相对路径从数据库所在的"
        "文件夹算起, 不能用 .. 跳出该文件夹。文件读不出来时用数据字段中的照片, 上面的图片"
        "只在设计时显示。支持 JPEG、PNG、BMP。"));
    photoHint->setWordWrap(true);
    // Disabled so the hint is drawn greyed, as a note rather than a control.
    photoHint->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(photoLabel);
    layout->addWidget(m_photoFile);
    layout->addWidget(photoHint);
    addOkCancelButtons(*this, *layout);
    fixDialogSize(*this);
    // Last, so the preview shows the picture of the edit passed in.
    showPicture();
}

TqxGEditorForm::~TqxGEditorForm() = default;

PictureEdit TqxGEditorForm::edit() const
{
    // Starts from m_edit so the picture, possibly replaced while the dialog was open, and every
    // field the dialog has no control for carry over.
    PictureEdit chosen = m_edit;
    chosen.stretched = m_stretched->isChecked();
    chosen.center = m_center->isChecked();
    chosen.keepAspect = m_keepAspect->isChecked();
    chosen.crop = m_crop->isChecked();
    chosen.photoFile = m_photoFile->text().trimmed();
    return chosen;
}

void TqxGEditorForm::done(int result)
{
    // Only OK is checked; Cancel and closing go straight to QDialog::done().
    if (result == QDialog::Accepted) {
        // What the brackets give is known only per record; the rest of the name must not
        // climb out of the folder on its own.
        static const QRegularExpression bracketed(QStringLiteral(R"(\[[^\]]*\])"));
        QString fixedPart = m_photoFile->text().trimmed();
        // Each bracketed part becomes "x", so ../[Aqy."StudID"].jpg is checked as ../x.jpg.
        fixedPart.replace(bracketed, QStringLiteral("x"));
        if (!fixedPart.isEmpty() &&
            model::resolvePhotoPath(fixedPart, QStringLiteral("/photos")).absolute.isEmpty()) {
            m_dialogs.messageBox(
                QStringLiteral(
                    "照片文件名 \"%1\" 用 .. 跳出了数据库所在的文件夹, 印的时候不会读它。"
                    "请把照片放在数据库所在的文件夹 (或其中的文件夹) 里, 或者写完整的路径。")
                    .arg(m_photoFile->text().trimmed()),
                errorCaption(), platform::mb_Ok | platform::mb_IconWarning);
            m_photoFile->setFocus();
            return;
        }
    }
    QDialog::done(result);
}

void TqxGEditorForm::chooseFile()
{
    // An empty name means the person cancelled the file dialog, and nothing changes.
    const QString fileName =
        m_dialogs.openFileName(platform::LoadLibraryString(53460), PictureFileReader::fileFilter());
    if (!fileName.isEmpty())
        loadFile(fileName);
}

bool TqxGEditorForm::loadFile(const QString &fileName)
{
    QString problem;
    // On failure read() returns no picture and fills problem with the text shown to the person.
    const std::optional<model::PictureGraphic> picture = PictureFileReader::read(fileName, problem);
    if (!picture) {
        m_dialogs.messageBox(problem, errorCaption(), platform::mb_Ok | platform::mb_IconError);
        return false;
    }
    // Replaced only on success, so a refused file leaves the picture as it was.
    m_edit.picture = *picture;
    showPicture();
    return true;
}

void TqxGEditorForm::clearPicture()
{
    // After clearing, the preview falls back to its text for no picture.
    m_edit.picture.clear();
    showPicture();
}

void TqxGEditorForm::pasteFromClipboard()
{
    // A clipboard that fromImage() cannot turn into a picture changes nothing and shows no
    // message.
    if (const std::optional<model::PictureGraphic> picture =
            PictureFileReader::fromImage(QGuiApplication::clipboard()->image())) {
        m_edit.picture = *picture;
        showPicture();
    }
}

void TqxGEditorForm::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must match exactly, so Ctrl+Shift+V is not a paste.
    const bool paste = (event->key() == Qt::Key_V && event->modifiers() == Qt::ControlModifier) ||
                       (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier);
    if (paste) {
        pasteFromClipboard();
        return;
    }
    // Every other key goes to QDialog, which keeps Esc and Enter working.
    QDialog::keyPressEvent(event);
}

void TqxGEditorForm::showPicture()
{
    m_preview->setPicture(m_edit.picture);
}

} // namespace tovren::dialogs
