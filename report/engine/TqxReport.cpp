/*
 * Implements the report component, built around two page stores: the template pages in m_pages,
 * read and written through TemplateStream together with the dictionary block handler, and the
 * prepared pages in m_emfPages. BuildPages fills the prepared pages in one or two passes, and
 * PreviewPages, ExportPages and SavePagesFile then work on whatever pages it left. Most entry
 * points record this report in the process-wide buildRunState() and model::runState(), which other
 * code reads during a build. A build works on a template that scripts may change, so it restores
 * the template from a byte snapshot taken before the passes whenever the bytes differ afterwards.
 */
#include "report/engine/TqxReport.h"

#include "report/engine/BuildRunState.h"
#include "report/engine/DictionaryBlockHandler.h"
#include "report/engine/EngineErrors.h"
#include "report/engine/GalleryFile.h"
#include "report/engine/PagesFileSave.h"
#include "report/engine/ReportEvaluation.h"
#include "report/engine/ReportPass.h"
#include "report/engine/TqxDesignerHost.h"
#include "report/engine/TqxExportFilter.h"
#include "report/model/PhotoCache.h"
#include "report/model/RecordStream.h"
#include "report/model/ReportFormData.h"
#include "report/model/RunState.h"
#include "report/platform/DialogProvider.h"
#include "report/platform/FileProblems.h"
#include "report/platform/StoreFiles.h"
#include "report/script/EvaluationError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <deque>

