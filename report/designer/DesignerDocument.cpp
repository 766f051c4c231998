/*
 * Ties a TqxReport to the file it came from and runs the designer's file commands on it. Each read
 * (open template, open dictionary, take gallery template) first takes a Saved snapshot of the
 * template bytes, the report info and the file name, then clears or loads, and on failure puts the
 * snapshot back through restoreReport. Writes are dispatched by SaveKind in writeAs; save and
 * saveAs decide whether the document's name and modified flag follow the written file. In
 * whole-report mode the constructor keeps the state the designer found in m_opened, which
 * discardChanges later restores, and markModified also raises the report's DesignChanged flag.
 */
#include "report/designer/DesignerDocument.h"

#include "report/designer/PageListCommands.h"
#include "report/engine/EngineErrors.h"
#include "report/engine/TqxReport.h"
#include "report/model/PictureGraphic.h"

#include <QBuffer>
#include <QFileInfo>

namespace tovren::designer {

const QString DesignerDocument::kUntitled = QStringLiteral("Untitled");

namespace {

// Only these four results count as failure; any other read result counts as success when
// LoadTemplate returned true.
bool readFailed(model::TemplateReadResult result)
{
    return result == model::TemplateReadResult::Damaged ||
           result == model::TemplateReadResult::Unsupported ||
           result == model::TemplateReadResult::NotATemplate ||
           result == model::TemplateReadResult::PasswordRefused;
}

} // namespace

DesignerDocument::DesignerDocument(engine::TqxReport &report, bool wholeReport)
    : m_report(report)
    , m_wholeReport(wholeReport)
    , m_documentName(wholeReport ? report.FileName : kUntitled)
{
    // A report with an empty file name, like any document outside whole-report mode, starts as
    // kUntitled.
    if (m_documentName.isEmpty())
        m_documentName = kUntitled;
    // The snapshot is taken once, here, so discardChanges returns to the report as it was first
    // handed to the designer, not to the last save.
    if (m_wholeReport)
        m_opened = saveReport();
}

QString DesignerDocument::windowCaption() const
{
    const QString name =
        isUntitled() ? QStringLiteral("未命名") : QFileInfo(m_documentName).fileName();
    return QStringLiteral("设计器 - ") + name;
}

QString DesignerDocument::saveChangesQuestion() const
{
    const QString name =
        isUntitled() ? QStringLiteral("未命名") : QFileInfo(m_documentName).fileName();
    return QStringLiteral("保存变动 到 ") + name + u'?';
}

QString DesignerDocument::savedMessage() const
{
    return QStringLiteral("已保存到 ") + QFileInfo(m_documentName).fileName();
}

bool DesignerDocument::isModified() const
{
    return m_report.Modified;
}

void DesignerDocument::discardChanges()
{
    if (!m_wholeReport)
        return;
    // Outside whole-report mode m_opened is never filled, so the early return above leaves the
    // report alone.
    restoreReport(m_opened);
    m_documentName = m_opened.fileName.isEmpty() ? kUntitled : m_opened.fileName;
    markModified(false);
    // The report is back to what its owner gave, so the design no longer counts as changed.
    m_report.DesignChanged = false;
}

void DesignerDocument::markModified(bool modified)
{
    m_report.Modified = modified;
    // This only ever raises DesignChanged: clearing Modified leaves it set, and only
    // discardChanges clears it.
    if (modified && m_wholeReport)
        m_report.DesignChanged = true;
}

void DesignerDocument::newBlank()
{
    m_report.ClearReport();
    PageListCommands(m_report.Pages()).addPage();
    m_documentName = kUntitled;
    markModified(false);
    // A blank report is unmodified yet counts as a design change, as a freshly opened template
    // does.
    m_report.DesignChanged = true;
}

DesignerDocument::Saved DesignerDocument::saveReport() const
{
    return {m_report.templateSnapshot(), m_report.Info, m_report.FileName};
}

void DesignerDocument::restoreReport(const Saved &saved)
{
    // The snapshot is read back from memory after clearing; the info and the file name are then
    // put back from the saved copies.
    QBuffer buffer;
    buffer.setData(saved.snapshot);
    buffer.open(QIODevice::ReadOnly);
    m_report.ClearReport();
    m_report.ReadTemplate(buffer);
    m_report.Info = saved.info;
    m_report.FileName = saved.fileName;
}

void DesignerDocument::showError(const QString &text) const
{
    m_report.showMessage(QStringLiteral("错误"), text);
}

bool DesignerDocument::openTemplate(const QString &fileName)
{
    // Checked before the snapshot and ClearReport, so a missing file leaves the report untouched;
    // it is the only message this method shows itself.
    if (!QFileInfo(fileName).isFile()) {
        showError(QStringLiteral("文件不存在: %1").arg(fileName));
        return false;
    }
    const Saved saved = saveReport();
    m_report.ClearReport();
    // ClearReport runs before LoadTemplate, so the snapshot taken above is what restores the
    // report when the load returns false or ends in one of the failing results.
    if (!m_report.LoadTemplate(fileName) || readFailed(m_report.lastReadResult())) {
        restoreReport(saved);
        return false;
    }
    m_documentName = fileName;
    markModified(false);
    m_report.DesignChanged = true;
    return true;
}

bool DesignerDocument::openDictionary(const QString &fileName)
{
    const Saved saved = saveReport();
    try {
        // A failed load may already have changed the dictionary, so the whole snapshot is restored
        // before the error is shown.
        m_report.Dictionary().LoadFile(fileName);
    } catch (const engine::EReportError &error) {
        restoreReport(saved);
        showError(error.message());
        return false;
    }
    return true;
}

bool DesignerDocument::takeGalleryTemplate(const QString &fileName)
{
    const Saved saved = saveReport();
    QStringList description;
    model::PictureGraphic picture;
    m_report.ClearReport();
    if (!m_report.LoadTemplateWithDescription(fileName, description, picture, true)) {
        restoreReport(saved);
        return false;
    }
    // A template without pages still leaves one page to edit.
    if (m_report.Pages().Count() == 0)
        PageListCommands(m_report.Pages()).addPage();
    // Untitled, so save() refuses the document and the gallery file is not written over under its
    // own name; the modified flag is not touched here.
    m_documentName = kUntitled;
    return true;
}

bool DesignerDocument::writeAs(SaveKind kind, const QString &fileName)
{
    switch (kind) {
    case SaveKind::Xml:
        return m_report.SaveTemplateQx3(fileName);
    case SaveKind::Dictionary:
        try {
            m_report.Dictionary().SaveFile(fileName);
        } catch (const engine::EReportError &error) {
            showError(error.message());
            return false;
        }
        return true;
    // Gallery and Template both write the plain template through SaveTemplate; a gallery's
    // description and picture are written only by saveAsGallery.
    case SaveKind::Gallery:
    case SaveKind::Template:
        break;
    }
    return m_report.SaveTemplate(fileName);
}

bool DesignerDocument::save()
{
    // An untitled document has no file to write to, so the caller has to use saveAs.
    if (isUntitled())
        return false;
    // A document read from or saved as an XML export is saved as one again: writing the
    // binary format under a .qx3 name would leave a file that nothing reads as XML.
    const bool xml = QFileInfo(m_documentName).suffix().compare(u"qx3", Qt::CaseInsensitive) == 0;
    if (!writeAs(xml ? SaveKind::Xml : SaveKind::Template, m_documentName))
        return false;
    markModified(false);
    return true;
}

bool DesignerDocument::saveAs(SaveKind kind, const QString &fileName)
{
    // The kind's extension replaces the given one: "report.txt" saved as Xml becomes "report.qx3".
    const QString target = withSuffix(fileName, suffixOf(kind));
    if (!writeAs(kind, target))
        return false;
    if (kind == SaveKind::Template || kind == SaveKind::Xml) {
        m_documentName = target;
        markModified(false);
    }
    return true;
}

bool DesignerDocument::saveAsGallery(const QString &fileName, const QStringList &description,
                                     const model::PictureGraphic &picture)
{
    // A gallery template is a copy for later reports: the document keeps its name and, as it
    // is not saved itself, its modified flag.
    return m_report.SaveTemplateWithDescription(withSuffix(fileName, suffixOf(SaveKind::Gallery)),
                                                description, picture);
}

QString DesignerDocument::openFilters()
{
    return QStringLiteral("Quorix 表单 (*.qxf);;Quorix 字典 (*.qxd)");
}

// The filter order matches SaveKind's values 0 to 3, so a filter's index can serve as the kind.
QString DesignerDocument::saveFilters()
{
    return QStringLiteral(
        "Quorix 表单 (*.qxf);;Quorix3 表单 (*.qx3);;Quorix 模版 (*.qxt);;Quorix 字典 (*.qxd)");
}

QString DesignerDocument::withSuffix(const QString &fileName, const QString &suffix)
{
    const QFileInfo info(fileName);
    // QFileInfo's suffix is the text after the last dot of the file name, so "a/b.tar.gz" loses
    // ".gz" and becomes "a/b.tar.qxf", while "a.d/report" has no suffix and becomes
    // "a.d/report.qxf".
    const QString base = info.suffix().isEmpty()
                             ? fileName
                             : fileName.left(fileName.size() - info.suffix().size() - 1);
    return base + suffix;
}

QString DesignerDocument::suffixOf(SaveKind kind)
{
    switch (kind) {
    case SaveKind::Xml:
        return QStringLiteral(".qx3");
    case SaveKind::Gallery:
        return QStringLiteral(".qxt");
    case SaveKind::Dictionary:
        return QStringLiteral(".qxd");
    case SaveKind::Template:
        break;
    }
    // Template, and any value outside the enum, saves as .qxf.
    return QStringLiteral(".qxf");
}

} // namespace tovren::designer
