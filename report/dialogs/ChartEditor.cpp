/*
 * Opens the chart form for @p chart and offers it each memo object on the current page, by name
 * and its first 40 characters of text joined by spaces. The form is applied only after the user
 * accepts and the caller's beforeChange hook has run. Returns false on cancel, otherwise the
 * form's own apply result.
 */
#include "report/dialogs/ChartEditor.h"

#include "report/dialogs/TqxChartForm.h"
#include "report/model/RunState.h"
#include "report/model/TqxMemoView.h"
#include "report/model/TqxPage.h"

namespace tovren::dialogs {

bool editChartObject(chart::TqxChartView &chart, platform::DialogProvider &dialogs,
                     const std::function<void()> &beforeChange, QWidget *parent)
{
    TqxChartForm form(chart, dialogs, parent);
    // The page being designed offers its texts as the chart's legend and value sources.
    QList<std::pair<QString, QString>> texts;
    if (const model::TqxPage *page = model::runState().currentPage) {
        for (qsizetype i = 0; i < page->objectCount(); ++i) {
            if (const auto *text = dynamic_cast<const model::TqxMemoView *>(page->object(i)))
                texts.append({text->Name, text->Memo.join(u' ').left(40)});
        }
    }
    form.offerSourceObjects(texts);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The hook runs only once the dialog is accepted, so a cancelled edit changes nothing.
    if (beforeChange)
        beforeChange();
    return form.applyToChart();
}

} // namespace tovren::dialogs