namespace tovren::engine {

namespace {

// What OpenDesigner returns when no designer host is registered.
constexpr int kCancelResult = 2;

/// "@p message: @p reason", or the message alone when nothing more is known.
QString withReason(const QString &message, const QString &reason)
{
    return reason.isEmpty() ? message : message + QStringLiteral(": ") + reason;
}

QString cannotOpen(const QString &fileName)
{
    // The reason comes from platform::readProblem; when it is empty, withReason returns the
    // message alone, with no trailing colon.
    return withReason(QStringLiteral("无法打开文件 %1").arg(fileName),
                      platform::readProblem(fileName));
}

/// Opens a file the clerk named for reading, unless it is the store in use (see StoreFiles.h).
bool openForReading(QFile &file)
{
    // The refusal check runs first, so a refused store file is never opened; callers get false
    // both for a refusal and for a failed open and cannot tell the two apart.
    return platform::storeFileRefusal(file.fileName()).isEmpty() && file.open(QIODevice::ReadOnly);
}

QString cannotCreate(const QString &fileName)
{
    return withReason(QStringLiteral("无法创建文件 %1").arg(fileName),
                      platform::writeProblem(fileName));
}

QString withTitle(const QString &caption, const QString &title)
{
    // For example, caption "预览" with title "Sales" gives "预览 - Sales"; an empty title leaves the
    // caption unchanged.
    return title.isEmpty() ? caption : caption + QStringLiteral(" - ") + title;
}

} // namespace

TqxReport::TqxReport(const QString &name, TqxComponent *owner, const TqxComponentRegistry &registry,
                     model::PaperSelector *paper)
    : TqxComponent(name, owner)
    , m_lookup(registry, owner)
    , m_pages(paper)
    , m_emfPages(paper)
{
    // Stamps Info with the current time, as a new report's info.
    ResetReportInfo();
    // The handler looks up OnBeginPage when each page begins, not when it is installed, so
    // OnBeginPage can be set or changed after construction.
    m_emfPages.setOnBeginPage([this](int pageIndex) {
        if (OnBeginPage)
            OnBeginPage(pageIndex);
    });
}

TqxReport::~TqxReport()
{
    BuildRunState &run = buildRunState();
    // Clears the shared run state's pointers to this report, so they never point at a destroyed
    // report.
    if (run.currentReport == this)
        run.currentReport = nullptr;
    if (run.outerReport == this)
        run.outerReport = nullptr;
}

void TqxReport::ResetReportInfo()
{
    Info.reset(model::toStoredDateTime(QDateTime::currentDateTime()));
}

model::TemplateReadResult TqxReport::ReadTemplate(QIODevice &stream, model::TemplateOrigin origin)
{
    return readTemplate(stream, origin, QString());
}

model::TemplateReadResult TqxReport::readTemplate(QIODevice &stream, model::TemplateOrigin origin,
                                                  const QString &sourceName)
{
    model::runState().drawingMode = model::DrawingMode::Designing;
    buildRunState().currentReport = this;
    DictionaryBlockHandler dictionary(m_dictionary);
    // The settings are copied in here and copied back into the properties after the read, so the
    // template's own printer and two-pass values replace this report's.
    model::TemplateSettings settings{UseDefaultPrinter, TwoPass, PrinterName};
    model::TemplateStream reader(m_pages, settings, Info);
    reader.setBlockHandler(&dictionary);
    reader.setDialogs(m_dialogs);
    reader.setSourceName(sourceName);
    const model::TemplateReadResult result = reader.read(stream, origin);
    m_templateReadFailure = reader.failure();
    m_lastReadResult = result;
    // Empty, Unsupported and NotATemplate results keep the missing-class list from the previous
    // read; every other result replaces it.
    if (result != model::TemplateReadResult::Empty &&
        result != model::TemplateReadResult::Unsupported &&
        result != model::TemplateReadResult::NotATemplate)
        m_missingClasses = reader.missingClasses();
    UseDefaultPrinter = settings.useDefaultPrinter;
    TwoPass = settings.twoPass;
    PrinterName = settings.printerName;
    if (result != model::TemplateReadResult::Empty &&
        result != model::TemplateReadResult::Unsupported &&
        result != model::TemplateReadResult::NotATemplate) {
        // A read that got as far as a template also clears the error left by an earlier build.
        buildRunState().errorRaised = false;
        buildRunState().errorText.clear();
    }
    return result;
}

void TqxReport::WriteTemplate(QIODevice &stream)
{
    buildRunState().currentReport = this;
    DictionaryBlockHandler dictionary(m_dictionary);
    model::TemplateSettings settings{UseDefaultPrinter, TwoPass, PrinterName};
    model::TemplateStream writer(m_pages, settings, Info);
    writer.setBlockHandler(&dictionary);
    writer.write(stream);
}

QByteArray TqxReport::templateBytes()
{
    // WriteTemplate also makes this report the current one in the shared run state.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteTemplate(buffer);
    return buffer.data();
}

TqxReport::SameTemplateBuilds::SameTemplateBuilds(TqxReport &report)
    : m_report(report)
{
    // Scopes may nest; the counter tells BuildPages whether it may reuse the template bytes the
    // last build left.
    ++m_report.m_sameTemplateBuilds;
}

TqxReport::SameTemplateBuilds::~SameTemplateBuilds()
{
    // When the outermost scope ends, the cached template bytes are dropped, so a later build
    // snapshots the template again.
    if (--m_report.m_sameTemplateBuilds == 0)
        m_report.m_templateLeftByBuild.clear();
}

QByteArray TqxReport::templateSnapshot()
{
    // A fixed change stamp, so two snapshots of the same template are the same bytes.
    DictionaryBlockHandler dictionary(m_dictionary);
    model::TemplateSettings settings{UseDefaultPrinter, TwoPass, PrinterName};
    // The writer gets a copy of Info, so nothing it records there reaches the report's Info.
    model::ReportInfo info = Info;
    model::TemplateStream writer(m_pages, settings, info);
    writer.setBlockHandler(&dictionary);
    writer.setClock([] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
    return writer.toBytes();
}

QByteArray TqxReport::reportFormData()
{
    // The template bytes go into the form data only when StoreInDFM is set.
    return model::writeReportFormData(StoreInDFM, StoreInDFM ? templateBytes() : QByteArray());
}

void TqxReport::readReportFormData(const QByteArray &formData)
{
    std::optional<QByteArray> stream;
    try {
        // Damaged form data shows a message and reads nothing; an empty optional means no template
        // was stored, and the current template stays as it is.
        stream = model::readReportFormData(formData, StoreInDFM);
    } catch (const model::ERecordFormat &) {
        showMessage(QStringLiteral("错误"), QStringLiteral("不支持的QXF格式"));
        return;
    }
    if (!stream)
        return;
    QBuffer buffer(&*stream);
    buffer.open(QIODevice::ReadOnly);
    ReadTemplate(buffer, model::TemplateOrigin::Memory);
}

QString TqxReport::documentName() const
{
    if (!Title.isEmpty())
        return Title;
    // For example, FileName "d:/r/sales.v2.qxf" gives "sales.v2", because completeBaseName removes
    // only the last suffix.
    if (FileName.isEmpty() || FileName == QStringLiteral("Untitled"))
        return {};
    return QFileInfo(FileName).completeBaseName();
}

bool TqxReport::LoadTemplate(const QString &fileName)
{
    QFile file(fileName);
    // A missing or unopenable file returns false without a message; once the file is open, the
    // read's result does not change the return value.
    if (!file.exists() || !openForReading(file))
        return false;
    if (readTemplate(file, model::TemplateOrigin::File, fileName) !=
        model::TemplateReadResult::PasswordRefused)
        FileName = fileName;
    else
        FileName = QStringLiteral("Untitled");
    return true;
}

bool TqxReport::SaveTemplate(const QString &fileName)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        showMessage(QStringLiteral("错误"), cannotCreate(fileName));
        return false;
    }
    WriteTemplate(file);
    if (!file.commit()) {
        showMessage(QStringLiteral("错误"), QStringLiteral("无法写入文件 %1").arg(fileName));
        return false;
    }
    return true;
}

