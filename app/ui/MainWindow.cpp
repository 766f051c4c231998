#include "app/ui/MainWindow.h"

#include "app/AppInfo.h"
#include "app/certificate/SavedCertificate.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/db/InfoTable.h"
#include "app/reportbridge/MainFormComponents.h"
#include "app/ui/DbNavigator.h"
#include "report/designer/DesignerDialogs.h"
#include "report/designer/WidgetDesignerHost.h"
#include "report/dialogs/ReportMessageBoxes.h"
#include "report/dialogs/TqxDialogPageForm.h"
#include "report/engine/TqxDesignerHost.h"
#include "report/engine/TqxPreviewHost.h"
#include "report/engine/TqxReport.h"
#include "report/output/PlatformPrinter.h"
#include "report/output/TqxPrinter.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/SettingsStore.h"
#include "report/preview/PreviewWindowHost.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

// The window's commands live beside this file, one file to a kind of work: MainWindowLayout.cpp
// builds the widgets, MainWindowRecords.cpp follows and settles the grid's record,
// MainWindowStore.cpp has the store, SQL and import commands, MainWindowPhotos.cpp the photo
// import, MainWindowPrinting.cpp the print run and MainWindowDesign.cpp the designer and the
// certificate template's status.

namespace tovren::app {

namespace {

const QString kWindowSection = QStringLiteral("Form\\TForm1");
const QString kGeometryValue = QStringLiteral("Geometry");

} // namespace

TForm1::TForm1(db::TDbConnection &connection, platform::DialogProvider &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_connection(connection)
    , m_dialogs(dialogs)
    , Aqy(std::make_unique<db::TDbQuery>(connection))
    , m_formComponents(std::make_unique<MainFormComponents>(*Aqy, m_components))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(
        QStringLiteral("Tovren v%1 —— 毕业证书打印").arg(QString::fromLatin1(kApplicationVersion)));
    setGeometry(196, 121, 810, 480);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    Aqy->setObjectName(QStringLiteral("Aqy"));
    Aqy->setSql(QString::fromLatin1(db::InfoTable::kBrowseSql));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createPanel());
    layout->addWidget(createGrid(), 1);
    layout->addWidget(createBottomBar());
    layout->addWidget(createStatusBar());
    // Narrower, the panel's last button or the record controls of the print range would be
    // cut off.
    setMinimumSize(std::max({700, PhotoButton->geometry().right() + 8, m_printScopeRowRight + 8}),
                   360);
    connectRecordSignals();

    FormCreate();
    updateStoreNames();
    updateTemplateName();
}

TForm1::~TForm1()
{
    // The query goes before the child widgets do, and hiding the grid on the way out still asks
    // its model for titles: cut the grid loose from the query first.
    DBGrid1->setModel(nullptr);
}

void TForm1::showError(const QString &message)
{
    m_dialogs.messageBox(message, QString::fromLatin1(kApplicationTitle), platform::mb_IconError);
}

void TForm1::guarded(const QString &failure, const std::function<void()> &action)
{
    try {
        action();
    } catch (const db::ERecordConflict &conflict) {
        settleConflict(conflict);
    } catch (const db::EDatabaseError &error) {
        showError(failure + u'\n' + error.message());
    } catch (const std::exception &error) {
        showError(failure + u'\n' + QString::fromUtf8(error.what()));
    }
}

void TForm1::showStatus(const QString &message)
{
    StatusBar1->showMessage(message);
}

QString TForm1::statusMessage() const
{
    return StatusBar1->currentMessage();
}

void TForm1::FormCreate()
{
    try {
        m_connection.open();
        Aqy->open();
    } catch (const db::EDatabaseError &error) {
        showError(error.message() + QStringLiteral("\n\n可以用 \"选择数据库\" 换用另一个数据库, "
                                                   "或在问题解决后按导航栏的 \"刷新\" 再试。"));
    }
    DBNavigator1->updateButtons();
}

void TForm1::FormShow()
{
    if (Aqy->isActive())
        SpinEdit1->setValue(int(std::min<qsizetype>(Aqy->recordCount(), INT_MAX)));
    m_syncedCount = Aqy->isActive() ? Aqy->recordCount() : -1;
    const SavedCertificate saved(m_connection.spec().sqlitePath());
    if (saved.exists())
        showStatus(QStringLiteral("使用保存的证书模板 %1").arg(saved.path()));
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
        fitColumns();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_importing) {
        // The import loop still runs on this window's query; it must finish first.
        event->ignore();
        return;
    }
    // A record still being edited is written before the window goes; if that fails the person
    // decides whether to drop the change or stay.
    try {
        Aqy->post();
    } catch (const db::ERecordConflict &conflict) {
        // Another desk saved the record first: the clerk settles it as anywhere else, or stays.
        settleConflict(conflict);
        if (Aqy->state() != db::DataSetState::Browse) {
            event->ignore();
            return;
        }
    } catch (const db::EDatabaseError &error) {
        const int answer = m_dialogs.messageBox(
            error.message() + QStringLiteral("\n\n放弃修改并退出吗?"), QStringLiteral("确认"),
            platform::mb_YesNo | platform::mb_IconQuestion);
        if (answer != platform::mrYes) {
            event->ignore();
            return;
        }
        Aqy->cancel();
    }
    if (m_settings)
        m_settings->writeString(kWindowSection, kGeometryValue,
                                QString::fromLatin1(saveGeometry().toBase64()));
    QWidget::closeEvent(event);
}

void TForm1::setSettingsStore(platform::SettingsStore *settings)
{
    m_settings = settings;
    if (m_previewHost)
        m_previewHost->setSettingsStore(settings);
    if (m_settings) {
        const QByteArray geometry = QByteArray::fromBase64(
            m_settings->readString(kWindowSection, kGeometryValue, QString()).toLatin1());
        if (!geometry.isEmpty())
            restoreGeometry(geometry);
    }
}

} // namespace tovren::app