bool TqxReport::SaveTemplateQx3(const QString &fileName)
{
    const QFileInfo info(fileName);
    // The suffix is replaced, not appended: "d/sales.qxf" gives "d/sales.qx3".
    const QString xmlName = info.dir().filePath(info.completeBaseName() + QStringLiteral(".qx3"));
    QSaveFile file(xmlName);
    if (!file.open(QIODevice::WriteOnly)) {
        showMessage(QStringLiteral("错误"), cannotCreate(xmlName));
        return false;
    }
    buildRunState().currentReport = this;
    DictionaryBlockHandler dictionary(m_dictionary);
    model::TemplateSettings settings{UseDefaultPrinter, TwoPass, PrinterName};
    model::TemplateStream writer(m_pages, settings, Info);
    writer.setBlockHandler(&dictionary);
    writer.writeXml(file);
    if (!file.commit()) {
        showMessage(QStringLiteral("错误"), QStringLiteral("无法写入文件 %1").arg(xmlName));
        return false;
    }
    return true;
}

bool TqxReport::LoadTemplateWithDescription(const QString &fileName, QStringList &description,
                                            model::PictureGraphic &picture, bool loadTemplate)
{
    QFile file(fileName);
    if (!openForReading(file)) {
        showMessage(QStringLiteral("错误"), cannotOpen(fileName));
        return false;
    }
    try {
        // With loadTemplate set, only the template and printer settings are read, and description
        // and picture are left untouched; otherwise only the preview is read and the template
        // stays as it is.
        if (loadTemplate) {
            DictionaryBlockHandler dictionary(m_dictionary);
            model::TemplateSettings settings{UseDefaultPrinter, TwoPass, PrinterName};
            GalleryFile::readTemplate(file, m_pages, settings, dictionary);
            UseDefaultPrinter = settings.useDefaultPrinter;
            TwoPass = settings.twoPass;
            PrinterName = settings.printerName;
        } else {
            GalleryFile::Preview preview = GalleryFile::readPreview(file);
            description = preview.description;
            picture = preview.picture;
        }
    } catch (const model::ERecordFormat &) {
        showMessage(QStringLiteral("错误"), QStringLiteral("不支持的QXF格式"));
        return false;
    }
    return true;
}

bool TqxReport::SaveTemplateWithDescription(const QString &fileName, const QStringList &description,
                                            const model::PictureGraphic &picture)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        showMessage(QStringLiteral("错误"), cannotCreate(fileName));
        return false;
    }
    DictionaryBlockHandler dictionary(m_dictionary);
    const model::TemplateSettings settings{UseDefaultPrinter, TwoPass, PrinterName};
    GalleryFile::write(file, GalleryFile::Preview{description, picture}, m_pages, settings,
                       dictionary);
    if (!file.commit()) {
        showMessage(QStringLiteral("错误"), QStringLiteral("无法写入文件 %1").arg(fileName));
        return false;
    }
    return true;
}

void TqxReport::ClearReport()
{
    // Prepared pages, printer settings and Info are kept; only the template pages, the dictionary
    // and the two-pass flag are reset.
    m_pages.Clear();
    m_dictionary.Clear();
    TwoPass = false;
}

model::TqxView *TqxReport::FindObject(const QString &name) const
{
    return m_pages.FindObject(name);
}

void TqxReport::SelectPrinterByName(const QString &name)
{
    PrinterName = name;
}

int TqxReport::OpenDesigner()
{
    SelectPrinterByName(PrinterName);
    // A report with no pages gets an empty one before the designer opens.
    if (m_pages.Count() == 0)
        m_pages.Add();
    buildRunState().currentReport = this;
    TqxDesignerHost *designer = TqxDesignerHost::registered();
    return designer ? designer->designReport(*this) : kCancelResult;
}

bool TqxReport::EditPreparedPage(int index)
{
    TqxDesignerHost *designer = TqxDesignerHost::registered();
    if (!designer || index < 0 || index >= m_emfPages.Count())
        return false;
    // The template is saved as bytes because the prepared page's live objects take its place in
    // m_pages while the designer runs.
    const QByteArray savedTemplate = templateBytes();
    m_pages.Clear();
    TqxPreparedPage &prepared = m_emfPages.Page(index);
    m_emfPages.Unpack(index);
    // The prepared page's live objects move into m_pages as its only page; the guard below moves
    // them back from index 0.
    m_pages.adopt(std::move(prepared.unpacked));
    bool keep = false;
    // Whatever happens in the designer, the prepared page gets its objects back and the
    // template comes back as it was.
    const auto restore = qScopeGuard([&] {
        // Page 0 goes back to the prepared page whatever happens. It is packed again only when
        // kept, and the template is read back from the saved bytes.
        prepared.unpacked = m_pages.release(0);
        if (keep)
            m_emfPages.Pack(index);
        m_pages.Clear();
        QBuffer buffer;
        buffer.setData(savedTemplate);
        buffer.open(QIODevice::ReadOnly);
        readTemplate(buffer, model::TemplateOrigin::Memory, QString());
    });
    buildRunState().currentReport = this;
    // Edits are kept only if the designer accepts and, when a dialog provider exists, the clerk
    // answers Yes; without dialogs, the designer's acceptance alone keeps them.
    keep = designer->designPreparedPage(*this) &&
           (!m_dialogs || m_dialogs->messageBox(QStringLiteral("保存变动?"), QStringLiteral("确认"),
                                                platform::mb_YesNo | platform::mb_IconQuestion) ==
                              platform::mrYes);
    return keep;
}

void TqxReport::showMessage(const QString &caption, const QString &text)
{
    // Recorded even without a message sink, so callers without a user interface can still read the
    // last message.
    m_lastMessage = text;
    if (m_messages)
        m_messages->showError(caption, text);
}

void TqxReport::ProgressStep(int n)
{
    // An OnProgress handler takes the place of the progress window.
    if (OnProgress) {
        OnProgress(n);
        return;
    }
    if (!ShowProgress || !m_progress)
        return;
    const BuildRunState &run = buildRunState();
    // A total is passed only in the final pass of a two-pass build or when a total is already
    // known. A one-pass build with totalPageCount 0 calls step(n, 0).
    const bool counted = (TwoPass && FinalPass) || run.totalPageCount > 0;
    m_progress->step(n, counted ? run.totalPageCount : 0);
}

void TqxReport::ReportEvaluationError(const QString &errorMessage)
{
    BuildRunState &run = buildRunState();
    if (run.errorRaised)
        return; // the first error stops the build; later ones are its consequences
    run.errorRaised = true;
    QString objectPart;
    if (const model::TqxView *object = model::runState().currentObject) {
        // Each memo line follows a carriage return, then the object's name gets a line of its own.
        // Memo ["[Price]"] on object Memo1 gives "\r[Price]\r对象: Memo1\r".
        for (const QString &line : object->Memo)
            objectPart += u'\r' + line;
        objectPart = objectPart + u'\r' + QStringLiteral("对象:") + u' ' + object->Name + u'\r';
    }
    // The report named is the current one in the run state, which may be a nested report rather
    // than this one.
    const TqxReport *current = run.currentReport ? run.currentReport : this;
    run.errorText = QStringLiteral("计算时发生错误") + QStringLiteral("\r\r") +
                    QStringLiteral("报表:") + u' ' + current->objectName() + u'\r' + objectPart +
                    u'\r' + errorMessage;
    TqxReport *outer = run.outerReport ? run.outerReport : this;
    // The stop goes to the outermost report, so the whole build stops, not only a nested report.
    outer->StopRequested = true;
}

bool TqxReport::BuildPages()
{
    BuildRunState &run = buildRunState();
    model::RunState &objects = model::runState();
    SelectPrinterByName(PrinterName);
    objects.drawingMode = model::DrawingMode::Output;
    objects.pictureFolder = pictureFolder();
    // Photo files may have changed since the last output.
    model::photoCache().clear();
    // The stored date-time splits into whole days and a fraction. For example, 45000.75 gives
    // buildDate 45000 and buildTime 0.75.
    const double now = model::toStoredDateTime(QDateTime::currentDateTime());
    run.buildDate = std::floor(now);
    run.buildTime = now - run.buildDate;
    m_pages.ApplyBandAlignments();
    objects.currentPage = nullptr;
    run.currentBand = nullptr;
    run.outerReport = run.currentReport = this;
    m_twoPassAtStart = TwoPass;
    run.errorRaised = false;
    run.errorText.clear();
    m_lastMessage.clear();

    // Scripts may change objects, flags and texts while building; the template comes back
    // from this copy afterwards.
    const QByteArray savedTemplate =
        m_templateLeftByBuild.isEmpty() ? templateSnapshot() : m_templateLeftByBuild;
    const model::ReportInfo savedInfo = Info;
    bool result = false;
    QString generalError;
    try {
        // The evaluation exists only for this build; it is reset below, also after one of the
        // caught errors.
        m_evaluation = std::make_unique<ReportEvaluation>(*this);
        if (OnBeginDoc)
            OnBeginDoc();
        result = runPasses();
        if (OnEndDoc)
            OnEndDoc();
    } catch (const script::EvaluationError &error) {
        // Raised outside object output, such as by a page script: the same composed message.
        ReportEvaluationError(error.message());
    } catch (const EReportError &error) {
        generalError = error.message();
    } catch (const model::ERecordFormat &error) {
        generalError = QString::fromUtf8(error.what());
    }
    m_evaluation.reset();
    // Kept aside because reading the template back clears the run state's error; they are put back
    // afterwards.
    const bool errorRaised = run.errorRaised;
    const QString errorText = run.errorText;
    // Reading back replaces every page object, so it is done only when something changed:
    // callers may hold on to the objects of an unchanged template.
    const QByteArray leftTemplate = templateSnapshot();
    // The bytes are cached only inside a SameTemplateBuilds scope and only when the build left the
    // template unchanged.
    m_templateLeftByBuild =
        m_sameTemplateBuilds > 0 && leftTemplate == savedTemplate ? leftTemplate : QByteArray();
    if (leftTemplate != savedTemplate) {
        // The copy lacks the objects the file's missing classes took with them; the template
        // still lacks them after the build, so they are still to be named.
        const QStringList missingClasses = m_missingClasses;
        QBuffer restored;
        restored.setData(savedTemplate);
        restored.open(QIODevice::ReadOnly);
        ReadTemplate(restored);
        // Info returns to its state before the build, dropping whatever the scripts or the read
        // changed.
        Info = savedInfo;
        m_missingClasses = missingClasses;
    }
    objects.drawingMode = model::DrawingMode::Output;
    run.errorRaised = errorRaised;
    run.errorText = errorText;
    // runOnePass changes TwoPass between passes; the property ends the build as it began.
    TwoPass = m_twoPassAtStart;
    FinalPass = false;
    if (run.dialogCancelled)
        result = false;
    // An evaluation error takes priority over a general error. Either error, or a cancelled
    // dialog, discards every built page; after errors a message is shown and the result is false.
    if (run.errorRaised) {
        showMessage(QStringLiteral("错误"), run.errorText);
        m_emfPages.Clear();
        result = false;
    } else if (!generalError.isEmpty()) {
        showMessage(QStringLiteral("错误"), generalError);
        m_emfPages.Clear();
        result = false;
    } else if (run.dialogCancelled) {
        m_emfPages.Clear();
    }
    objects.suppressDrawing = false;
    objects.currentObject = nullptr;
    run.currentBand = nullptr;
    // Only true when a stop left some pages; PreviewPages then notes the cancellation in its
    // caption.
    m_buildCancelled = StopRequested && m_emfPages.Count() > 0;
    // A stopped build returns false even when its pages are kept.
    return result && !StopRequested;
}

bool TqxReport::runPasses()
{
    BuildRunState &run = buildRunState();
    model::RunState &objects = model::runState();
    StopRequested = false;
    run.appendToPreviousPage = false;
    objects.suppressDrawing = false;
    FinalPass = true;
    run.pageIndex = 0;
    m_emfPages.Clear();
    const QString caption = withTitle(QStringLiteral("正在准备报表"), Title);
    // In a two-pass build the first pass runs with drawing suppressed, so that its page count can
    // serve as the total.
    if (TwoPass) {
        objects.suppressDrawing = true;
        FinalPass = false;
        if (m_progress && ShowProgress && !OnProgress)
            m_progress->beginPass(caption, QStringLiteral("进行第一次处理:"));
    } else {
        // On the second call of a two-pass build, TwoPass comes back true and totalPageCount is
        // kept; a one-pass build resets the total to 0, meaning unknown.
        TwoPass = m_twoPassAtStart;
        if (!m_twoPassAtStart)
            run.totalPageCount = 0;
        if (m_progress && ShowProgress && !OnProgress)
            m_progress->beginPass(caption, QStringLiteral("正在处理页:"));
    }
    // Trace for two passes: the first pass ends with 12 pages, runOnePass sets the total to 12,
    // clears TwoPass and calls runPasses again. That call clears the pages and runs the final pass
    // against the known total.
    return runOnePass();
}

bool TqxReport::runOnePass()
{
    BuildRunState &run = buildRunState();
    ReportPass(*this).run();
    if (FinalPass) {
        if (m_progress && ShowProgress && !OnProgress)
            m_progress->endPass();
        return !StopRequested;
    }
    // The count is taken before runPasses clears the pages.
    run.totalPageCount = static_cast<int>(m_emfPages.Count());
    TwoPass = false;
    // A stop in the first pass discards its pages and never starts the final pass.
    if (StopRequested) {
        m_emfPages.Clear();
        if (m_progress && ShowProgress && !OnProgress)
            m_progress->endPass();
        TwoPass = true;
        return false;
    }
    const bool result = runPasses();
    TwoPass = true;
    return result;
}

TqxPreviewOutcome TqxReport::PreviewPages()
{
    BuildRunState &run = buildRunState();
    run.currentReport = run.outerReport = this;
    model::runState().drawingMode = model::DrawingMode::Output;
    run.currentBand = nullptr;
    // Having no pages is reported by the outcome alone, without a message.
    if (m_emfPages.Count() == 0)
        return TqxPreviewOutcome::NoPages;
    TqxPreviewHost *host = TqxPreviewHost::registered();
    if (!host) {
        showMessage(QStringLiteral("错误"), QStringLiteral("没有可用的预览窗口"));
        return TqxPreviewOutcome::NoPreviewWindow;
    }
    QString caption = withTitle(QStringLiteral("预览"), Title);
    if (m_buildCancelled) {
        const int built = static_cast<int>(m_emfPages.Count());
        // For example, with ExpectedPageCount 50 and 20 pages built, the caption shows 20 / 50;
        // when the expectation is not above the built count, only the count is shown.
        caption += ExpectedPageCount > built
                       ? QStringLiteral(" —— 已取消, 只生成了 %1 / %2 页")
                             .arg(built)
                             .arg(ExpectedPageCount)
                       : QStringLiteral(" —— 已取消, 只生成了 %1 页").arg(built);
    }
    host->showPreview(*this, caption);
    return TqxPreviewOutcome::Shown;
}

TqxPreviewOutcome TqxReport::BuildAndPreview()
{
    BuildPages();
    return PreviewPages();
}

QString TqxReport::pictureFolder() const
{
    // Falls back to the template file's folder when FileName names an existing file, else to the
    // current directory.
    if (!PictureFolder.isEmpty())
        return PictureFolder;
    const QFileInfo templateFile(FileName);
    if (templateFile.isFile())
        return templateFile.absolutePath();
    return QDir::currentPath();
}

bool TqxReport::ExportPages(TqxExportFilter &filter, const QString &fileName)
{
    BuildRunState &run = buildRunState();
    model::runState().drawingMode = model::DrawingMode::Output;
    filter.FileName = fileName;
    QString name = fileName;
    // A veto or a cancelled options dialog returns false before any run state, filter document or
    // progress window is touched.
    if (!filter.beforeExport(name) || !filter.showOptions())
        return false;
    filter.FileName = name;
    run.currentReport = run.outerReport = this;
    run.totalPageCount = static_cast<int>(m_emfPages.Count());
    // The export runs under the progress window; it always runs to the end, Cancel or not.
    const bool inWindow = m_progress && ShowProgress && !OnProgress;
    if (inWindow)
        m_progress->beginPass(withTitle(QStringLiteral("正在准备报表"), Title),
                              QStringLiteral("正在处理页:"));
    const auto closeWindow = qScopeGuard([&] {
        if (inWindow)
            m_progress->endPass();
    });
    try {
        filter.beginDocument();
        // Pages ahead hand their pictures and add-ins over early, so their photos are read
        // and their codes encoded on other threads while this one writes; the photos waiting
        // stay well within what the photo cache keeps.
        constexpr int kPhotosAhead = int(model::PhotoCache::kKept / 2);
        std::deque<TqxEMFPages::LookedAhead> pagesAhead;
        TqxEMFPages::LookedAhead ahead;
        qsizetype nextAhead = 0;
        for (qsizetype i = 0; i < m_emfPages.Count(); ++i) {
            // The window always takes page i itself. Beyond it, pages are added while both totals
            // stay under their limits, so one page with many add-ins still goes through. With one
            // picture per page, it stops at kPhotosAhead pages and then grows by one page per page
            // exported.
            while (nextAhead < m_emfPages.Count() &&
                   (nextAhead <= i || (ahead.pictures < kPhotosAhead &&
                                       ahead.addIns < model::TqxView::kPreparedAhead))) {
                pagesAhead.push_back(m_emfPages.LookAheadPage(nextAhead++, filter));
                ahead.pictures += pagesAhead.back().pictures;
                ahead.addIns += pagesAhead.back().addIns;
            }
            // The front of the window is always page i; its counts leave the totals just before it
            // is exported.
            ahead.pictures -= pagesAhead.front().pictures;
            ahead.addIns -= pagesAhead.front().addIns;
            pagesAhead.pop_front();
            filter.beginPage(m_emfPages.Page(i));
            m_emfPages.ExportPage(i, filter);
            ProgressStep(static_cast<int>(i + 1));
            filter.endPage();
        }
        filter.endDocument();
    } catch (const EReportError &error) {
        // On an error, afterExport is not called and the result is false; the guard still closes
        // the progress window.
        showMessage(QStringLiteral("错误"), error.message());
        return false;
    } catch (const model::ERecordFormat &error) {
        showMessage(QStringLiteral("错误"), QString::fromUtf8(error.what()));
        return false;
    }
    filter.afterExport(name);
    return true;
}

bool TqxReport::LoadPagesFile(const QString &fileName)
{
    QFile file(fileName);
    if (!openForReading(file)) {
        showMessage(QStringLiteral("错误"), cannotOpen(fileName));
        return false;
    }
    try {
        const TqxEMFPages::FileHeader header = m_emfPages.ReadPagesFile(file);
        // The printer and generator version come from the file only when the whole file reads;
        // either way the loaded pages cannot be rebuilt from the template.
        SelectPrinterByName(header.printerName);
        Info.generatorVersion = header.generatorVersion;
        m_buildCancelled = false;
    } catch (const model::ERecordFormat &error) {
        showMessage(
            QStringLiteral("错误"),
            QStringLiteral("文件 %1 已损坏: %2").arg(fileName, QString::fromUtf8(error.what())));
        PagesRebuildable = false;
        return false;
    }
    PagesRebuildable = false;
    return true;
}

bool TqxReport::SavePagesFile(const QString &fileName)
{
    const std::unique_ptr<PagesFileSave> save = startSavingPagesFile(fileName);
    // Saving has two steps: a failure to create the file is reported by the start, a failed commit
    // by the finish.
    return save && finishSavingPagesFile(*save);
}

std::unique_ptr<PagesFileSave> TqxReport::startSavingPagesFile(const QString &fileName)
{
    auto save =
        std::make_unique<PagesFileSave>(m_emfPages, fileName, PrinterName, Info.generatorVersion);
    if (save->started())
        return save;
    showMessage(QStringLiteral("错误"), cannotCreate(fileName));
    return nullptr;
}

bool TqxReport::finishSavingPagesFile(PagesFileSave &save)
{
    if (save.commit())
        return true;
    showMessage(QStringLiteral("错误"), QStringLiteral("无法写入文件 %1").arg(save.fileName()));
    return false;
}

} // namespace tovren::engine
